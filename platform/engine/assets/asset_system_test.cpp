/*
 * Exercises catalogue parsing, bundle archives and the asset system built on them, with real files
 * in temporary folders. The plain tests call the parser and the archive directly and match error
 * texts by a fragment. The LocalFolder tests share a fixture that writes a set of test bundles and
 * points an AssetSystem at them. Operations there finish during Tick, so a test starts one, pumps
 * it until it is done, and then reads its status and result.
 */
#include "platform/engine/assets/asset_system.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/assets/bundle_archive.h"
#include "platform/engine/assets/catalog.h"
#include "platform/engine/atomic_file.h"
#include "platform/log/log.h"
#include "tests/test_bundles/test_bundles.h"

namespace engine::assets {
namespace {

// Makes an empty folder and deletes it again at the end of its scope. The process id keeps test
// processes running side by side apart, and the counter keeps folders within one process apart, as
// LocalFolder holds two at once.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() / ("df_assets_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
    // Process ids are reused, so a run that was killed may have left files under this very name.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  static inline int count = 0;
};

// Ticks in a tight loop without sleeping, at most 1000 times, so an operation that never completes
// fails the test instead of hanging it. The assertion leaves only this helper; the calling test
// goes on to its next line.
template <class Op>
void Pump(AssetSystem& s, const Op& op) {
  for (int i = 0; i < 1000 && !op->IsDone(); ++i) s.Tick();
  ASSERT_TRUE(op->IsDone());
}

// The parser stops at the first error, so each row is valid up to the one thing it gets wrong, and
// the expected fragment shows that this check was the one that refused it.
TEST(Catalog, RefusesBadCataloguesWithTheReason) {
  // Passes the check for 64 lower-case hex digits, so rows using it fail for another reason.
  const std::string sha(64, 'a');
  const std::string bundle = R"({"id":"b","file":"b.zip","bytes":10,"sha256":")" + sha + R"(","dependencies":[]})";
  struct Case {
    std::string text, why;
  } cases[] = {
      {"[]", "not a JSON object"},
      {R"({"format":2,"bundles":[],"assets":[]})", "unknown format"},
      {R"({"format":1,"bundles":[{"id":"b","file":"../b.zip","bytes":10,"sha256":")" + sha + R"(","dependencies":[]}],"assets":[]})",
       "not allowed"},
      {R"({"format":1,"bundles":[{"id":"b","file":"b.zip","bytes":-1,"sha256":")" + sha + R"(","dependencies":[]}],"assets":[]})",
       "not a size"},
      {R"({"format":1,"bundles":[{"id":"b","file":"b.zip","bytes":10,"sha256":"xyz","dependencies":[]}],"assets":[]})", "hex"},
      {R"({"format":1,"bundles":[{"id":"b","file":"b.zip","bytes":10,"sha256":")" + sha + R"(","dependencies":["c"]}],"assets":[]})",
       "unknown dependency c"},
      {R"({"format":1,"bundles":[)" + bundle + R"(],"assets":[{"address":"a","type":"Sprite","labels":[],"bundle":"x","entry":"a.svg"}]})",
       "unknown bundle"},
      {R"({"format":1,"bundles":[)" + bundle + R"(],"assets":[{"address":"a","type":"Sound","labels":[],"bundle":"b","entry":"a"}]})",
       "unknown type Sound"},
      {R"({"format":1,"bundles":[)" + bundle + R"(],"assets":[{"address":"a","type":"Sprite","labels":[],"bundle":"b","entry":"a"},)"
       R"({"address":"a","type":"Sprite","labels":[],"bundle":"b","entry":"a"}]})",
       "listed twice"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Catalog::Parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
}

// The shortest address that splits has one character on each side of the bracket, as in "a[b]".
// "a[]" has its bracket at index 1 and would need 4 characters, but has 3.
TEST(Catalog, SubAddressesNameASpriteInsideAnAtlas) {
  struct Case {
    std::string address;
    bool ok;
    std::string atlas, name;
  } cases[] = {{"Night[background]", true, "Night", "background"},
               {"shop_Default[3]", true, "shop_Default", "3"},
               {"Night", false, "", ""},
               {"[x]", false, "", ""},
               {"a[]", false, "", ""},
               {"a[b]c", false, "", ""},
               {"a[b[c]]", false, "", ""}};
  for (const Case& c : cases) {
    auto sub = SplitSubAddress(c.address);
    EXPECT_EQ(sub.has_value(), c.ok) << c.address;
    if (sub) {
      EXPECT_EQ(sub->atlas, c.atlas);
      EXPECT_EQ(sub->name, c.name);
    }
  }
}

// Names are checked while opening, so a single bad member refuses the whole archive before
// anything can be read from it. "a/../../b" is refused for its ".." parts and "a\\b" for the
// backslash alone.
TEST(BundleArchive, RefusesMembersThatLeaveTheBundleAndReadsTheRest) {
  TempDir dir;
  for (const char* bad : {"../evil.svg", "/etc/x", "a/../../b", "a\\b"}) {
    WriteZip(dir.path / "bad.zip", {{bad, "x"}});
    std::string error;
    EXPECT_FALSE(BundleArchive::OpenFile(dir.path / "bad.zip", &error)) << bad;
    EXPECT_NE(error.find("leaves the bundle"), std::string::npos) << error;
  }
  WriteZip(dir.path / "good.zip", {{"a/b.svg", "<svg/>"}});
  std::string error;
  auto archive = BundleArchive::OpenFile(dir.path / "good.zip", &error);
  ASSERT_TRUE(archive) << error;
  EXPECT_EQ(archive->Read("a/b.svg"), "<svg/>");
  // An absent member gives an empty result, and the error pointer may be left out.
  EXPECT_FALSE(archive->Read("a/c.svg"));
  EXPECT_FALSE(BundleArchive::OpenBytes("not a zip at all", &error));
}

class LocalFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dflog::SetConsoleEnabled(false);
    WriteTestBundles(local.path);
    system = std::make_unique<AssetSystem>(AssetSystem::Options{"", local.path, cache.path, nullptr});
    // The handler belongs to the class, not to this system, and captures the fixture. TearDown has
    // to clear it, or a failure in a later test would write into a destroyed fixture.
    AssetSystem::SetExceptionHandler([this](const Operation&, const OperationException& e) { failures.push_back(e); });
  }
  void TearDown() override {
    AssetSystem::SetExceptionHandler(nullptr);
    dflog::SetConsoleEnabled(true);
  }
  // Members are destroyed in reverse order, so the system is gone before the two folders it works
  // in are deleted. Keep the folders declared first.
  TempDir local, cache;
  std::unique_ptr<AssetSystem> system;
  std::vector<OperationException> failures;
};

TEST_F(LocalFolder, ABuildsOwnBundlesNeedNoDownloadAndLoadByAddress) {
  auto size = system->GetDownloadSizeAsync("Startup");
  EXPECT_FALSE(size->IsDone());  // completions come from the tick, never inline
  Pump(*system, size);
  EXPECT_EQ(size->Status(), OperationStatus::Succeeded);
  // Zero bytes, because the bundles already lie in the local folder.
  EXPECT_EQ(size->Result(), 0);

  // The misses cover an atlas without that sprite, an unknown address, an unknown atlas and an
  // atlas asked for as a sprite. They must all end with the same error kind, InvalidKey.
  struct Case {
    std::string address;
    bool found;
    std::string fileEnd;
  } cases[] = {{"Logo", true, "sprites/Logo.svg"},
               {"Default[background]", true, "Default/background.svg"},
               {"Night[button]", true, "Night/button.svg"},
               {"Night[goal]", false, ""},
               {"Nowhere", false, ""},
               {"Nowhere[background]", false, ""},
               {"Night", false, ""}};  // an atlas is not a sprite
  for (const Case& c : cases) {
    auto op = system->LoadSpriteAsync(c.address);
    Pump(*system, op);
    EXPECT_EQ(op->Status(), c.found ? OperationStatus::Succeeded : OperationStatus::Failed) << c.address;
    EXPECT_EQ(op->Result().has_value(), c.found) << c.address;
    if (c.found) {
      EXPECT_TRUE(op->Result()->file.ends_with(c.fileEnd)) << op->Result()->file;
      EXPECT_TRUE(std::filesystem::exists(op->Result()->file));
    } else {
      EXPECT_EQ(op->Exception().kind, ErrorKind::InvalidKey) << c.address;
    }
  }
  // Four of the seven rows are misses and the size query succeeded, so a fifth entry would mean
  // some failure was reported twice.
  EXPECT_EQ(failures.size(), 4u);  // the hook heard every failure
}

TEST_F(LocalFolder, LabelsLoadEveryAssetAndLocationsAreAUnion) {
  std::vector<std::string> seen;
  auto atlases = system->LoadAtlasesAsync("Themes", [&](const SpriteAtlas& a) { seen.push_back(a.address); });
  Pump(*system, atlases);
  EXPECT_EQ(seen, (std::vector<std::string>{"Default", "Night"}));
  ASSERT_TRUE(atlases->Result());
  EXPECT_NE((*atlases->Result())[1].GetSprite("background"), nullptr);

  // "Themes" matches both atlases and "Night" one of them again, while "Startup" adds nothing of
  // the type SpriteAtlas.
  auto locations = system->LoadResourceLocationsAsync({"Themes", "Night", "Startup"}, MergeMode::Union, AssetType::SpriteAtlas);
  Pump(*system, locations);
  ASSERT_TRUE(locations->Result());
  ASSERT_EQ(locations->Result()->size(), 2u);  // Night matches twice but is one location
  const ResourceLocation& night = (*locations->Result())[1];
  EXPECT_EQ(night.PrimaryKey, "Night");
  // The list includes the entry's own bundle, last, after the bundle it depends on.
  EXPECT_EQ(night.Dependencies, (std::vector<std::string>{"core", "theme_Night"}));
  EXPECT_EQ(night.DependencyHashCode.size(), 64u);

  auto settings = system->LoadTextAsync("GlobalSettings");
  Pump(*system, settings);
  ASSERT_TRUE(settings->Result());
  EXPECT_NE(settings->Result()->text.find("defaultZone"), std::string::npos);
}

TEST_F(LocalFolder, ABundleThatDoesNotMatchItsHashIsNotUsed) {
  // Same size, one byte changed: only the hash tells.
  auto bytes = ReadWholeFile(local.path / "theme_Night.zip");
  ASSERT_TRUE(bytes);
  (*bytes)[bytes->size() / 2] ^= 0x20;
  // WriteFileAtomically returns a value when it fails, so an empty result means the damaged file
  // is in place.
  ASSERT_FALSE(WriteFileAtomically(local.path / "theme_Night.zip", *bytes, 0644));

  auto sprite = system->LoadSpriteAsync("Night[background]");
  Pump(*system, sprite);
  EXPECT_EQ(sprite->Status(), OperationStatus::Failed);
  EXPECT_FALSE(sprite->Result());
  auto size = system->GetDownloadSizeAsync("Night");
  Pump(*system, size);
  EXPECT_GT(*size->Result(), 0);  // it would have to come from the host again
  // Only theme_Night was damaged; one bad bundle must not stop the others from loading.
  auto good = system->LoadSpriteAsync("Default[background]");
  Pump(*system, good);
  EXPECT_TRUE(good->Result());
}

TEST_F(LocalFolder, NoCatalogueAnywhereFailsAndIsAskedAgainLater) {
  // The system already exists at this point, so the failure below shows that the catalogue is not
  // read in its constructor but on request.
  std::filesystem::remove(local.path / "catalog.json");
  auto size = system->GetDownloadSizeAsync("Startup");
  Pump(*system, size);
  EXPECT_EQ(size->Status(), OperationStatus::Failed);
  // A failed query also gives 0, the same number as "nothing to download", so callers have to look
  // at the status first.
  EXPECT_EQ(size->Result(), 0);
  WriteTestBundles(local.path);
  // The same system is asked again: a failed catalogue load must not be remembered.
  auto again = system->GetDownloadSizeAsync("Startup");
  Pump(*system, again);
  EXPECT_EQ(again->Status(), OperationStatus::Succeeded);
}

}  // namespace
}  // namespace engine::assets
