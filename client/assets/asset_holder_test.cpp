#include <gtest/gtest.h>

#include <type_traits>

#include "client/assets/asset_controllers.h"
#include "client/assets/asset_downloader_ui.h"
#include "client/assets/asset_holder_manager.h"
#include "client/assets/brand_holders.h"
#include "client/assets/formulas.h"
#include "client/assets/pack_panel.h"
#include "platform/engine/fx/sprite_renderer.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"
#include "tests/test_bundles/test_bundles.h"

namespace {

using namespace Senvara::Asset;
using engine::assets::AssetSystem;

TEST(Formulas, EachHolderKindFormsItsAddressFromGroupAndLabel) {
  struct Case {
    const char* what;
    std::string address, expected;
  } cases[] = {
      {"plain", PlainFormula("ball", "Default"), "ballDefault"},
      {"general atlas", GeneralAtlasFormula("ball", "Default", false), "ball[Default]"},
      {"general atlas reversed", GeneralAtlasFormula("ball", "Default", true), "Default[ball]"},
      {"theme atlas", ThemeAtlasFormula("ball", "Default"), "Default[ball]"},
      {"win/loss atlas (theme formula)", ThemeAtlasFormula("ball", "Night"), "Night[ball]"},
      {"object item", ObjectItemFormula("Goal", "Default", false), "GoalDefault"},
      {"object item reversed", ObjectItemFormula("Goal", "Default", true), "DefaultGoal"},
      {"material", MaterialFormula("pitch", "Default", false), "Defaultpitch.jpg"},
      {"material reversed", MaterialFormula("pitch", "Default", true), "pitchDefault.jpg"},
      {"image item", ImageItemFormula("ball", "Default", false), "Default[ball]"},
      {"image item reversed", ImageItemFormula("ball", "Default", true), "ball[Default]"},
      {"shop item (group + label \"{cur}[{nomor}]\")", PlainFormula("shop_", "Default[3]"), "shop_Default[3]"},
      {"brand card", PlainFormula("Night", "[SavannaCard]"), "Night[SavannaCard]"},
      {"chill-zone card fallback", PlainFormula("Default", "[BeachCard]"), "Default[BeachCard]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.address, c.expected) << c.what;
}

// A match follows its stadium's theme when the stadium names one; a card's stadium number
// or none leaves the label the player came with.
TEST(MatchLabel, AStadiumNumberOrNoneKeepsTheLabelAThemesNameTakesIt) {
  const struct {
    const char* stadium;
    const char* label;
  } cases[] = {{"Night", "Night"}, {"Savanna", "Savanna"}, {"0", "Lake"}, {"1", "Lake"}, {"12", "Lake"}, {"", "Lake"}};
  for (const auto& c : cases) {
    LumoraVessaAssetHolderManager::CurrentAssetLabel = "Lake";
    EXPECT_EQ(LumoraVessaAssetHolderManager::MatchLabel(c.stadium), c.label) << c.stadium;
  }
}

TEST(DownloadTexts, SizesAndPercentAreShownAsTheStartUpViewWritesThem) {
  using namespace LumoraPro::AssetDownloader;
  struct Case {
    float done, total;
    std::string size, percent;
  } cases[] = {
      {12.5f, 40, "12.5 MB / 40MB", "31%"},
      // A retry measured against the first total: 40 MB at first, 10 MB left, none of it yet.
      {40 - 10 + 0, 40, "30 MB / 40MB", "75%"},
      {16.8f, 40, "16.8 MB / 40MB", "42%"},
      {0.123f, 1.5f, "0.12 MB / 1.5MB", "8%"},
      {0, 40, "0 MB / 40MB", "0%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SizeText(c.done, c.total, "MB"), c.size);
    EXPECT_EQ(PercentText(c.done / c.total), c.percent) << c.size;
  }
  EXPECT_EQ(RowPercentText(0, 0), "0 %");  // a total of 0 is not a division
  EXPECT_EQ(RowPercentText(1, 4), "25 %");
}

// Controllers over images, with the asset system on a folder of tiny bundles.
class HolderCore : public ::testing::Test {
 protected:
  void SetUp() override {
    dflog::SetConsoleEnabled(false);
    engine::assets::WriteTestBundles(bundles.path);
    AssetSystem::Install(std::make_unique<AssetSystem>(AssetSystem::Options{"", bundles.path, cache.path, nullptr}));
    LumoraVessaAssetHolderManager::CurrentAssetLabel = "Default";
    root = loop.runtime.CreateObject("root");
  }
  void TearDown() override {
    loop.runtime.DestroyImmediate(root);
    AssetSystem::Install(nullptr);
    dflog::SetConsoleEnabled(true);
  }
  engine::ui::Image* NewImage(const std::string& name) {
    engine::GameObject* o = loop.runtime.CreateObject(name);
    o->SetParent(root);
    return o->AddComponent<engine::ui::Image>();
  }
  template <class C>
  C* Controller(const std::vector<std::pair<std::string, engine::ui::Image*>>& holders) {
    engine::GameObject* o = loop.runtime.CreateObject("controller");
    o->SetParent(root);
    o->SetActive(false);
    C* c = o->AddComponent<C>();
    for (const auto& [group, image] : holders) c->serialzeHolders.push_back({group, ImageRef(image), ""});
    o->SetActive(true);
    return c;
  }
  void Settle() { loop.Frames(20, 0.02); }

  engine::TempFolder bundles{"holder_bundles"}, cache{"holder_cache"};
  engine::FakeLoop loop;
  engine::GameObject* root = nullptr;
};

TEST_F(HolderCore, AWholeSceneLoadAppliesTheLabelAndFallsBackToTheDefaultZoneOnce) {
  auto* manager = root->AddComponent<Senvara::Projects::MMenuAssetHolderManager>();
  engine::ui::Image* bg = NewImage("bg");
  engine::ui::Image* button = NewImage("button");
  engine::ui::Image* again = NewImage("again");
  engine::ui::Image* missing = NewImage("missing");
  missing->sprite = "kept";
  Controller<ThemeAtlasHolderController>({{"background", bg}, {"button", button}, {"button", again}, {"goal", missing}});
  Settle();
  EXPECT_TRUE(bg->sprite.ends_with("Default/background.svg")) << bg->sprite;

  AssetHolderManager::LoadAllAssets("Night");
  EXPECT_TRUE(manager->Loading());
  AssetHolderManager::LoadAllAssets("Default");  // while one runs: queued, not lost
  Settle();
  EXPECT_FALSE(manager->Loading());
  EXPECT_EQ(LumoraVessaAssetHolderManager::CurrentAssetLabel, "Default");
  EXPECT_TRUE(button->sprite.ends_with("Default/button.svg"));
  EXPECT_EQ(again->sprite, button->sprite);  // one address in flight served both holders
  EXPECT_EQ(missing->sprite, "kept");        // Default[goal] is its own fallback: no second load

  AssetHolderManager::LoadAllAssets("Savanna");  // no such theme here: the default zone's art
  Settle();
  EXPECT_EQ(LumoraVessaAssetHolderManager::CurrentAssetLabel, "Savanna");
  EXPECT_TRUE(bg->sprite.ends_with("Default/background.svg")) << bg->sprite;
  AssetHolderManager::LoadAllAssets("Night");
  Settle();
  EXPECT_TRUE(bg->sprite.ends_with("Night/background.svg")) << bg->sprite;
}

// The match scene's world sprites follow the label of the whole-scene load: the
// stadium's own pictures and the boards from the label's atlas (l[g] reversed), and
// back to the default zone's picture for a label without one; the plain sprite
// controller addresses g+l. Each kind registers under its own identity.
TEST_F(HolderCore, WorldSpritesFollowTheLabelOfTheSceneLoad) {
  root->AddComponent<Senvara::Projects::InGameAssetHolderManager>();
  const auto renderer = [&](const char* name) {
    engine::GameObject* o = loop.runtime.CreateObject(name);
    o->SetParent(root);
    return o->AddComponent<engine::fx::SpriteRenderer>();
  };
  const auto controller = [&]<class C>(C*, const std::vector<std::pair<std::string, engine::fx::SpriteRenderer*>>& holders,
                                       bool reverse) {
    engine::GameObject* o = loop.runtime.CreateObject("controller");
    o->SetParent(root);
    o->SetActive(false);
    C* c = o->AddComponent<C>();
    if constexpr (std::is_base_of_v<SpriteRendererAtlasController, C>) c->reverseAddress = reverse;
    for (const auto& [group, r] : holders) c->serialzeHolders.push_back({group, SpriteRendererRef(r), ""});
    o->SetActive(true);
    return c;
  };
  engine::fx::SpriteRenderer* grounds = renderer("grounds");
  engine::fx::SpriteRenderer* board = renderer("board");
  engine::fx::SpriteRenderer* straight = renderer("straight");
  engine::fx::SpriteRenderer* logo = renderer("logo");
  controller(static_cast<SpriteAtlasHolderController*>(nullptr), {{"background", straight}}, false);
  controller(static_cast<SpriteAtlasStadiumHolderController*>(nullptr), {{"background", grounds}}, true);
  controller(static_cast<AdsSpriteRendererAtlasController*>(nullptr), {{"button", board}}, true);
  controller(static_cast<SpriteAssetHolderController*>(nullptr), {{"Lo", logo}}, false);              // "Lo" + "go"
  std::vector<std::string> identities;
  for (const ILoadAssetsController* c : AssetHolderManager::instance->Controllers()) identities.push_back(c->Identity());
  EXPECT_EQ(identities, (std::vector<std::string>{"general_spriteatlas", "ads_spriteatlas", "general_spriterenderer"}));

  AssetHolderManager::LoadAllAssets("Night");
  Settle();
  EXPECT_TRUE(grounds->sprite.ends_with("Night/background.svg")) << grounds->sprite;
  EXPECT_TRUE(board->sprite.ends_with("Night/button.svg")) << board->sprite;
  // The stadium controller, woken last, replaced the general atlas one (one identity):
  // "straight" is not loaded at all.
  EXPECT_EQ(straight->sprite, "");
  AssetHolderManager::LoadAllAssets("Savanna");  // no such atlas here: the default zone's
  Settle();
  EXPECT_TRUE(grounds->sprite.ends_with("Default/background.svg")) << grounds->sprite;
  EXPECT_TRUE(board->sprite.ends_with("Default/button.svg")) << board->sprite;
  AssetHolderManager::LoadAllAssets("go");
  Settle();
  EXPECT_TRUE(logo->sprite.ends_with("Logo.svg")) << logo->sprite;
}

TEST_F(HolderCore, ControllersOfOneIdentityReplaceEachOtherAndTheManagerIsForgottenWhenDestroyed) {
  auto* manager = root->AddComponent<Senvara::Projects::InGameAssetHolderManager>();
  engine::ui::Image* a = NewImage("a");
  engine::ui::Image* b = NewImage("b");
  auto* first = Controller<ImageAssetHolderController>({{"Logo", a}});
  auto* second = Controller<ImageAssetHolderController>({{"Logo", b}});
  Controller<WinLossAssetsHolder>({});
  ASSERT_EQ(manager->Controllers().size(), 2u);
  EXPECT_EQ(manager->Controllers()[0], static_cast<ILoadAssetsController*>(second));  // replaced in place
  AssetHolderManager::LoadAssets("general_spriterenderer", "");
  Settle();
  EXPECT_TRUE(b->sprite.ends_with("sprites/Logo.svg"));
  EXPECT_TRUE(a->sprite.empty());
  loop.runtime.DestroyImmediate(&first->Owner());  // removes the entry of its identity
  EXPECT_EQ(manager->Controllers().size(), 1u);

  loop.runtime.DestroyImmediate(root);
  root = loop.runtime.CreateObject("root");
  EXPECT_EQ(AssetHolderManager::instance, nullptr);
  AssetHolderManager::LoadAllAssets("Night");  // no manager: nothing to do, nothing dangling
}

// The holder lists of the brand and theme layer: a theme holder loads group + label
// on each theme change while enabled (the world's sprites as the UI's images), a brand
// holder follows no event, and the image item holder loads l[g] for the current label
// when it starts.
TEST_F(HolderCore, ThemeHoldersFollowTheThemeWhileEnabledAndBrandHoldersFollowNothing) {
  const auto holders = [&]<class H, class T>(H*, T* target, const char* group) {
    engine::GameObject* o = loop.runtime.CreateObject("holders");
    o->SetParent(root);
    o->SetActive(false);
    H* h = o->AddComponent<H>();
    Senvara::Middleware::AssetHolder<engine::Ref<T>> record;
    record.group = group;
    record.holder = engine::Ref<T>(target);
    h->holders.push_back(record);
    o->SetActive(true);
    return h;
  };
  engine::GameObject* world = loop.runtime.CreateObject("world");
  world->SetParent(root);
  auto* stand = world->AddComponent<engine::fx::SpriteRenderer>();
  engine::ui::Image* picture = NewImage("picture");
  engine::ui::Image* button = NewImage("button");
  engine::ui::Image* card = NewImage("card");
  picture->sprite = button->sprite = "layout's own";
  auto* themed = holders(static_cast<ThemeSpriteHolder*>(nullptr), stand, "Logo");
  holders(static_cast<Senvara::Projects::BrandUiHolder*>(nullptr), picture, "Logo");
  holders(static_cast<DedicatedButtonHolder*>(nullptr), button, "Logo");
  Settle();
  EXPECT_EQ(stand->sprite, "") << "a theme holder loads nothing before a theme change";

  ThemeManager::ChangeTheme("");  // an absent label: the group's own address, "Logo"
  Settle();
  EXPECT_TRUE(stand->sprite.ends_with("sprites/Logo.svg")) << stand->sprite;
  EXPECT_EQ(picture->sprite, "layout's own");
  EXPECT_EQ(button->sprite, "layout's own");

  stand->sprite = "shown";
  themed->Owner().SetActive(false);
  ThemeManager::ChangeTheme("");
  Settle();
  EXPECT_EQ(stand->sprite, "shown") << "a disabled theme holder is not reloaded";

  // The item holder of an image: label first, the current one when its zone is empty.
  LumoraVessaAssetHolderManager::CurrentAssetLabel = "Night";
  engine::GameObject* item = loop.runtime.CreateObject("item");
  item->SetParent(root);
  item->SetActive(false);
  item->AddComponent<ImageAssetHolder>()->serialzeHolders.push_back({"button", ImageRef(card), ""});
  item->SetActive(true);
  Settle();
  EXPECT_TRUE(card->sprite.ends_with("Night/button.svg")) << card->sprite;
}

// A return-value controller over string keys; each key is an address.
class TextsController : public AssetHolderReturnValueController<std::string, engine::assets::TextAsset> {
 public:
  std::string Identity() const override { return "texts"; }

 protected:
  std::string AddressFormula(const std::string& g, const std::string&) const override { return g; }
  void Asset_Completed(const std::string& key, const engine::assets::TextAsset& obj, const std::string&) override {
    AddResultValue(key, obj);
  }
};

TEST_F(HolderCore, AReturnValueLoadHandsOverACopyOfWhatWasCollected) {
  root->AddComponent<Senvara::Projects::InGameAssetHolderManager>();
  engine::GameObject* o = loop.runtime.CreateObject("texts");
  o->SetParent(root);
  auto* c = o->AddComponent<TextsController>();
  c->RegisterAssetHolder("GlobalSettings", "", std::string("GlobalSettings"));
  EXPECT_THROW(c->RegisterAssetHolder("x", "", 42), std::bad_cast);
  auto request = AssetHolderManager::LoadAssetsReturnValue<std::string, engine::assets::TextAsset>("texts", "");
  Settle();
  ASSERT_TRUE(request->IsDone());
  ASSERT_TRUE(request->Result());
  ASSERT_EQ(request->Result()->count("GlobalSettings"), 1u);
  c->result.clear();  // the controller's own dictionary changes later; the answer does not
  EXPECT_EQ(request->Result()->size(), 1u);
  auto unknown = AssetHolderManager::LoadAssetsReturnValue<std::string, engine::assets::TextAsset>("nobody", "");
  EXPECT_EQ(unknown->Status(), engine::assets::OperationStatus::Failed);
}

// Keys at group + label: a label without the record falls back to the default zone's.
class LabelledTextsController : public TextsController {
 protected:
  std::string AddressFormula(const std::string& g, const std::string& l) const override { return g + l; }
};

TEST_F(HolderCore, AReturnValueLoadAnswersOnlyOnceTheFallbacksOfItsMissingRecordsHaveLanded) {
  root->AddComponent<Senvara::Projects::InGameAssetHolderManager>();
  engine::GameObject* o = loop.runtime.CreateObject("texts");
  o->SetParent(root);
  auto* c = o->AddComponent<LabelledTextsController>();
  c->defaultZone = "";  // "GlobalSettings" + "" is the record that is there
  c->RegisterAssetHolder("GlobalSettings", "", std::string("GlobalSettings"));
  // The first load finds the catalogue not yet read: the miss, and so its fallback, come later.
  auto request = AssetHolderManager::LoadAssetsReturnValue<std::string, engine::assets::TextAsset>("texts", "Night");
  Settle();
  ASSERT_TRUE(request->IsDone());
  ASSERT_TRUE(request->Result());
  EXPECT_EQ(request->Result()->count("GlobalSettings"), 1u) << "answered before the default zone's record landed";
  // Asked again with the catalogue read, the same.
  auto again = AssetHolderManager::LoadAssetsReturnValue<std::string, engine::assets::TextAsset>("texts", "Night");
  Settle();
  ASSERT_TRUE(again->Result());
  EXPECT_EQ(again->Result()->count("GlobalSettings"), 1u);
}

}  // namespace
