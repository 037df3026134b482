// The asset system against the real asset host on loopback: paced downloads with
// their progress, the host's faults (a 500, a body cut short, wrong bytes, a
// dropped connection) ending in a failure that a retry mends, a broken download
// resumed with a range request, the cache reused, and a start with no host.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/assets/asset_system.h"
#include "platform/http/curl_http_client.h"
#include "platform/log/log.h"
#include "servers/assets/assets_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"
#include "tests/test_bundles/test_bundles.h"

namespace {

using engine::assets::AssetSystem;
using engine::assets::ErrorKind;
using engine::assets::OperationStatus;

// A folder of its own for each name and process: the process id keeps parallel runs apart, and
// clearing it first drops what an aborted run with the same id left behind.
struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& name)
      : path(std::filesystem::temp_directory_path() / ("df_assethost_" + name + "_" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

class AssetHost : public ::testing::Test {
 protected:
  // The lambda that builds the server's modules reads bundles and faults through this, so both
  // must be ready before host. It writes the bundles before the module that serves them is made,
  // and hands the module the same faults object that the tests push into.
  AssetHost()
      : bundles("bundles"), cache("cache"), faults(std::make_shared<assetsrv::AssetFaults>()),
        host([this](const server::ServerConfig&) {
          engine::assets::TestBundleOptions options;
          options.paddingBytes = 24 * 1024;  // incompressible: progress has something to show
          engine::assets::WriteTestBundles(bundles.path, options);
          std::vector<std::unique_ptr<server::Module>> modules;
          modules.push_back(std::make_unique<assetsrv::AssetsModule>(faults, bundles.path.string()));
          return modules;
        }) {
    dflog::SetConsoleEnabled(false);
  }
  ~AssetHost() override { dflog::SetConsoleEnabled(true); }

  // Each call makes a new asset system over the same cache folder, so a second client in one test
  // behaves like the next start of the game.
  std::unique_ptr<AssetSystem> Client() {
    return std::make_unique<AssetSystem>(
        AssetSystem::Options{host.BaseUrl() + "/assets", {}, cache.path, std::make_shared<http::CurlHttpClient>()});
  }

  // Ticks until the operation ends (bounded: a hang fails the test).
  template <class Op>
  static void Run(AssetSystem& s, const Op& op, const std::function<void()>& eachTick = {}) {
    // The operation advances through Tick on this thread, so waiting without ticking would not end
    // it. The deadline turns a hang into a failure after 20 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!op->IsDone() && std::chrono::steady_clock::now() < deadline) {
      s.Tick();
      // Runs after the tick, so it also sees the state in which the operation has just ended.
      if (eachTick) eachTick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(op->IsDone()) << "the operation did not end";
  }

  std::int64_t Size(AssetSystem& s, const std::string& key) {
    auto op = s.GetDownloadSizeAsync(key);
    Run(s, op);
    // An operation without a result gives -1, which keeps a failed query apart from 0, the answer
    // when everything is cached.
    return op->Result().value_or(-1);
  }

  // Members are built in this order and destroyed in reverse: the host goes first, while the
  // folders it serves from still exist.
  TempDir bundles, cache;
  std::shared_ptr<assetsrv::AssetFaults> faults;
  server::TestServer host;
};

TEST_F(AssetHost, APacedDownloadReportsItsProgressAndFillsTheCache) {
  // Without a pace a loopback transfer could finish between two ticks and leave no percentage in
  // the middle to observe.
  faults->SetPace(160 * 1024);
  auto client = Client();
  // Asked while the cache is empty, so this is the full size that the download must report as its
  // total on every tick.
  const std::int64_t size = Size(*client, "Startup");
  EXPECT_GT(size, 24 * 1024);
  auto download = client->DownloadDependenciesAsync("Startup");
  std::vector<float> percents;
  std::int64_t lastBytes = 0;
  Run(*client, download, [&] {
    const auto status = download->GetDownloadStatus();
    EXPECT_EQ(status.TotalBytes, size);
    EXPECT_GE(status.DownloadedBytes, lastBytes);  // never goes back
    lastBytes = status.DownloadedBytes;
    // The last call comes with the operation already done; its percentage is left out so that the
    // list holds only values seen on the way.
    if (!download->IsDone()) percents.push_back(download->PercentComplete());
  });
  EXPECT_EQ(download->Status(), OperationStatus::Succeeded);
  EXPECT_EQ(download->GetDownloadStatus().DownloadedBytes, size);
  EXPECT_TRUE(std::any_of(percents.begin(), percents.end(), [](float p) { return p > 0.05f && p < 0.95f; }))
      << "no progress was seen between start and end";
  // Zero bytes left to fetch shows that the download reached the cache.
  EXPECT_EQ(Size(*client, "Startup"), 0);
}

// Three faults break the transfer and count as Network. WrongBytes delivers a complete body, so
// only the hash check can notice it, and the kind is Hash.
TEST_F(AssetHost, EachHostFaultIsAFailureThatARetryMends) {
  struct Case {
    assetsrv::Fault fault;
    ErrorKind kind;
  } cases[] = {{assetsrv::Fault::Status500, ErrorKind::Network},
               {assetsrv::Fault::Truncate, ErrorKind::Network},
               {assetsrv::Fault::WrongBytes, ErrorKind::Hash},
               {assetsrv::Fault::Drop, ErrorKind::Network}};
  for (const Case& c : cases) {
    // Each case starts from an empty cache; otherwise the bundles from the previous case's retry
    // would be found there and the fault would never be met.
    std::filesystem::remove_all(cache.path);
    auto client = Client();
    // One pushed fault spoils one request, which is why the retry below succeeds with the same
    // client and no further setup.
    faults->Push(c.fault);
    auto failed = client->DownloadDependenciesAsync("Night");
    Run(*client, failed);
    EXPECT_EQ(failed->Status(), OperationStatus::Failed) << static_cast<int>(c.fault);
    EXPECT_EQ(failed->Exception().kind, c.kind) << failed->Exception().message;
    EXPECT_GT(Size(*client, "Night"), 0);  // a failure never counts as here

    auto retry = client->DownloadDependenciesAsync("Night");
    Run(*client, retry);
    EXPECT_EQ(retry->Status(), OperationStatus::Succeeded) << retry->Exception().message;
    // Loading a sprite opens the bundle, so this proves that the retried files are usable and not
    // merely counted as present.
    auto sprite = client->LoadSpriteAsync("Night[background]");
    Run(*client, sprite);
    EXPECT_TRUE(sprite->Result()) << static_cast<int>(c.fault);
  }
}

TEST_F(AssetHost, ACutDownloadResumesWhereItStoppedAndAWrongResumeStartsAgain) {
  faults->SetPace(400 * 1024);
  auto client = Client();
  const std::int64_t whole = Size(*client, "Night");
  faults->Push(assetsrv::Fault::Truncate);  // the first bundle asked for ("core") stops half-way
  auto cut = client->DownloadDependenciesAsync("Night");
  Run(*client, cut);
  ASSERT_EQ(cut->Status(), OperationStatus::Failed);
  // The size query leaves out what a partial file already holds. If 20 of 100 bytes were kept,
  // rest is 80, and the resumed download below must report 80 as its total.
  const std::int64_t rest = Size(*client, "Night");
  EXPECT_LT(rest, whole);  // the half that arrived is kept

  auto resumed = client->DownloadDependenciesAsync("Night");
  Run(*client, resumed);
  EXPECT_EQ(resumed->Status(), OperationStatus::Succeeded) << resumed->Exception().message;
  // Exactly one: only the bundle that was cut continues with a range, while bundles with nothing
  // kept are asked for whole.
  EXPECT_EQ(faults->RangedRequests(), 1);
  EXPECT_EQ(resumed->GetDownloadStatus().TotalBytes, rest);

  // The rest of a cut download that arrives damaged fails the hash: all of it
  // goes, and the next attempt starts from nothing.
  auto other = Client();
  std::filesystem::remove_all(cache.path);
  faults->Push(assetsrv::Fault::Truncate);
  faults->Push(assetsrv::Fault::WrongBytes);
  // The faults are used up in the order pushed: the first attempt is cut short, the second gets
  // wrong bytes for the remainder. Both must fail, and the third download then finds no fault
  // queued.
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto broken = other->DownloadDependenciesAsync("Default");
    Run(*other, broken);
    EXPECT_EQ(broken->Status(), OperationStatus::Failed);
  }
  EXPECT_EQ(Size(*other, "Default"), Size(*Client(), "Default"));
  auto clean = other->DownloadDependenciesAsync("Default");
  Run(*other, clean);
  EXPECT_EQ(clean->Status(), OperationStatus::Succeeded) << clean->Exception().message;
}

TEST_F(AssetHost, TheNextStartUsesTheCacheAndAStartWithoutTheHostWorksFromIt) {
  {
    // The block ends the first client before the next one opens the same cache folder.
    auto first = Client();
    auto download = first->DownloadDependenciesAsync("Startup");
    Run(*first, download);
    ASSERT_EQ(download->Status(), OperationStatus::Succeeded);
  }
  // Read after the first download, so any later bundle request shows up as a difference.
  const int served = faults->BundleRequests();

  auto second = Client();
  EXPECT_EQ(Size(*second, "Startup"), 0);
  auto sprite = second->LoadSpriteAsync("Default[button]");
  Run(*second, sprite);
  EXPECT_TRUE(sprite->Result());
  EXPECT_EQ(faults->BundleRequests(), served);  // nothing downloaded again

  // From here requests to the host fail, so whatever still works comes from the cache folder.
  host.Stop();
  auto offline = Client();
  EXPECT_EQ(Size(*offline, "Startup"), 0);  // the kept catalogue
  auto cached = offline->LoadSpriteAsync("Logo");
  Run(*offline, cached);
  EXPECT_TRUE(cached->Result());
  // Night was never downloaded. The kept catalogue still knows its size, but loading from it needs
  // the host and so ends in a Network error.
  EXPECT_GT(Size(*offline, "Night"), 0);
  auto missing = offline->LoadSpriteAsync("Night[button]");
  Run(*offline, missing);
  EXPECT_EQ(missing->Status(), OperationStatus::Failed);
  EXPECT_EQ(missing->Exception().kind, ErrorKind::Network);
}

// What download resumers send: every form of a single range, and HEAD for the size.
TEST_F(AssetHost, RangesOfEveryFormAndHeadAreAnsweredFromTheFile) {
  namespace st = server::testing;
  std::string whole;
  // Checks the first suitable file and returns; the directory order doesn't matter, since the
  // expectations are computed from that file's own bytes. Reaching the end of the loop means that
  // nothing was tested, which counts as a failure.
  for (const auto& entry : std::filesystem::directory_iterator(bundles.path)) {
    if (entry.path().extension() != ".zip" && entry.path().filename() != "catalog.json") continue;
    // The fixed ranges below, such as 0-9 and 9-5, must lie well inside the file.
    if (entry.file_size() < 100) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
    const std::string target = "/assets/" + entry.path().filename().string();
    const std::size_t size = whole.size();
    // For a 206, first and count give the expected slice of the file; for a 416 they are unused.
    // With a size of 1000, "bytes=-10" expects 10 bytes from 990, "bytes=5-1050" expects 995 bytes
    // from 5, and "bytes=1000-" starts just past the last byte and is refused.
    struct Case {
      std::string range;
      int status;
      std::size_t first, count;
    } cases[] = {
        {"bytes=0-9", 206, 0, 10},
        {"bytes=10-", 206, 10, size - 10},
        {"bytes=-10", 206, size - 10, 10},
        {"bytes=-" + std::to_string(size + 50), 206, 0, size},  // more than there is: all of it
        {"bytes=5-" + std::to_string(size + 50), 206, 5, size - 5},
        {"bytes=-0", 416, 0, 0},
        {"bytes=" + std::to_string(size) + "-", 416, 0, 0},
        {"bytes=9-5", 416, 0, 0},
        {"bytes=0-1,4-5", 416, 0, 0},
    };
    for (const Case& c : cases) {
      const st::HttpReply r = st::Call(host.Port(), "GET", target, "", {{"Range", c.range}});
      EXPECT_EQ(r.status, c.status) << c.range;
      if (c.status == 206) {
        EXPECT_EQ(r.body, whole.substr(c.first, c.count)) << c.range;
      }
    }
    EXPECT_EQ(st::Call(host.Port(), "GET", target).body, whole);
    // HEAD must carry the length of the full file in its header although its body is empty.
    const st::HttpReply head = st::Call(host.Port(), "HEAD", target);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.body, "");
    bool length = false;
    for (const auto& [name, value] : head.headers) length = length || (name == "Content-Length" && value == std::to_string(size));
    EXPECT_TRUE(length) << "HEAD tells the size";
    return;
  }
  ADD_FAILURE() << "no bundle to ask for";
}

}  // namespace
