// The splash scene's start-up download in the running game, against the asset host
// on loopback: the progress texts while a paced download runs, "Download Failed"
// and the retry button after a fault, the retry that completes it, the next start
// that finds everything in the cache, and a start with the host gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <thread>

#include "client/assets/asset_downloader.h"
#include "client/assets/label_preloader.h"
#include "client/services/ui_manager.h"
#include "platform/engine/assets/asset_system.h"
#include "platform/engine/ui/text.h"
#include "platform/http/curl_http_client.h"
#include "platform/log/log.h"
#include "servers/assets/assets_module.h"
#include "tests/menu_support/menu_test_support.h"
#include "tests/server_harness/test_server.h"
#include "tests/test_bundles/test_bundles.h"

namespace {

using engine::assets::AssetSystem;

// The host starts with the fixture, but the client's asset system is installed only by
// StartClient, so a test can set faults first and can start the client again later.
class StartupDownload : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    dflog::SetConsoleEnabled(false);
  }
  void TearDown() override {
    // The asset system is installed statically, so left in place it would carry this test's host
    // address and folder into the next test.
    AssetSystem::Install(nullptr);
    dflog::SetConsoleEnabled(true);
    MenuTest::TearDown();
  }
  void StartClient() {
    // A second call replaces the asset system while Dir() / "assets" stays on disk, so only the
    // cache folder carries over from one start to the next.
    AssetSystem::Install(std::make_unique<AssetSystem>(
        AssetSystem::Options{host.BaseUrl() + "/assets", {}, Dir() / "assets", std::make_shared<http::CurlHttpClient>()}));
  }
  // Gives an empty text for a missing object, one without a Text, or one hidden by itself or a
  // parent. Empty texts reach the sets too, and the patterns in the tests filter them out.
  std::string Shown(const char* name) {
    engine::GameObject* o = driver.Find(name);
    auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return t && o->ActiveInHierarchy() ? t->GetText() : "";
  }
  bool OnLogin() { return UI_Manager::Instance() && UI_Manager::Instance()->OpenPage == Page_ID::LoginMenu; }
  // Frames until `done` holds, noting every size and percent text shown on the way.
  bool RunUntil(const std::function<bool()>& done) {
    // The limit is in real time because the bytes come over a real socket. The closing done()
    // decides the result, so a condition met in the last pass still counts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      driver.Frames();
      sizes.insert(Shown("DownloadSize"));
      percents.insert(Shown("DownloadPercent"));
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return done();
  }

  // Declared before the host, whose callback writes into this folder and shares the faults;
  // members are destroyed in reverse order, so the host goes first.
  engine::TempFolder bundles{"startup_bundles"};
  std::shared_ptr<assetsrv::AssetFaults> faults = std::make_shared<assetsrv::AssetFaults>();
  server::TestServer host{[this](const server::ServerConfig&) {
    engine::assets::TestBundleOptions options;
    // 40 * 1024 is 40,960 bytes, about 0.04 MB, the total that the size pattern in the progress
    // test expects.
    options.paddingBytes = 40 * 1024;
    std::filesystem::create_directories(bundles.path);
    engine::assets::WriteTestBundles(bundles.path, options);
    std::vector<std::unique_ptr<server::Module>> modules;
    modules.push_back(std::make_unique<assetsrv::AssetsModule>(faults, bundles.path.string()));
    return modules;
  }};
  std::set<std::string> sizes, percents;
};

TEST_F(StartupDownload, TheSplashShowsTheDownloadsProgressThenOpensTheLogInPage) {
  faults->SetPace(120 * 1024);
  StartClient();
  Open("Splash", 1);
  EXPECT_FALSE(OnLogin());
  ASSERT_TRUE(RunUntil([&] { return OnLogin(); })) << driver.Screen();
  EXPECT_TRUE(AssetDownloader::Instance()->isDownloadComplete);
  EXPECT_FALSE(driver.IsShown("DownloadView"));
  const std::regex size(R"(\d+(\.\d\d?)? MB / 0\.04\d?MB)"), percent(R"(\d{1,3}%)");
  int partway = 0;
  // rfind from position 0 can match only at the start: "0.02 MB / 0.04MB" counts, while "0 MB /
  // 0.04MB" fits the pattern but is dropped as not yet begun.
  for (const std::string& s : sizes) partway += std::regex_match(s, size) && s.rfind("0 MB", 0) != 0;
  EXPECT_GT(partway, 0) << "no size text such as \"0.02 MB / 0.04MB\" was shown";
  int between = 0;
  for (const std::string& p : percents)
    if (std::regex_match(p, percent) && p != "0%" && p != "100%") ++between;
  EXPECT_GT(between, 0) << "no percentage between 0% and 100% was shown";
}

TEST_F(StartupDownload, AFailedDownloadOffersARetryThatCompletesIt) {
  StartClient();
  // One pushed fault spoils one request: nothing clears it below, yet the retry goes through.
  faults->Push(assetsrv::Fault::Status500);
  Open("Splash", 1);
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Download Failed"); })) << driver.Screen();
  EXPECT_FALSE(OnLogin());
  EXPECT_FALSE(AssetDownloader::Instance()->isDownloadComplete);
  EXPECT_TRUE(driver.IsShown("DownloadRetry"));
  ASSERT_TRUE(driver.Press("Retry"));
  ASSERT_TRUE(RunUntil([&] { return OnLogin(); })) << driver.Screen();
  EXPECT_FALSE(driver.IsShown("DownloadRetry"));
}

TEST_F(StartupDownload, AFailedSizeQueryIsAFailureNotACompleteDownload) {
  // Fails the catalogue's request, not a bundle's: an unknown size must not pass for nothing left
  // to download. It is queued before the client exists, so the first query meets it.
  faults->Push(assetsrv::Fault::Status500, /*catalogue=*/true);
  StartClient();
  Open("Splash", 1);
  ASSERT_TRUE(RunUntil([&] { return driver.IsShown("Download Failed"); })) << driver.Screen();
  EXPECT_FALSE(AssetDownloader::Instance()->isDownloadComplete);
  ASSERT_TRUE(driver.Press("Retry"));
  ASSERT_TRUE(RunUntil([&] { return OnLogin(); })) << driver.Screen();
}

TEST_F(StartupDownload, TheNextStartUsesTheCacheAndAStartWithoutTheHostToo) {
  StartClient();
  Open("Splash", 1);
  ASSERT_TRUE(RunUntil([&] { return OnLogin(); }));
  const int served = faults->BundleRequests();

  StartClient();  // the next start of the game, same player data folder
  Open("Splash", 1);
  ASSERT_TRUE(RunUntil([&] { return OnLogin(); }));
  // The count runs on across starts, so equality means the second start asked for no bundle.
  EXPECT_EQ(faults->BundleRequests(), served);
  EXPECT_FALSE(sizes.count("Download Failed"));

  host.Stop();
  // The address is that of the stopped host, so this start depends on what the earlier ones left
  // in the cache folder.
  StartClient();
  sizes.clear();
  Open("Splash", 1);
  ASSERT_TRUE(RunUntil([&] { return OnLogin(); })) << driver.Screen();
  EXPECT_FALSE(sizes.count("Download Failed"));
}

// A label preloader against the host: the update bar and "Downloading Updates: N%"
// while the label downloads, "Completed!" and its sprites after; a failed
// download says so, loads nothing and is asked again on the next preload.
TEST_F(StartupDownload, ThePreloaderDownloadsALabelWithProgressAndRetriesAFailure) {
  using Senvara::Projects::AddressableDownloader;
  faults->SetPace(120 * 1024);
  faults->Push(assetsrv::Fault::Status500);
  StartClient();
  engine::Runtime& rt = loop.runtime;
  engine::GameObject* root = rt.CreateObject("Preloader");
  engine::GameObject* bar = rt.CreateObject("Bar", root);
  bar->SetActive(false);
  auto* text = rt.CreateObject("Text", root)->AddComponent<engine::ui::Text>();
  auto* preload = root->AddComponent<AddressableDownloader>();
  // Nothing here calls LoadPreload for the first attempt; the component begins it in the frames
  // that watch runs, so its fields are filled before then.
  preload->preLoadLable = "Startup";
  preload->_updateObj = bar;
  preload->loadingText = text;
  std::set<std::string> texts;
  bool barShown = false;
  // Samples before asking done, so the final state is noted as well. barShown latches because the
  // bar is hidden again once loading ends.
  const auto watch = [&](const std::function<bool()>& done) {
    return RunUntil([&] {
      texts.insert(text->GetText());
      barShown = barShown || bar->ActiveSelf();
      return done();
    });
  };
  ASSERT_TRUE(watch([&] { return text->GetText() == "Download Failed"; }));
  EXPECT_FALSE(preload->loaded);
  EXPECT_FALSE(bar->ActiveSelf());

  preload->LoadPreload();
  ASSERT_TRUE(watch([&] { return preload->loaded; }));
  EXPECT_TRUE(barShown);
  EXPECT_FALSE(bar->ActiveSelf());
  EXPECT_EQ(text->GetText(), "Completed!");
  const std::regex partway(R"(Downloading Updates: [1-9]\d?%)");
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return std::regex_match(t, partway); }));
  // One entry, not two: the failed attempt left nothing behind for the retry to add to.
  ASSERT_EQ(preload->typeData.size(), 1u);
  EXPECT_EQ(preload->typeData[0].name, "Logo");
}

TEST(PreloaderText, TheWholePercentIsShownWithTheFractionDropped) {
  // 0.999 gives 99.9, which rounding would show as 100% before the download is done.
  const std::pair<float, const char*> cases[] = {
      {0.0f, "Downloading Updates: 0%"}, {0.125f, "Downloading Updates: 12%"},
      {0.999f, "Downloading Updates: 99%"}, {1.0f, "Downloading Updates: 100%"}};
  for (const auto& [percent, text] : cases) EXPECT_EQ(Senvara::Projects::DownloadingUpdatesText(percent), text) << percent;
}

}  // namespace
