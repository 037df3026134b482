/*
 * Tests downloads from the check of the save path to the final callback. Most tests queue replies
 * in a fake client and step a fake loop by hand, so they decide when a frame passes; the last one
 * runs the curl client against a local server. Each test has a temporary folder as its data
 * folder, and the content of the files there shows whether a target was replaced or left alone.
 */
#include "client/phone_services/update_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/engine/atomic_file.h"
#include "platform/engine/test_support.h"
#include "platform/http/curl_http_client.h"
#include "platform/log/log.h"
#include "tests/fake_http/fake_http_client.h"
#include "tests/fakes/fake_game_server.h"
#include "tests/fakes/poll_until.h"

namespace {

class UpdateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UpdateManager::SetPersistentDataPath(folder.path);
    UpdateManager::SetHttpClient(http);
  }
  // The client sits in static state that outlives the fixture. Once it is null, the next download
  // without a client of its own makes the default one.
  void TearDown() override { UpdateManager::SetHttpClient(nullptr); }

  engine::TempFolder folder{"update"};
  engine::FakeLoop loop;
  std::shared_ptr<http::FakeHttpClient> http = std::make_shared<http::FakeHttpClient>();
};

TEST_F(UpdateManagerTest, SavePathsInsideTheDataFolderOnly) {
  struct Case {
    std::string savePath;
    std::optional<std::string> target;  // relative to the data folder
  };
  const std::vector<Case> cases = {
      {"/Resources/5MB.zip", "Resources/5MB.zip"},
      {"Resources/5MB.zip", "Resources/5MB.zip"},
      {"/a/./b.bin", "a/b.bin"},
      {"/../outside.bin", std::nullopt},
      {"Resources/../../etc/passwd", std::nullopt},
      {"Resources/../inside.bin", std::nullopt},  // parent steps are refused outright
      {"", std::nullopt},
      {"/", std::nullopt},
      {"/Resources/", std::nullopt},
      {"//etc/probe.bin", "etc/probe.bin"},  // leading slashes stay inside
      {"///tmp/probe.bin", "tmp/probe.bin"},
      {std::string("a\0b", 3), std::nullopt},
      {"link/escape.bin", std::nullopt},  // a link inside that points out
  };
  // The data folder must exist before a link can be made in it. By name "link/escape.bin" lies
  // inside that folder, but the link leads to the system's temporary folder, so only a check that
  // follows links can refuse it.
  std::filesystem::create_directories(folder.path);
  std::filesystem::create_directory_symlink(std::filesystem::temp_directory_path(), folder.path / "link");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savePath);
    const auto target = UpdateManager::TargetOf(c.savePath);
    if (!c.target) {
      EXPECT_FALSE(target);
      continue;
    }
    // ASSERT ends the test here if there is no target, because the next line dereferences the
    // optional.
    ASSERT_TRUE(target);
    EXPECT_EQ(*target, folder.path / *c.target);
  }
}

TEST_F(UpdateManagerTest, CompletedDownloadReplacesTheTargetAndReportsSuccess) {
  http->Queue(http::FakeReply::Ok("new bundle"));
  std::optional<bool> finished;
  dflog::Capture capture;
  ASSERT_TRUE(UpdateManager::PartialUpdate("https://cdn.test/bundle.bin", "bundles/main.bin",
                                           [&](bool completed) { finished = completed; }));
  EXPECT_TRUE(capture.Contains("download begin! savepath : " + (folder.path / "bundles/main.bin").string()));
  EXPECT_FALSE(UpdateManager::IsDone);
  EXPECT_FALSE(finished);  // always a frame after the end, never inside the call
  // One frame is enough: the queued reply has ended the transfer by the first poll, so Wait has
  // only its closing NextFrame left.
  loop.Frame();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(*finished);
  EXPECT_TRUE(UpdateManager::IsDone);
  EXPECT_TRUE(capture.Contains("download done!"));
  EXPECT_EQ(engine::ReadWholeFile(folder.path / "bundles/main.bin"), "new bundle");
}

TEST_F(UpdateManagerTest, FailuresAreReportedAsFailedAndLeaveTheTargetAlone) {
  // A false result here means that the file was written.
  ASSERT_FALSE(engine::WriteFileAtomically(folder.path / "main.bin", "old bundle"));
  // Covers an answer with a bad status, a refused connection and a timeout. The passes share one
  // target, so "old bundle" has to survive each of them.
  for (const http::FakeReply& reply : {http::FakeReply::Status(404, "missing"),
                                       http::FakeReply::Failure(http::RequestState::Error, "connection refused"),
                                       http::FakeReply::Failure(http::RequestState::TimedOut, "timed out")}) {
    http->Queue(reply);
    std::optional<bool> finished;
    // Each pass captures its own log, so a warning from the pass before can't satisfy the checks
    // below.
    dflog::Capture capture;
    UpdateManager::PartialUpdate("https://cdn.test/bundle.bin", "/main.bin", [&](bool completed) { finished = completed; });
    loop.Frames(3);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(*finished);
    EXPECT_TRUE(UpdateManager::IsDone);
    EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "download failed!"));
    EXPECT_FALSE(capture.Contains("download done!"));
    EXPECT_EQ(engine::ReadWholeFile(folder.path / "main.bin"), "old bundle");
  }
}

TEST_F(UpdateManagerTest, RefusedPathDownloadsNothing) {
  std::optional<bool> finished;
  EXPECT_FALSE(UpdateManager::PartialUpdate("https://cdn.test/x", "../../x.bin", [&](bool c) { finished = c; }));
  // The path is checked before the client is touched, so no request may have gone out.
  EXPECT_TRUE(http->Sent().empty());
  // No frame has run in this test, so the callback must have come inside the call.
  ASSERT_TRUE(finished);
  EXPECT_FALSE(*finished);
}

TEST_F(UpdateManagerTest, DownloadMessageNamesAddressAndPath) {
  http->Queue(http::FakeReply::Ok("from a message"));
  const auto message = http::JSONNode::Parse(R"({"data":{"url":"https://cdn.test/m.bin","savePath":"m.bin"}})");
  ASSERT_TRUE(UpdateManager::PartialUpdate(*message));
  loop.Frames(2);
  // This form takes no callback, so the request sent and the file written stand in for the result.
  EXPECT_EQ(http->Last().url, "https://cdn.test/m.bin");
  EXPECT_EQ(engine::ReadWholeFile(folder.path / "m.bin"), "from a message");
  // Here url is a number and savePath is absent; the message is ignored before a download starts.
  EXPECT_FALSE(UpdateManager::PartialUpdate(*http::JSONNode::Parse(R"({"data":{"url":5}})")));
}

TEST_F(UpdateManagerTest, LoopbackDownloadKeepsTheOldFileWhenTheServerFails) {
  fakes::FakeGameServer server;
  server.Route("GET", "/ok.bin", fakes::ScriptedReply::Text("fresh bytes"));
  server.Route("GET", "/gone.bin", fakes::ScriptedReply::Text("not here", 404));
  auto curl = std::make_shared<http::CurlHttpClient>();
  // Replaces the fake client from SetUp, so the bytes travel over real HTTP from the server above.
  UpdateManager::SetHttpClient(curl);
  ASSERT_FALSE(engine::WriteFileAtomically(folder.path / "kept.bin", "old bytes"));

  // The two downloads overlap, and IsDone is shared between them, so each reports into an optional
  // of its own.
  std::optional<bool> ok, gone;
  UpdateManager::PartialUpdate(server.BaseUrl() + "/ok.bin", "fresh.bin", [&](bool c) { ok = c; });
  UpdateManager::PartialUpdate(server.BaseUrl() + "/gone.bin", "kept.bin", [&](bool c) { gone = c; });
  // Real transfers take an unknown number of frames, so the loop runs until both optionals are
  // set; only then may they be read.
  ASSERT_TRUE(fakes::PollUntil([&] { loop.Frame(0.01); }, [&] { return ok && gone; }));
  EXPECT_TRUE(*ok);
  EXPECT_FALSE(*gone);
  EXPECT_EQ(engine::ReadWholeFile(folder.path / "fresh.bin"), "fresh bytes");
  // The body "not here" came with status 404 and must not have replaced the old file.
  EXPECT_EQ(engine::ReadWholeFile(folder.path / "kept.bin"), "old bytes");
}

}  // namespace
