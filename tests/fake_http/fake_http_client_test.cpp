/*
 * Checks the fake client through its public calls: delayed replies, silence ended by a cancel, and
 * downloads to a real file in the temp directory. Completions are gathered in a small recorder, so
 * each test polls and then looks at what has arrived.
 */
#include "tests/fake_http/fake_http_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace http {
namespace {

struct Seen {
  std::vector<Response> answers;
  // The callback keeps a pointer to this object, so it must stay alive and in place while polls
  // can still deliver.
  Completion Record() {
    return [this](const Response& r) { answers.push_back(r); };
  }
};

TEST(FakeHttpClient, RepliesComeFromTheScriptAfterTheirDelay) {
  FakeHttpClient client;
  FakeReply slow = FakeReply::Ok("slow");
  slow.delayPolls = 2;
  // Queued replies go out in order of sending: "slow" to /a, "fast" to /b.
  client.Queue(slow);
  client.Queue(FakeReply::Ok("fast"));
  Seen seen;
  client.Send({Method::Get, "https://x.test/a", {}, "", {}, {}}, seen.Record());
  client.Send({Method::Get, "https://x.test/b", {}, "", {}, {}}, seen.Record());
  client.Poll();
  ASSERT_EQ(seen.answers.size(), 1u);
  EXPECT_EQ(seen.answers[0].body, "fast");
  client.Poll();
  // A delay of 2 skips two polls, so this third one delivers "slow".
  client.Poll();
  ASSERT_EQ(seen.answers.size(), 2u);
  EXPECT_EQ(seen.answers[1].body, "slow");
  EXPECT_EQ(client.Sent().size(), 2u);
}

TEST(FakeHttpClient, ASilentRequestWaitsUntilCancelled) {
  FakeHttpClient client;
  client.SetDefault(FakeReply::Silence());
  Seen seen;
  const RequestId id = client.Send({}, seen.Record());
  // Returns without polling, as a silent request is not worth waiting for.
  client.Drain();
  EXPECT_TRUE(seen.answers.empty());
  EXPECT_EQ(client.InFlight(), 1u);
  client.Cancel(id);
  client.Poll();
  ASSERT_EQ(seen.answers.size(), 1u);
  EXPECT_EQ(seen.answers[0].state, RequestState::Aborted);
}

TEST(FakeHttpClient, DownloadsWriteTheTargetOnlyOnSuccess) {
  const auto target = std::filesystem::temp_directory_path() / "df_fake_download.bin";
  // The temporary stream closes at the end of the statement, so "old" is on disk before the
  // downloads.
  std::ofstream(target) << "old";
  FakeHttpClient client;
  client.Queue(FakeReply::Status(404, "missing"));
  client.Queue(FakeReply::Ok("new bytes"));
  Seen seen;
  std::uint64_t progress = 0;
  for (int i = 0; i < 2; ++i)
    client.Download({"https://x.test/f", {}, target.string()}, [&](std::uint64_t got, std::uint64_t) { progress = got; },
                    seen.Record());
  client.Drain();
  ASSERT_EQ(seen.answers.size(), 2u);
  EXPECT_EQ(seen.answers[0].state, RequestState::Error);
  EXPECT_EQ(seen.answers[1].state, RequestState::Finished);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new bytes");
  // "new bytes" is 9 bytes long, reported once when the file is written.
  EXPECT_EQ(progress, 9u);
  std::filesystem::remove(target);
}

}  // namespace
}  // namespace http
