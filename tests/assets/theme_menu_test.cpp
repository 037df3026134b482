// The main menu's themes in the running game, from the build's own bundles: the
// theme picker reloads the menu's art under one loading overlay, for the Night
// theme and the Savanna brand, and the menu is drawn as a player sees it in each.
#include <gtest/gtest.h>

#include "client/assets/asset_holder_manager.h"
#include "client/assets/label_preloader.h"
#include "client/assets/menu_card_holder.h"
#include "client/match_play/match_scene.h"
#include "platform/engine/assets/asset_system.h"
#include "platform/engine/fx/sprite_renderer.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/image.h"
#include "platform/log/log.h"
#include "platform/render/png_image.h"
#include "platform/render/sdl_canvas.h"
#include "platform/render/ui_renderer.h"
#include "tests/menus/backend_fixture.h"

namespace {

using engine::assets::AssetSystem;

class ThemeMenu : public BackendMenuTest {
 protected:
  void SetUp() override {
    BackendMenuTest::SetUp();
    AssetSystem::Install(std::make_unique<AssetSystem>(AssetSystem::Options{"", DF_BUNDLE_DIR, Dir() / "assets", nullptr}));
    SignIn();
    PlayerSettings::SetCountry("Ghana");  // the settings' theme for Ghana is Default
    server.Route("GET", "/wallet/walletBalance",
                 fakes::ScriptedReply::Json(R"({"status":true,"data":{"balance":5,"currency":"USD","brandWallet":[]}})"));
    Open("MainMenu");
    ASSERT_TRUE(RunUntil([&] { return Background().ends_with("Default/background.dfrl") && !Loading(); })) << Background();
    ExpectCards("Default");  // in place when the overlay goes
  }
  void TearDown() override {
    AssetSystem::Install(nullptr);
    BackendMenuTest::TearDown();
  }
  std::string Sprite(const char* object) {
    engine::GameObject* o = driver.Find(object);
    auto* image = o ? o->GetComponent<engine::ui::Image>() : nullptr;
    return image ? image->sprite : "";
  }
  std::string Background() { return Sprite("Background"); }
  static constexpr const char* kModes[] = {"OneOnOne", "PlayWithFriends", "League", "PassAndPlay", "PlayVsBot", "Tournament"};
  // The picture of a mode card, as "Night/LeagueCard.dfrl".
  std::string Card(const std::string& mode) {
    const std::string sprite = Sprite((mode + "Icon").c_str());
    const auto cut = sprite.rfind('/', sprite.rfind('/') - 1);
    return cut == std::string::npos ? sprite : sprite.substr(cut + 1);
  }
  void ExpectCards(const std::string& theme) {
    for (const char* mode : kModes) EXPECT_EQ(Card(mode), theme + "/" + mode + "Card.dfrl") << mode;
  }

  // Picks a theme and counts how often the loading overlay came up until it went.
  int Pick(const char* theme) {
    EXPECT_TRUE(driver.Press("ThemeSelect"));
    EXPECT_TRUE(driver.Press(theme)) << driver.Screen();
    int overlays = Loading() ? 1 : 0;
    bool was = Loading();
    for (int i = 0; i < 200 && (Loading() || i < 5); ++i) {
      driver.Frames();
      if (Loading() && !was) ++overlays;
      was = Loading();
    }
    return overlays;
  }

  // The menu drawn offscreen; its pixel at the top left, where only the background shows.
  render::Color Shot(const std::string& name) {
    render::VideoOptions video;
    video.width = 1280;
    video.height = 720;
    video.headless = true;
    video.contentDir = engine::ui::ContentDir().string();
    std::string error;
    auto screen = render::SdlCanvas::Create(video, &error);
    EXPECT_TRUE(screen) << error;
    if (!screen) return {};
    render::UiRenderer ui(*screen, video.contentDir);
    ui.FitCanvasToScreen();
    screen->Clear({0, 0, 0, 255});
    ui.Draw(engine::ui::BuildDrawList());
    const auto path = Dir() / name;
    EXPECT_EQ(screen->SavePng(path.string()), "");
    if (const char* keep = std::getenv("DF_SHOT_DIR"); keep && *keep)
      std::filesystem::copy_file(path, std::filesystem::path(keep) / name, std::filesystem::copy_options::overwrite_existing);
    auto image = render::PngImage::Load(path.string(), &error);
    EXPECT_TRUE(image) << error;
    return image ? image->At(20, 400) : render::Color{};
  }
};

TEST_F(ThemeMenu, PickingAThemeReloadsTheMenusArtUnderOneLoadingOverlay) {
  EXPECT_EQ(driver.Read("ThemeSelect").rfind("Default", 0), 0u) << driver.Read("ThemeSelect");
  EXPECT_TRUE(Sprite("OneOnOne").ends_with("Default/tile.dfrl"));
  ExpectCards("Default");
  // The logo's theme holder loads nothing until a theme is picked: the start-up logo stays.
  EXPECT_TRUE(Sprite("BrandLogo").ends_with("sprites/Logo.dfrl")) << Sprite("BrandLogo");
  const render::Color defaultPixel = Shot("main_menu_Default.png");

  EXPECT_EQ(Pick("Night"), 1);
  EXPECT_EQ(LumoraVessaAssetHolderManager::CurrentAssetLabel, "Night");
  for (const char* o : {"Background", "TopBar", "OneOnOne", "Tournament"}) EXPECT_NE(Sprite(o).find("/Night/"), std::string::npos) << o;
  ExpectCards("Night");
  EXPECT_TRUE(RunUntil([&] { return Sprite("BrandLogo").ends_with("Night/logo.dfrl"); }))
      << "the picker's theme event reached the logo's holder: " << Sprite("BrandLogo");
  const render::Color nightPixel = Shot("main_menu_Night.png");
  EXPECT_NE(nightPixel, defaultPixel);

  EXPECT_EQ(Pick("Savanna"), 1);
  EXPECT_TRUE(Background().ends_with("Savanna/background.dfrl")) << Background();
  ExpectCards("Savanna");
  EXPECT_TRUE(RunUntil([&] { return Sprite("BrandLogo").ends_with("Savanna/logo.dfrl"); })) << Sprite("BrandLogo");
  EXPECT_NE(Shot("main_menu_Savanna.png"), nightPixel);
  EXPECT_EQ(driver.Read("ThemeSelect").rfind("Savanna", 0), 0u) << driver.Read("ThemeSelect");
}

// The match's pitch is given the picked theme's turf, the texture its bundle holds for the pitch.
TEST_F(ThemeMenu, TheMatchsPitchTakesThePickedThemesTurf) {
  RegisterMatchScene(loop.runtime);
  for (const char* theme : {"Night", "Savanna", "Default"}) {
    SCOPED_TRACE(theme);
    Open("MainMenu");
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }));
    Pick(theme);
    Open("InGame");
    std::string turf;
    EXPECT_TRUE(RunUntil([&] {
      engine::GameObject* o = driver.Find("PitchTurf");
      auto* sprite = o ? o->GetComponent<engine::fx::SpriteRenderer>() : nullptr;
      turf = sprite ? sprite->sprite : "";
      return turf.ends_with(std::string(theme) + "/turf.svg");
    })) << turf;
  }
}

// Another request of the menu ending while the theme loads (an untagged close, as
// the wallet's answer does) leaves the overlay up until the cards are in place.
TEST_F(ThemeMenu, TheMenusCardsAreInPlaceWhenTheLoadingOverlayGoes) {
  Open("MainMenu");  // a fresh entry: the whole load runs again under the overlay
  ASSERT_TRUE(Loading()) << driver.Screen();
  UI_Manager::Instance()->RemoveWidget(Widget_ID::LoadingOverlay, {});
  EXPECT_TRUE(Loading()) << "the theme's load keeps the overlay up";
  ASSERT_TRUE(RunUntil([&] { return !Loading(); }));
  ExpectCards("Default");
}

// The menus' card event carries an address: every listening card loads it into
// its pictures; an address that names nothing leaves them as they are.
TEST_F(ThemeMenu, TheCardEventLoadsItsAddressIntoEveryCardAndANamelessOneChangesNothing) {
  const auto settle = [&] { driver.Frames(10); };
  MenuCardEvent::Trigger("test");
  settle();
  ExpectCards("Default");
  MenuCardEvent::Trigger("Night[LeagueCard]");
  for (const char* mode : kModes) {
    RunUntil([&] { return Card(mode) == "Night/LeagueCard.dfrl"; });
    EXPECT_EQ(Card(mode), "Night/LeagueCard.dfrl") << mode;
  }
}

// A card missing from a label is taken once from the default zone; a card the
// default zone lacks too keeps its picture.
TEST_F(ThemeMenu, AMissingCardFallsBackOnceToTheDefaultZone) {
  auto* card = driver.Find("LeagueIcon")->Parent()->GetComponent<MenuCardHolder>();
  ASSERT_NE(card, nullptr);
  struct Case {
    const char* label;
    const char* key;
    const char* shows;
  };
  const Case cases[] = {
      {"Night", "[TournamentCard]", "Night/TournamentCard.dfrl"},
      {"Nowhere", "[LeagueCard]", "Default/LeagueCard.dfrl"},   // no such atlas: the default zone's
      {"Night", "[NoSuchCard]", "Default/LeagueCard.dfrl"},     // nowhere at all: unchanged
      {"Default", "[NoSuchCard]", "Default/LeagueCard.dfrl"},
  };
  for (const Case& c : cases) {
    bool done = false;
    card->LoadAssets(c.label, c.key)->OnCompleted([&] { done = true; });
    EXPECT_TRUE(RunUntil([&] { return done; })) << c.label << c.key;
    EXPECT_EQ(Card("League"), c.shows) << c.label << c.key;
  }
}

// The main menu's preloader finds the start-up label here already: no update
// bar, its sprites loaded; the sprite loader puts the logo, by address, in place.
TEST_F(ThemeMenu, ThePreloaderFindsTheStartUpLabelHereAndTheLogoIsLoadedByAddress) {
  auto* preload = driver.Find("Preload")->GetComponent<Senvara::Projects::AddressableDownloader>();
  ASSERT_NE(preload, nullptr);
  ASSERT_TRUE(RunUntil([&] { return preload->loaded; }));
  EXPECT_FALSE(driver.IsShown("PreloadBar"));
  EXPECT_EQ(driver.Read("PreloadText"), "");
  ASSERT_EQ(preload->typeData.size(), 1u);
  EXPECT_EQ(preload->typeData[0].name, "Logo");
  EXPECT_TRUE(RunUntil([&] { return Sprite("BrandLogo").ends_with("Logo.dfrl"); })) << Sprite("BrandLogo");

  // By "atlas[name]" too; a missing address leaves the picture as it was.
  auto* loader = driver.Find("BrandLogo")->GetComponent<Senvara::Projects::SpriteLoader>();
  for (const auto& c : std::vector<std::pair<std::string, std::string>>{
           {"Night[logo]", "Night/logo.dfrl"}, {"Night[nothing]", "Night/logo.dfrl"}, {"Nowhere", "Night/logo.dfrl"}}) {
    const std::string& address = c.first;
    const std::string& shows = c.second;
    loader->address = address;
    loader->LoadPreload();
    driver.Frames(10);  // a missing address has had its time to change something
    EXPECT_TRUE(RunUntil([&] { return Sprite("BrandLogo").ends_with(shows); })) << address << ": " << Sprite("BrandLogo");
  }
}

}  // namespace
