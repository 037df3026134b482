// The asset system against a hostile asset host (a scripted HTTP server on
// loopback): bundle ids that would be paths, a bundle longer than the catalogue
// says, a zip bomb, a host that never answers while a catalogue is kept, and
// bundle versions that a newer catalogue no longer names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "platform/engine/assets/asset_system.h"
#include "tests/test_bundles/test_bundles.h"
#include "platform/engine/atomic_file.h"
#include "platform/http/curl_http_client.h"
#include "platform/log/log.h"
#include "tests/fakes/fake_game_server.h"

namespace {

namespace fs = std::filesystem;
using engine::assets::AssetSystem;
using engine::assets::ErrorKind;
using engine::assets::FileSha256;
using engine::assets::OperationStatus;
using fakes::ScriptedReply;

// Created empty and removed with the object; the process id in the name keeps parallel runs out of
// each other's folders.
struct TempDir {
  fs::path path;
  explicit TempDir(const std::string& name)
      : path(fs::temp_directory_path() / ("df_hostile_" + name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
};

// A file that can't be read gives an empty string, the same as an empty file.
std::string Bytes(const fs::path& file) { return engine::ReadWholeFile(file).value_or(""); }

// Every file under `root` outside `skip`, with its bytes.
std::map<std::string, std::string> FilesOutside(const fs::path& root, const fs::path& skip) {
  // Keyed by path with the full contents, so comparing two snapshots reveals a file that was
  // added, removed or changed.
  std::map<std::string, std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    // Without stopping the recursion here the iterator would still walk into the skipped folder.
    // The comparison is on the path as written, so skip must be spelled the way root leads to it.
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) out[it->path().string()] = Bytes(it->path());
  }
  return out;
}

std::uintmax_t BytesUnder(const fs::path& root) {
  std::uintmax_t total = 0;
  std::error_code ec;
  // The recursive iterator throws on a folder that doesn't exist, and the tests ask about folders
  // the client may never have created.
  if (!fs::exists(root, ec)) return 0;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) total += e.file_size();
  return total;
}

class HostileHost : public ::testing::Test {
 protected:
  HostileHost() : root("root") {
    dflog::SetConsoleEnabled(false);
    // The cache lies three levels below root so that ids with ".." steps still end inside the
    // temporary folder, where the tests can plant and compare files.
    cache = root.path / "a" / "b" / "cache";
    fs::create_directories(cache);
  }
  ~HostileHost() override { dflog::SetConsoleEnabled(true); }

  // A new asset system over the same cache each time, like another start of the game.
  std::unique_ptr<AssetSystem> Client() {
    return std::make_unique<AssetSystem>(
        AssetSystem::Options{host.BaseUrl() + "/assets", {}, cache, std::make_shared<http::CurlHttpClient>()});
  }

  // A catalogue of one bundle `id` served from `file`, holding the sprite "Logo".
  static std::string OneBundleCatalogue(const std::string& id, const std::string& file, std::int64_t bytes,
                                        const std::string& sha256, const std::string& entry = "Logo.svg") {
    // The size and hash are taken as given, so a test can announce values that differ from what
    // the host sends. The sprite is always called "Logo", and entry must name a member of the zip.
    const nlohmann::json catalog{
        {"format", 1},
        {"bundles", {{{"id", id}, {"file", file}, {"bytes", bytes}, {"sha256", sha256}, {"dependencies", nlohmann::json::array()}}}},
        {"assets", {{{"address", "Logo"}, {"type", "Sprite"}, {"labels", {"Startup"}}, {"bundle", id}, {"entry", entry}}}}};
    return catalog.dump();
  }

  // Serves the files of a folder under /assets/.
  void ServeFolder(const fs::path& folder) {
    // The folder is read again at each request, so bundles rewritten during a test are served from
    // then on without another call.
    host.SetFallback([folder](const fakes::RecordedRequest& r) {
      // Only the part after the last slash picks the file; the check below requires the path to
      // start with /assets/.
      const std::string name = r.path.substr(r.path.rfind('/') + 1);
      auto bytes = engine::ReadWholeFile(folder / name);
      if (!bytes || r.path.find("/assets/") != 0) return ScriptedReply::Text("not found", 404);
      ScriptedReply reply = ScriptedReply::Json(*bytes);
      reply.contentType = name == "catalog.json" ? "application/json" : "application/zip";
      return reply;
    });
  }

  template <class Op>
  static void Run(AssetSystem& s, const Op& op) {
    // Ticks drive the operation from this thread; the deadline makes a hang fail after 30 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!op->IsDone() && std::chrono::steady_clock::now() < deadline) {
      s.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(op->IsDone()) << "the operation did not end";
  }

  // Waits for the catalogue refresh that goes on in the background. Run can't do this, as there is
  // no operation to wait on.
  static void Settle(AssetSystem& s) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (s.RefreshingCatalog() && std::chrono::steady_clock::now() < deadline) {
      s.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(s.RefreshingCatalog());
  }

  // Declared before host and therefore destroyed after it, so the folder outlives the server. The
  // cache is inside root and goes with it.
  TempDir root;
  fs::path cache;
  fakes::FakeGameServer host;
};

TEST_F(HostileHost, BundleIdsThatWouldBePathsAreRefusedAndNothingOutsideTheCacheIsTouched) {
  const fs::path zip = root.path / "served" / "core.zip";
  engine::assets::WriteZip(zip, {{"Logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"}});
  const std::string sha = FileSha256(zip);
  // The bundle itself is intact and available, so a refusal can't come from a missing file.
  host.Route("GET", "/assets/core.zip", ScriptedReply::Json(Bytes(zip)));
  const std::string ids[] = {"../../../escape", "../planted", (root.path / "absolute").string(), "sub/inner",
                             "..", ".hidden", "a\\b", "bad name", std::string(200, 'x')};
  for (const std::string& id : ids) {
    // What the id names as a path beside the cache, planted to see that it survives.
    const fs::path aimed = (cache / "bundles" / (id + "-" + sha.substr(0, 16) + ".zip")).lexically_normal();
    // Plants a file only where the path stays within root but leaves the cache. "../../../escape"
    // climbs from cache/bundles to root/a and is planted there; the absolute id replaces the whole
    // path and lands directly in root; "../planted" and "sub/inner" stay inside the cache, where
    // the byte count below covers them.
    if (aimed.string().rfind(root.path.string(), 0) == 0 && aimed.string().rfind(cache.string(), 0) != 0) {
      fs::create_directories(aimed.parent_path());
      ASSERT_FALSE(engine::WriteFileAtomically(aimed, "planted"));
    }
    // Taken after planting and before the client exists, so the planted file is part of what must
    // stay unchanged.
    const auto before = FilesOutside(root.path, cache);
    // File name, size and hash are all correct; the id is the only thing left to object to.
    host.Route("GET", "/assets/catalog.json", ScriptedReply::Json(OneBundleCatalogue(id, "core.zip", fs::file_size(zip), sha)));
    auto client = Client();
    auto download = client->DownloadDependenciesAsync("Logo");
    Run(*client, download);
    EXPECT_EQ(download->Status(), OperationStatus::Failed) << id;
    EXPECT_NE(download->Exception().message.find("not allowed"), std::string::npos) << download->Exception().message;
    // Loading is a second way to the same bundle and must refuse the id as well, even though no
    // download was asked for separately.
    auto sprite = client->LoadSpriteAsync("Logo");
    Run(*client, sprite);
    EXPECT_FALSE(sprite->Result()) << id;
    EXPECT_EQ(FilesOutside(root.path, cache), before) << id;
    // Nothing may be written inside the cache either, so the refusal has to come before any file
    // with content is stored.
    EXPECT_EQ(BytesUnder(cache), 0u) << id;
  }
  // A plain id works against the same host.
  host.Route("GET", "/assets/catalog.json", ScriptedReply::Json(OneBundleCatalogue("core", "core.zip", fs::file_size(zip), sha)));
  auto client = Client();
  auto sprite = client->LoadSpriteAsync("Logo");
  Run(*client, sprite);
  EXPECT_TRUE(sprite->Result()) << sprite->Exception().message;
}

TEST_F(HostileHost, ABundleLongerThanTheCatalogueSaysIsCutOffAtItsSize) {
  const fs::path zip = root.path / "served" / "core.zip";
  engine::assets::WriteZip(zip, {{"Logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"}});
  const std::string good = Bytes(zip);
  // Starts with the correct bundle and goes on for 8 MiB, so the excess shows only in the length,
  // not in the first bytes.
  const std::string huge = good + std::string(8u << 20, 'z');
  host.Route("GET", "/assets/catalog.json",
             ScriptedReply::Json(OneBundleCatalogue("core", "core.zip", static_cast<std::int64_t>(good.size()), FileSha256(zip))));
  // With no Content-Length the body ends when the connection closes. The client can't compare an
  // announced size beforehand and has to count the bytes as they arrive.
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nConnection: close\r\n\r\n";
  struct Case {
    const char* what;
    ScriptedReply reply;
  } cases[] = {
      {"with its length announced", ScriptedReply::Json(huge)},
      {"with no length, streamed", ScriptedReply::RawBytes({head, huge.substr(0, 1u << 20), huge.substr(1u << 20)})},
  };
  for (const Case& c : cases) {
    // Replaces the reply from the case before under the same path.
    host.Route("GET", "/assets/core.zip", c.reply);
    auto client = Client();
    auto download = client->DownloadDependenciesAsync("Logo");
    Run(*client, download);
    EXPECT_EQ(download->Status(), OperationStatus::Failed) << c.what;
    EXPECT_EQ(download->Exception().kind, ErrorKind::Network) << c.what;
    EXPECT_NE(download->Exception().message.find("longer than"), std::string::npos) << download->Exception().message;
    // The cache is not cleared between the cases, so the limit also covers what the first one
    // left. For a bundle of 300 bytes, at most 300 may remain on disk out of the 8 MiB sent.
    EXPECT_LE(BytesUnder(cache / "bundles"), good.size()) << c.what << ": no more than the catalogue's size is kept";
  }
  // The same cache must still accept the correct bundle, so leftovers of the cut downloads may not
  // stand in its way.
  host.Route("GET", "/assets/core.zip", ScriptedReply::Json(good));
  auto client = Client();
  auto download = client->DownloadDependenciesAsync("Logo");
  Run(*client, download);
  EXPECT_EQ(download->Status(), OperationStatus::Succeeded) << download->Exception().message;
}

// The first case is a single huge member. In the second no member exceeds 1 MiB, yet together they
// make 40 MiB, so it is the sum that has to be noticed.
TEST_F(HostileHost, AZipBombIsRefusedBeforeItIsUnpacked) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> members;
  } cases[] = {
      {"one member of 30 MB of zeros", {{"Logo.svg", std::string(30u << 20, '\0')}}},
      {"forty members of 1 MB each", {}},
  };
  // Fills the second case, which is left empty in the table above; the index depends on the order
  // of the entries there.
  for (int i = 0; i < 40; ++i) cases[1].members.emplace_back("m" + std::to_string(i) + ".svg", std::string(1u << 20, 'a'));
  // The sprite asked for is tiny, so the refusal must come from the zip as a whole and not from
  // the wanted member.
  cases[1].members.emplace_back("Logo.svg", "<svg/>");
  for (const Case& c : cases) {
    fs::remove_all(cache);
    const fs::path zip = root.path / "served" / "bomb.zip";
    engine::assets::WriteZip(zip, c.members, /*deflate=*/true);
    // Makes sure that the file really is a bomb: 30 MiB from under 256 KiB is a growth of more
    // than 120 times.
    ASSERT_LT(fs::file_size(zip), 256u * 1024) << c.what;
    // The catalogue tells the true size and hash, so the download passes its checks and the error
    // has to come from unpacking, as the kind Format confirms.
    host.Route("GET", "/assets/catalog.json",
               ScriptedReply::Json(OneBundleCatalogue("bomb", "bomb.zip", static_cast<std::int64_t>(fs::file_size(zip)), FileSha256(zip))));
    host.Route("GET", "/assets/bomb.zip", ScriptedReply::Json(Bytes(zip)));
    auto client = Client();
    auto sprite = client->LoadSpriteAsync("Logo");
    Run(*client, sprite);
    EXPECT_EQ(sprite->Status(), OperationStatus::Failed) << c.what;
    EXPECT_EQ(sprite->Exception().kind, ErrorKind::Format) << c.what;
    EXPECT_NE(sprite->Exception().message.find("would unpack to more than"), std::string::npos) << sprite->Exception().message;
    // Nothing may have been written before the refusal; a folder that was never created counts as
    // 0 too.
    EXPECT_EQ(BytesUnder(cache / "unpacked"), 0u) << c.what;
  }
}

TEST_F(HostileHost, AHostThatNeverAnswersDoesNotDelayAStartFromTheKeptCatalogue) {
  const fs::path served = root.path / "served";
  engine::assets::WriteTestBundles(served);
  ServeFolder(served);
  {
    auto first = Client();
    auto download = first->DownloadDependenciesAsync("Startup");
    Run(*first, download);
    ASSERT_EQ(download->Status(), OperationStatus::Succeeded) << download->Exception().message;
  }
  // Only the catalogue stops answering; the fallback goes on serving the bundles.
  host.Route("GET", "/assets/catalog.json", ScriptedReply::NoAnswer());
  auto client = Client();
  auto sprite = client->LoadSpriteAsync("Default[button]");
  Run(*client, sprite);
  EXPECT_TRUE(sprite->Result()) << sprite->Exception().message;
  // Checked straight after the load: a refresh still pending at this point proves that the sprite
  // did not wait for it. Settling first would sit through the silence instead.
  EXPECT_TRUE(client->RefreshingCatalog()) << "served from the kept catalogue while the host is still asked";
}

TEST_F(HostileHost, VersionsThatANewerCatalogueNoLongerNamesAreRemoved) {
  const fs::path served = root.path / "served";
  engine::assets::WriteTestBundles(served);
  ServeFolder(served);
  {
    auto first = Client();
    auto sprite = first->LoadSpriteAsync("Default[button]");  // downloads and unpacks
    Run(*first, sprite);
    ASSERT_TRUE(sprite->Result()) << sprite->Exception().message;
  }
  // Names are enough to tell versions apart, since a cached bundle carries the start of its hash
  // after its id, so new contents mean a new name.
  auto names = [](const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
  };
  const auto oldBundles = names(cache / "bundles"), oldUnpacked = names(cache / "unpacked");
  // With no unpacked files recorded, the last loop would pass without showing anything.
  ASSERT_FALSE(oldUnpacked.empty());

  engine::assets::TestBundleOptions changed;
  changed.paddingBytes = 100;  // every theme bundle changes its hash; "core" stays
  engine::assets::WriteTestBundles(served, changed);
  auto client = Client();
  auto kept = client->GetDownloadSizeAsync("Startup");  // starts from the kept catalogue
  Run(*client, kept);
  // Zero because the kept catalogue still names the old versions, all of which are in the cache.
  EXPECT_EQ(kept->Result().value_or(-1), 0);
  // Must come before the load below, which would otherwise be answered from the old catalogue and
  // fetch nothing new.
  Settle(*client);  // the newer one from the host is taken up
  auto sprite = client->LoadSpriteAsync("Default[button]");
  Run(*client, sprite);
  ASSERT_TRUE(sprite->Result()) << sprite->Exception().message;
  // The catalogue on disk has been replaced too: it holds the hash of the rewritten theme bundle.
  EXPECT_NE(Bytes(cache / "catalog.json").find(FileSha256(served / "theme_Default.zip")), std::string::npos);

  // Finding a prefix at position 0 means that the name starts with it. Old names starting with
  // "core-" must be there once, as that bundle kept its hash, and every other old name must be
  // gone.
  const std::set<std::string> now = names(cache / "bundles");
  for (const std::string& old : oldBundles)
    EXPECT_EQ(now.count(old), old.rfind("core-", 0) == 0 ? 1u : 0u) << old;
  for (const std::string& old : names(cache / "unpacked"))
    EXPECT_TRUE(old.rfind("core-", 0) == 0 || !oldUnpacked.count(old)) << old << " of the old version is still there";
  // The count also rules out stray files that the loops over old names would miss.
  EXPECT_EQ(now.size(), 2u) << "core and the new Default theme";
}

}  // namespace
