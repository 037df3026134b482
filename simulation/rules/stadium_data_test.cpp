// The shipped stadium read back and checked for the faults that make a pitch
// play badly: pieces that start inside each other or a wall, relocation places
// a disc cannot stand on, gaps between relocation bands, formations whose discs
// overlap, and goal triggers that fire before the ball is over the line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sim/assets/asset_loader.h"
#include "simulation/rules/component_prototypes.h"
#include "simulation/rules/formation.h"
#include "simulation/rules/game_assets.h"
#include "simulation/rules/simulation_settings.h"
#include "simulation/rules/relocation_search.h"
#include "simulation/rules/stadium_physics.h"

namespace {

using sim::Fixed;
using sim::FixedVector2;
namespace physics = sim::physics;

// Together with kHalfWidth this gives a pitch centred on the origin, x from -9 to 9 and y from -5
// to 5. The numbers are written here, not read from the map, so a map of another size needs them
// changed too.
constexpr Fixed kHalfLength = Fixed::FromInt(9);
constexpr Fixed kHalfWidth = Fixed::FromInt(5);

// DF_CONTENT_DIR names the content root. Without it the path is relative, so the tests must run
// from the directory that holds "content".
std::filesystem::path StadiumDir() {
  const char* dir = std::getenv("DF_CONTENT_DIR");
  return std::filesystem::path(dir != nullptr ? dir : "content") / "stadium";
}

// Each test gets its own catalogue and physics world, filled through the functions of
// stadium_physics.h. An ASSERT that fails in SetUp keeps the test body from running, so the bodies
// use the three pointers without checking them.
class StadiumDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::AssetLoader loader;
    RegisterGameAssetTypes(loader);
    const auto result = loader.LoadDirectory(StadiumDir(), db);
    ASSERT_TRUE(result.Ok()) << result.Error;
    map = db.FindByPath<sim::Map>("stadium/map");
    config = db.FindByPath<SimulationSettingsAsset>("stadium/simulation_config");
    list = db.FindByPath<FormationList>("stadium/formations/list");
    ASSERT_TRUE(map && config && list);
    rules::ConfigureLayers(world.MutableLayers(), config->Layers);
    ASSERT_EQ(rules::AddMapStatics(world, *map, config->Layers), "");
    for (size_t i = 0; i < map->Entities.size(); ++i) {
      // The physics entity number is the index plus one, the same count from 1 that Entity()
      // undoes: Entities[0] becomes entity 1.
      const auto physics = rules::DescribeEntityPhysics(map->Entities[i], config->Layers, static_cast<uint32_t>(i + 1));
      ASSERT_EQ(physics.Error, "");
      // An entity of Kind::None, one with no collider, is passed over; it has nothing to add.
      if (physics.Type == rules::EntityPhysics::Kind::Body) {
        ASSERT_FALSE(world.AddBody(physics.Body).IsNull());
      } else if (physics.Type == rules::EntityPhysics::Kind::Static) {
        ASSERT_GE(world.AddStatic(physics.Static), 0);
      }
    }
  }

  // Returns the first entity's Stadium found in map order. It throws because gtest's ASSERT macros
  // work only in functions that return void; gtest reports the exception as a failure of the
  // running test.
  const proto::Stadium& StadiumPrototype() const {
    for (const auto& e : map->Entities) {
      if (const auto* s = e.Find<proto::Stadium>()) return *s;
    }
    throw std::logic_error("the map has no stadium");
  }
  // Map ids count from 1, so id 3 is Entities[2]. Id 0 turns into a huge index, which at() answers
  // with an exception.
  const sim::EntityPrototype& Entity(sim::MapEntityId id) const { return map->Entities.at(static_cast<size_t>(id - 1)); }
  // The first disc of the first player stands for all ten, so the checks that use this radius hold
  // only while the discs share one size.
  Fixed DiscRadius() const {
    return Entity(StadiumPrototype().Players[0].DiscEntities[0]).Find<sim::PhysicsCollider2DPrototype>()->Shape.Radius;
  }
  Fixed BallRadius() const {
    return Entity(StadiumPrototype().BallEntity).Find<sim::PhysicsCollider2DPrototype>()->Shape.Radius;
  }
  // Counts static colliders under a circle, whatever their layer; the bodies standing on the pitch
  // are not counted. That lets a place be tried even where a piece starts.
  int32_t SolidStaticsAt(FixedVector2 at, Fixed radius) const {
    return world.Overlap(physics::Shape::Circle({}, radius), at, {UINT32_MAX, physics::kQueryStatic});
  }

  // The pointers below refer to assets held by this catalogue, so it must stay alive and loaded as
  // long as they are used.
  sim::AssetCatalog db;
  const sim::Map* map = nullptr;
  const SimulationSettingsAsset* config = nullptr;
  const FormationList* list = nullptr;
  physics::World world;
};

// Eleven is the ball and two sides of five discs. Each id is also followed to its entity and
// checked for the expected component, since an id in range may still name the wrong piece.
TEST_F(StadiumDataTest, TheStadiumNamesElevenPiecesAndEachSidesZoneGoalAndTrigger) {
  const proto::Stadium& stadium = StadiumPrototype();
  int32_t bodies = 0;
  for (int32_t slot = 0; slot < world.BodySlotCount(); ++slot) bodies += world.BodyAt(slot).IsNull() ? 0 : 1;
  EXPECT_EQ(bodies, 11);
  ASSERT_EQ(stadium.Players.size(), 2u);
  EXPECT_NE(Entity(stadium.BallEntity).Find<proto::Ball>(), nullptr);
  for (int side = 0; side < 2; ++side) {
    const auto& player = stadium.Players[static_cast<size_t>(side)];
    ASSERT_EQ(player.DiscEntities.size(), 5u);
    for (auto disc : player.DiscEntities) EXPECT_NE(Entity(disc).Find<proto::Disc>(), nullptr);
    EXPECT_NE(Entity(player.FormationZoneEntity).Find<proto::FormationZone>(), nullptr);
    const auto* goal = Entity(player.GoalEntity).Find<proto::Goal>();
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->RelocationZones.size(), 5u);
    const auto* trigger = Entity(player.GoalTriggerEntity).Find<proto::GoalTrigger>();
    ASSERT_NE(trigger, nullptr);
    // PlayerOwner counts players from 1 and names the scorer: side 0's trigger holds 2, side 1's
    // holds 1.
    EXPECT_EQ(trigger->PlayerOwner, 2 - side) << "a goal in side " << side << "'s net counts for the other side";
  }
}

TEST_F(StadiumDataTest, TheBallIsLighterAndLivelierThanADisc) {
  const auto& ball = Entity(StadiumPrototype().BallEntity);
  const auto& disc = Entity(StadiumPrototype().Players[1].DiscEntities[2]);
  EXPECT_GT(ball.Find<sim::PhysicsCollider2DPrototype>()->Restitution,
            disc.Find<sim::PhysicsCollider2DPrototype>()->Restitution);
  EXPECT_LT(ball.Find<sim::PhysicsBody2DPrototype>()->Mass, disc.Find<sim::PhysicsBody2DPrototype>()->Mass);
}

// Works on the world as SetUp filled it, with nothing removed, so each slot must hold a body.
TEST_F(StadiumDataTest, NoPieceStartsTouchingAnotherPieceOrTheStadium) {
  for (int32_t slot = 0; slot < world.BodySlotCount(); ++slot) {
    const physics::Body* body = world.Get(world.BodyAt(slot));
    ASSERT_NE(body, nullptr);
    const int32_t hits = world.Overlap(physics::Shape::Circle({}, body->Radius), body->Position, {});
    // The query also finds the body it is asked about, so 1 means it stands alone. A neighbour or
    // a wall under it makes 2 or more.
    EXPECT_EQ(hits, 1) << "body of entity " << body->Entity << " overlaps something at " << body->Position.ToString();
  }
}

// The places come from the search function itself rather than from a second calculation here, so a
// change in how rows and depth are walked is checked too. The callback does the checking, and the
// point the search hands back is not used.
TEST_F(StadiumDataTest, EveryRelocationPlaceHoldsADiscOnThePitchClearOfWallsPostsAndNets) {
  const Fixed r = DiscRadius();
  FixedVector2 unused;
  for (const auto& player : StadiumPrototype().Players) {
    const auto* goal = Entity(player.GoalEntity).Find<proto::Goal>();
    for (const auto& zone : goal->RelocationZones) {
      rules::SearchRelocationPoint(zone.Depth, zone.RowOrigins, zone.Direction, [&](FixedVector2 c) {
        EXPECT_EQ(SolidStaticsAt(c, r), 0) << c.ToString();
        // Abs covers both ends of the pitch at once, and taking off the radius keeps the whole
        // disc inside, not just its centre: with a radius of 0.5 the centre may reach x 8.5 and y
        // 4.5.
        EXPECT_LE(sim::fmath::Abs(c.X), kHalfLength - r) << c.ToString();
        EXPECT_LE(sim::fmath::Abs(c.Y), kHalfWidth - r) << c.ToString();
        return true;
      }, unused);
    }
  }
}

TEST_F(StadiumDataTest, EveryHeightOfTheGoalMouthBelongsToExactlyOneRelocationBand) {
  for (const auto& player : StadiumPrototype().Players) {
    const auto* goal = Entity(player.GoalEntity).Find<proto::Goal>();
    // Samples the mouth every 512 raw units from the lower edge, so a gap or overlap thinner than
    // that can fall between two samples.
    for (int64_t y = -goal->Extents.Y.Raw; y <= goal->Extents.Y.Raw; y += 512) {
      int bands = 0;
      for (const auto& zone : goal->RelocationZones) bands += rules::IsInsideYRange(zone.YRange, Fixed::FromRaw(y)) ? 1 : 0;
      // A gap between bands gives 0. Two bands that both claim a shared edge give 2, so an edge
      // must belong to one of them only.
      EXPECT_EQ(bands, 1) << "height raw " << y;
    }
  }
}

TEST_F(StadiumDataTest, FormationsAndKickSetUpsKeepDiscsApartAndOffTheBallSpot) {
  // The kicker's built-in set-up of the penalty and knockout kicks.
  const Formation kick = [] {
    Formation f;
    // Formation positions are relative to the zone. The first disc stands at raw 32768 on both
    // axes; the other four share x 0 and are spread over y from 0 to 65536 in roughly equal steps.
    f.Positions = {FixedVector2::FromRaw(32768, 32768), FixedVector2::FromRaw(0, 0), FixedVector2::FromRaw(0, 21626),
                   FixedVector2::FromRaw(0, 43253), FixedVector2::FromRaw(0, 65536)};
    return f;
  }();
  const Fixed r = DiscRadius();
  const auto& players = StadiumPrototype().Players;
  // Places a formation on the pitch through the zone of the given side, so one formation yields
  // different points for side 0 and side 1.
  auto places = [&](int side, const Formation& formation) {
    const auto* zone = Entity(players[static_cast<size_t>(side)].FormationZoneEntity).Find<proto::FormationZone>();
    std::vector<FixedVector2> out;
    for (FixedVector2 p : formation.Positions) out.push_back(PlaceInZone(zone->Min, zone->Max, p));
    return out;
  };
  // Compares each pair once: 10 pairs for one side's five discs, 45 when both sides are passed
  // together. Distances must be greater than two radii, so discs that exactly touch fail as well.
  auto expectApart = [&](const std::vector<FixedVector2>& discs, const std::string& what) {
    for (size_t i = 0; i < discs.size(); ++i) {
      EXPECT_EQ(SolidStaticsAt(discs[i], r), 0) << what << " disc " << i;
      for (size_t j = i + 1; j < discs.size(); ++j) {
        EXPECT_GT(sim::fmath::Distance(discs[i], discs[j]), r + r) << what << " discs " << i << " and " << j;
      }
    }
  };
  for (int32_t index = 0; index < static_cast<int32_t>(list->Values.size()); ++index) {
    const Formation* formation = list->GetFormation(db.Assets, index);
    ASSERT_NE(formation, nullptr);
    for (int side = 0; side < 2; ++side) expectApart(places(side, *formation), formation->Path);
  }
  const auto penalty = list->GetFormationsByGroup(db.Assets, 1);
  // With an empty group the loop below would check nothing and still pass.
  ASSERT_FALSE(penalty.empty());
  for (const Formation* defence : penalty) {
    // An odd kick puts the ball on the spot, an even one on its mirror image.
    for (int defender = 0; defender < 2; ++defender) {
      // Negating the position flips both x and y. The kicker is always the side that is not
      // defending.
      const FixedVector2 ball = defender == 1 ? defence->BallPosition : -defence->BallPosition;
      std::vector<FixedVector2> all = places(defender, *defence);
      const auto kicker = places(1 - defender, kick);
      // Both sides go into one list so that defenders are also compared with the kicker's discs.
      all.insert(all.end(), kicker.begin(), kicker.end());
      expectApart(all, defence->Path + " against the kick set-up");
      for (FixedVector2 disc : all) EXPECT_GT(sim::fmath::Distance(disc, ball), r + BallRadius()) << defence->Path;
    }
  }
}

TEST_F(StadiumDataTest, AGoalTriggerIsReachedOnlyByABallWhollyOverTheLine) {
  const Fixed ball = BallRadius();
  int triggers = 0;
  for (int32_t i = 0; i < world.StaticCount(); ++i) {
    const physics::StaticCollider& s = world.GetStatic(i);
    if (!s.Trigger()) continue;
    ++triggers;
    // The edge nearer the centre line is the one a ball meets first. Taking absolute values makes
    // one test serve both goals: bounds from -10.5 to -9.7 give 9.7.
    const Fixed nearEdge = sim::fmath::Min(sim::fmath::Abs(s.Bounds.Min.X), sim::fmath::Abs(s.Bounds.Max.X));
    // When the ball has just cleared the line at x 9, its far side is a whole diameter beyond it.
    // With a radius of 0.25 the trigger may therefore start no nearer than 9.5.
    EXPECT_GE(nearEdge, kHalfLength + ball + ball) << s.NameView();
  }
  // Shows that the loop really met a trigger for each goal, as it would pass without any.
  EXPECT_EQ(triggers, 2);
}

// A zone holds at most four row origins inline: a map with more is refused as it loads,
// with the field named, rather than cut short in play.
TEST(StadiumMapTest, AZoneWithMoreRowOriginsThanItHoldsIsRefusedNamingTheField) {
  std::ifstream in(StadiumDir() / "map.json");
  std::stringstream text;
  text << in.rdbuf();
  std::string map = text.str();
  const std::string rows = "\"RowOrigins\": [";
  // Only the first RowOrigins list in the text is changed, and the test depends on the spacing of
  // this key as the file writes it.
  const size_t at = map.find(rows);
  ASSERT_NE(at, std::string::npos);
  map.insert(at + rows.size(), "[1, 1], [2, 2], ");  // 3 rows become 5
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "df_stadium_rows_test";
  // Clears what an interrupted run may have left, so the loader sees the altered map alone.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The stream is a temporary, destroyed at the end of this statement, so the file is written out
  // and closed before the loader opens it.
  std::ofstream(dir / "map.json") << map;
  sim::AssetLoader loader;
  RegisterGameAssetTypes(loader);
  sim::AssetCatalog db;
  const auto result = loader.LoadDirectory(dir, db);
  // Removed before the assertions, because a failing ASSERT leaves the test at once.
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(result.Ok());
  // The map is loaded without the other stadium assets, so a bare failure would prove little; the
  // text has to name the field and the counts.
  EXPECT_NE(result.Error.find("RowOrigins"), std::string::npos) << result.Error;
  EXPECT_NE(result.Error.find("holds 5 rows, at most 4 fit"), std::string::npos) << result.Error;
}

}  // namespace
