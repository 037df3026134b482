/*
 * Loads small JSON texts through a loader that knows the game's types and checks the resulting
 * assets or the error text. Loading covers reading the fields, each asset's own checks and the
 * links between assets, and the cases reach all three. Fixed-point values are written as raw
 * integers and must arrive unchanged in Raw. Each test gets a new fixture, so its catalog starts
 * empty.
 */
#include "simulation/rules/game_assets.h"

#include <gtest/gtest.h>

#include "platform/sim/assets/asset_loader.h"
#include "simulation/rules/curve_shot_config.h"
#include "simulation/rules/formation.h"
#include "simulation/rules/simulation_settings.h"

namespace {

// Takes the asset objects as a comma-separated list without the enclosing brackets and adds the
// envelope the loader expects.
std::string File(const std::string& assets) { return R"({"format": 1, "assets": [)" + assets + "]}"; }

class GameAssetsTest : public ::testing::Test {
 protected:
  // The types must be registered before the first Load call.
  GameAssetsTest() { RegisterGameAssetTypes(loader); }
  sim::AssetLoadResult Load(const std::string& assets) { return loader.LoadText(File(assets), "game.json", catalog); }
  sim::AssetLoader loader;
  sim::AssetCatalog catalog;
};

// The list holds 11, 12 and 13, so index 1 is asset 12, index 3 is just past the end, and group 1
// gives 12 and then 13. An unused group gives an empty result and no error.
TEST_F(GameAssetsTest, AFormationListFindsItsFormationsByIndexAndByGroup) {
  const auto result = Load(R"(
    {"type": "Formation", "guid": 11, "path": "f/a", "Group": 0, "Positions": [[0, 0]]},
    {"type": "Formation", "guid": 12, "path": "f/b", "Group": 1, "Positions": [], "BallPosition": [327680, 0]},
    {"type": "Formation", "guid": 13, "path": "f/c", "Group": 1, "Positions": []},
    {"type": "FormationList", "guid": 10, "path": "f/list", "Values": [11, 12, 13]})");
  ASSERT_TRUE(result.Ok()) << result.Error;
  const auto* list = catalog.Find<FormationList>(10);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetFormation(catalog.Assets, 1), catalog.Find<Formation>(12));
  EXPECT_EQ(list->GetFormation(catalog.Assets, 3), nullptr);
  EXPECT_EQ(list->GetFormation(catalog.Assets, -1), nullptr);
  const auto group = list->GetFormationsByGroup(catalog.Assets, 1);
  ASSERT_EQ(group.size(), 2u);
  // Only asset 12 has a ball position, so this value also proves the order within the group.
  EXPECT_EQ(group[0]->BallPosition.X.Raw, 327680);
  EXPECT_EQ(group[1]->Path, "f/c");
  EXPECT_TRUE(list->GetFormationsByGroup(catalog.Assets, 7).empty());
}

// Each case breaks one rule. Two of them show the kinds of broken link: id 5 exists in the map
// case but is a Formation where a drag config is needed, while 77 names no asset at all. Others
// cover numbers out of range, curve keys out of time order and misspelt layer names.
TEST_F(GameAssetsTest, BadGameDataIsRejectedWithAClearError) {
  const struct {
    std::string assets;
    const char* error;
  } cases[] = {
      {R"({"type": "Formation", "guid": 1, "path": "f", "Positions": [[0,0],[0,0],[0,0],[0,0],[0,0],[0,0]]})",
       "has 6 positions; a side has 5 discs"},
      {R"({"type": "Formation", "guid": 1, "path": "f", "Type": 3, "Positions": []})", "unknown formation type 3"},
      {R"({"type": "FormationList", "guid": 1, "path": "l", "Values": [5]})", "Values[0]: 5 is no Formation"},
      {R"({"type": "CustomDragConfig", "guid": 1, "path": "d", "Mode": 4})", "Mode: unknown flags in 4"},
      {R"({"type": "CustomDragConfig", "guid": 1, "path": "d",
           "LinearSettings": {"NormalizedDragCurve": {"Keys": [[65536, 0, 0, 0], [0, 0, 0, 0]]}}})",
       "Keys[1]: keys must be in rising time order"},
      {R"({"type": "CustomDragConfig", "guid": 1, "path": "d", "LinearSettings": {"DragMultiplier": 3.0}})",
       "LinearSettings.DragMultiplier: expected a raw integer, not a decimal number"},
      {R"({"type": "CurveShotConfigBallWall", "guid": 1, "path": "c", "EffectCurve": {"Keys": [[0, 1]]}})",
       "EffectCurve.Keys[0]: expected [time, value, in tangent, out tangent]"},
      {R"({"type": "SimulationConfig", "guid": 1, "path": "s",
           "Physics": {"Layers": [{"Name": "Disc", "Index": 8}], "CollidingLayers": [["Disc", "Bal"]]}})",
       "Physics.CollidingLayers: unknown layer 'Bal'"},
      {R"({"type": "SimulationConfig", "guid": 1, "path": "s", "GoalRelocationObstructionLayers": ["Disc"]})",
       "GoalRelocationObstructionLayers: unknown layer 'Disc'"},
      {R"({"type": "Formation", "guid": 5, "path": "f", "Positions": []},
          {"type": "Map", "guid": 1, "path": "m", "Entities": [{"Name": "Ball", "Components": [
             {"type": "Ball"}, {"type": "CustomDragEffector", "Config": 5}]}]})",
       "Map 'm': Entities[0] 'Ball' CustomDragEffector: Config 5 is no CustomDragConfig"},
      {R"({"type": "Map", "guid": 1, "path": "m", "Entities": [{"Name": "Ball", "Components": [
             {"type": "CurveShotEffector", "Config": 77}]}]})",
       "CurveShotEffector: Config 77 is no curve-shot settings asset"},
      {R"({"type": "SimulationConfig", "guid": 1, "path": "s", "SmoothTransitionLayer": 32})",
       "SmoothTransitionLayer: layer 32 is outside 0..31"},
  };
  for (const auto& c : cases) {
    const auto result = Load(c.assets);
    // Looks for a part of the message, so the text the loader puts around it may change without
    // breaking the case.
    EXPECT_NE(result.Error.find(c.error), std::string::npos) << "got: " << result.Error << "\nwant: " << c.error;
  }
  // All cases load into the same catalog, so this shows that none of the failed loads left
  // anything behind. Even the valid Formation that comes with the faulty map must not be added.
  EXPECT_TRUE(catalog.Paths.empty());
}

// Layers are named in the text and become bit masks. Disc is layer 8 and Ball layer 9, so Disc's
// mask is 256 + 512 = 768; its own bit is set because the text pairs Disc with itself. Ghost is in
// no pair and collides with nothing.
TEST_F(GameAssetsTest, SimulationSettingsNameTheirLayersAndCollisions) {
  ASSERT_TRUE(Load(R"({"type": "SimulationConfig", "guid": 3, "path": "c", "Entities": {"Capacity": 40},
    "Physics": {"Layers": [{"Name": "Disc", "Index": 8}, {"Name": "Ball", "Index": 9}, {"Name": "Ghost", "Index": 13}],
                "CollidingLayers": [["Disc", "Ball"], ["Disc", "Disc"]]},
    "GoalRelocationObstructionLayers": ["Disc", "Ghost"], "DiscRelocationDuration": 65536})").Ok());
  // The same id is found under two types: the plain config record here and the settings asset with
  // the layer table below.
  const auto* config = catalog.Find<SimulationConfig>(3);
  ASSERT_NE(config, nullptr) << "the frame finds the settings as the game's record";
  const auto& layers = catalog.Find<SimulationSettingsAsset>(3)->Layers;
  EXPECT_EQ(config->EntityCapacity, 40);
  EXPECT_EQ(layers.Find("Ball"), 9);
  EXPECT_EQ(layers.Collides[8], (1u << 8) | (1u << 9));
  EXPECT_EQ(layers.Collides[13], 0u);
  // Bits 8 and 13, for Disc and Ghost: 256 + 8192 = 8448.
  EXPECT_EQ(config->GoalRelocationObstructionLayers, (1u << 8) | (1u << 13));
  EXPECT_EQ(config->DiscRelocationDuration.Raw, 65536);
  // The text gives no such field, so this is the value a load leaves when it is absent.
  EXPECT_EQ(config->SmoothTransitionLayer, 13);
}

// Values out of range are corrected here, not rejected: the load succeeds, 0 ticks become 1 and
// the minimum of -5 becomes 0. The maximum of -9 becomes 65, which keeps it above the minimum.
TEST_F(GameAssetsTest, CurveShotSettingsAreKeptInRangeWhenLoaded) {
  ASSERT_TRUE(Load(R"({"type": "CurveShotConfigBallWall", "guid": 1, "path": "c", "ReferenceTickCount": 0,
                      "SpeedFactorMinRef": -5, "SpeedFactorMaxRef": -9})").Ok());
  const auto* c = catalog.Find<CurveShotConfigBallWall>(1);
  EXPECT_EQ(c->ReferenceTickCount, 1);
  EXPECT_EQ(c->SpeedFactorMinRef.Raw, 0);
  EXPECT_EQ(c->SpeedFactorMaxRef.Raw, 65);
}

}  // namespace
