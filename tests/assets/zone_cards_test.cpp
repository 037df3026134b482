// The dedicated menu's zone cards take their pictures from the atlas of the current
// asset label, as a signed-in player reaches them from the main menu's Tournaments
// tile, against the real game backend (its seed has two zones) and the build's bundles.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/assets/asset_holder_manager.h"
#include "client/menu_pages/zone_menus.h"
#include "client/services/game_states.h"
#include "platform/engine/assets/asset_system.h"
#include "tests/menus/real_backend.h"

namespace {

using engine::assets::AssetSystem;

class ZoneCards : public RealBackendMenuTest {
 protected:
  void SetUp() override {
    RealBackendMenuTest::SetUp();
    AssetSystem::Install(std::make_unique<AssetSystem>(AssetSystem::Options{"", DF_BUNDLE_DIR, Dir() / "assets", nullptr}));
    SignIn();
    Open("MainMenu");
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }));  // the theme's art is in
    ASSERT_TRUE(driver.Press("Tournaments"));
    // The layout's brand card, then the server's two zones.
    ASSERT_TRUE(RunUntil([&] { return loop.runtime.ActiveScene().Name() == "Tournament" && Cards().size() == 3; }))
        << driver.Screen();
  }
  void TearDown() override {
    AssetSystem::Install(nullptr);
    RealBackendMenuTest::TearDown();
  }
  std::vector<DedicatedMenuCard*> Cards() {
    auto menus = AllOf<DedicatedMenuManager>();
    return menus.empty() ? std::vector<DedicatedMenuCard*>{} : menus.front()->Cards();
  }
  // The card's picture as "Night/Nairobi ChillCard.dfrl".
  static std::string Picture(DedicatedMenuCard* card) {
    const std::string& sprite = card->picture->sprite;
    const auto cut = sprite.rfind('/', sprite.rfind('/') - 1);
    return cut == std::string::npos ? sprite : sprite.substr(cut + 1);
  }
};

TEST_F(ZoneCards, EachZoneAndBrandCardShowsItsPictureFromTheCurrentLabelOrOnceFromTheDefaultZone) {
  struct Case {
    const char* label;
    const char* atlas;  // where the pictures come from
  };
  const std::string defaultZone = Senvara::Asset::DefaultZoneOfSettings();
  for (const Case c : {Case{"Default", "Default"}, Case{"Night", "Night"}, Case{"Savanna", "Savanna"},
                       Case{"Mombasa Beach", defaultZone.c_str()}}) {
    SCOPED_TRACE(c.label);
    LumoraVessaAssetHolderManager::CurrentAssetLabel = c.label;
    // A new entry to the signed-in state builds the cards afresh under the label.
    GameStates::SetCurrent_State_TO(GAME_STATE::TOURNAMENTLOGIN);
    GameStates::SetCurrent_State_TO(GAME_STATE::TOURNAMENTMENU);
    const std::string brand = std::string(c.atlas) + "/SavannaCard.dfrl";
    const std::string nairobi = std::string(c.atlas) + "/Nairobi ChillCard.dfrl";
    const std::string mombasa = std::string(c.atlas) + "/Mombasa BeachCard.dfrl";
    ASSERT_TRUE(RunUntil([&] {
      auto cards = Cards();
      return cards.size() == 3 && Picture(cards[0]) == brand && Picture(cards[1]) == nairobi && Picture(cards[2]) == mombasa;
    })) << (Cards().empty() ? "no cards" : Picture(Cards()[0]));
    EXPECT_EQ(Cards()[0]->holder->brand.brandName, "Savanna");
    DedicatedMenuCard* first = Cards()[1];
    ASSERT_TRUE(first->holder);
    EXPECT_EQ(first->holder->chill_zone.chillzoneName, "Nairobi Chill") << "the card holds the zone it stands for";
    EXPECT_EQ(first->holder->brand.brandName, "Tusker");
  }
}

}  // namespace
