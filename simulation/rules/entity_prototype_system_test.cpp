/*
 * Checks how a map's prototypes become entities, components, bodies and log messages. The first
 * test hands a probe system to a stadium frame; the probe copies what it finds during OnInit into
 * a plain struct, and the test body compares that copy. The other tests pass small maps to
 * MaterializeMap, or add a prototype directly, on a frame without a map. They look at the returned
 * references as well as the captured log, because bad data is reported there while the rest of the
 * map is still made.
 */
#include "simulation/rules/entity_prototype_system.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "simulation/rules/component_prototypes.h"
#include "simulation/rules/stadium_frame_fixture.h"

namespace rules {
namespace {

using testing::StadiumFrame;

// What the initialisation system would find when its start-up hook runs.
struct Seen {
  // While this stays false the other fields keep their defaults, since the probe returns at once
  // when there is no stadium.
  bool stadium = false;
  int discs = 0;
  int discsWithZeroFields = 0;
  int bodies = 0;
  int statics = 0;
  // Counts static triggers whose entity carries a GoalTrigger; a trigger without that component
  // adds nothing.
  int triggersOwned = 0;
  bool ballTagged = false;
  bool ballEffectors = false;
  // Starts at One so that the expected Zero can only have come from the ball's body.
  Fixed ballBodyDrag = Fixed::One;
  // By side; -1 differs from both expected owners, so an entry the probe did not reach fails the
  // test.
  int32_t triggerOwners[2] = {-1, -1};
  uint32_t rowsPerZone[2][5] = {};
  FixedVector2 zoneMin[2];
};

// Writes through a pointer to a Seen that the test owns, so that struct must be alive whenever
// OnInit runs.
class InitProbe : public sim::SystemSignalsOnly {
 public:
  explicit InitProbe(Seen* seen) : seen_(seen) {}
  void OnInit(Frame& f) override {
    const Stadium* stadium = Stadium::GetInstance(f);
    seen_->stadium = stadium != nullptr;
    if (stadium == nullptr) return;
    const sim::physics::World* world = sim::PhysicsWorld(f);
    // Slots can be empty, so the number of slots is no count of bodies; only slots with a non-null
    // body add one.
    for (int32_t slot = 0; slot < world->BodySlotCount(); ++slot) seen_->bodies += world->BodyAt(slot).IsNull() ? 0 : 1;
    seen_->statics = world->StaticCount();
    for (int32_t i = 0; i < world->StaticCount(); ++i) {
      const auto& s = world->GetStatic(i);
      // A static collider holds a physics id, which has to be turned back into an entity before
      // its components can be asked for.
      if (s.Trigger() && f.Has<GoalTrigger>(sim::EntityOfPhysicsId(f, s.Entity))) ++seen_->triggersOwned;
    }
    const EntityRef ball = stadium->BallEntity;
    seen_->ballTagged = f.Has<Ball>(ball) && f.Has<sim::Transform2D>(ball);
    // The presence test comes first in each pair, so a missing effector gives false instead of a
    // null access.
    seen_->ballEffectors = f.Get<CustomDragEffector>(ball) && f.Get<CustomDragEffector>(ball)->Config.IsValid() &&
                           f.Get<CurveShotEffector>(ball) && f.Get<CurveShotEffector>(ball)->Config.IsValid();
    // Needs the ball to have a body in the world, as the result is used without a check.
    seen_->ballBodyDrag = world->Get(sim::BodyOf(f, ball))->LinearDrag;
    for (size_t side = 0; side < 2; ++side) {
      const StadiumPlayer& p = stadium->Players[side];
      for (const EntityRef disc : p.DiscEntities) {
        const Disc* d = f.Get<Disc>(disc);
        // A disc counts only with both its component and its body, so a total of 10 proves both
        // for all of them.
        if (d == nullptr || sim::BodyOf(f, disc).IsNull()) continue;
        ++seen_->discs;
        if (d->CollisionPriority == 0 && d->Index == 0 && d->Player == 0 && !d->CurveShotActive) ++seen_->discsWithZeroFields;
      }
      // The raw owner is the player slot plus one: the trigger in side 0's goal holds 2, which is
      // slot 1.
      seen_->triggerOwners[side] = f.Get<GoalTrigger>(p.GoalTriggerEntity)->PlayerOwner.Raw;
      seen_->zoneMin[side] = f.Get<FormationZone>(p.FormationZoneEntity)->Min;
      const Goal* goal = f.Get<Goal>(p.GoalEntity);
      for (size_t z = 0; z < 5; ++z) seen_->rowsPerZone[side][z] = static_cast<uint32_t>(goal->RelocationZones[z].RowOrigins.Count());
    }
  }

 private:
  Seen* seen_;
};

TEST(EntityPrototypeSystemTest, TheMapsEntitiesStandWithTheirComponentsAndBodiesBeforeTheInitHook) {
  Seen seen;
  // The probe has run by the time the constructor returns, so the results can be read straight
  // away. Seen is declared first and therefore outlives the frame that holds the probe.
  StadiumFrame stadium(std::make_unique<InitProbe>(&seen));
  ASSERT_TRUE(seen.stadium);
  EXPECT_EQ(seen.discs, 10);
  EXPECT_EQ(seen.discsWithZeroFields, 10) << "the match initialisation numbers the discs, not the map";
  // Ten discs and the ball.
  EXPECT_EQ(seen.bodies, 11);
  EXPECT_EQ(seen.triggersOwned, 2);
  // The two goal triggers are statics themselves, so more than 2 means that the map's other
  // colliders were added too.
  EXPECT_GT(seen.statics, 2);
  EXPECT_TRUE(seen.ballTagged);
  EXPECT_TRUE(seen.ballEffectors);
  EXPECT_EQ(seen.ballBodyDrag, Fixed::Zero) << "custom drag takes over from the body's own drag";
  EXPECT_EQ(seen.triggerOwners[0], 2) << "a ball in side 0's goal counts for slot 1";
  EXPECT_EQ(seen.triggerOwners[1], 1);
  // The sides' zones begin on opposite halves: side 0 at negative X, side 1 at positive X.
  EXPECT_LT(seen.zoneMin[0].X, Fixed::Zero);
  EXPECT_GT(seen.zoneMin[1].X, Fixed::Zero);
  for (const auto& goal : seen.rowsPerZone) {
    for (uint32_t rows : goal) EXPECT_EQ(rows, 3u);
  }
}

// A hand-made map on top of the stadium's frame, to reach the prototypes' edge cases.
class MaterializeMapTest : public ::testing::Test {
 protected:
  // Adds an entity with a single component and returns that prototype for the test to fill in. The
  // prototype lives on the heap, so the reference stays good when later calls make the entity list
  // grow.
  template <class T>
  static T& AddEntity(sim::Map& map, std::string name) {
    auto& entity = map.Entities.emplace_back();
    entity.Name = std::move(name);
    auto component = std::make_unique<T>();
    // Taken before the move, after which the local pointer is null.
    T& ref = *component;
    entity.Components.push_back(std::move(component));
    return ref;
  }
  // Must stay above the stadium: members are built in this order, and the missing-map error is
  // logged while the frame is being built.
  dflog::Capture log;
  StadiumFrame stadium{nullptr, /*withMap=*/false};
};

// The fixture's own frame is the case under test; nothing is materialized here.
TEST_F(MaterializeMapTest, AMissingMapMakesNothingAndSaysSo) {
  EXPECT_EQ(stadium.f().EntityCount(), 0);
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "No stadium map with id 0"));
}

// The prototype lists no relocation zones, yet the component's fixed set of zones exists and each
// one must read as empty.
TEST_F(MaterializeMapTest, GoalZonesWithoutRowsHoldNoRows) {
  sim::Map map;
  AddEntity<proto::Goal>(map, "Goal").Extents = FixedVector2::FromInt(1, 2);
  const auto made = MaterializeMap(stadium.f(), map);
  const Goal* goal = stadium.f().Get<Goal>(made[0]);
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->Extents, FixedVector2::FromInt(1, 2));
  for (const auto& zone : goal->RelocationZones) EXPECT_TRUE(zone.RowOrigins.Empty());
}

// Map ids count from 1 while the result counts from 0. Here the stadium is id 1, the ball 2, the
// goal 3 and the trigger 4, so id 2 must resolve to made[1] and id 99 to nothing.
TEST_F(MaterializeMapTest, ArraysOfTheWrongLengthAreCutWithAWarningAndUnknownIdsLeaveNoReference) {
  sim::Map map;
  auto& s = AddEntity<proto::Stadium>(map, "Stadium");
  AddEntity<proto::Ball>(map, "Ball");
  s.BallEntity = 2;
  // One entry more than the component's two sides; the surplus is dropped with a warning and the
  // first two are kept.
  s.Players.resize(3);
  s.Players[1].GoalEntity = 99;
  // Only two discs are given, so index 1 resolves to the ball and index 2 must stay without a
  // reference.
  s.Players[1].DiscEntities = {2, 2};
  auto& goal = AddEntity<proto::Goal>(map, "Goal");
  // Shorter than the component's five zones: zones 0 and 1 are copied, and zone 4 is checked below
  // for its default depth of 0.
  goal.RelocationZones.resize(2);
  goal.RelocationZones[1].Depth = 4;
  goal.RelocationZones[1].RowOrigins = {FixedVector2::FromInt(3, 0)};
  // Six rows where four fit: rows 0 to 3 remain, so the last one kept is (3, 1).
  for (int32_t row = 0; row < 6; ++row) goal.RelocationZones[0].RowOrigins.push_back(FixedVector2::FromInt(row, 1));
  AddEntity<proto::GoalTrigger>(map, "Trigger").PlayerOwner = 2;

  const auto made = MaterializeMap(stadium.f(), map);
  const Stadium* st = stadium.f().Get<Stadium>(made[0]);
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->BallEntity, made[1]);
  EXPECT_TRUE(log.Contains(dflog::Level::Warning, "Stadium.Players prototype has 3 entries where 2 are expected"));
  EXPECT_TRUE(st->Players[1].GoalEntity.IsNone());
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "Map entity id 99 names no entity of the map"));
  EXPECT_EQ(st->Players[1].DiscEntities[1], made[1]);
  EXPECT_TRUE(st->Players[1].DiscEntities[2].IsNone());
  const Goal* g = stadium.f().Get<Goal>(made[2]);
  EXPECT_EQ(g->RelocationZones[1].Depth, 4);
  EXPECT_EQ(g->RelocationZones[1].RowOrigins.Count(), 1);
  ASSERT_EQ(g->RelocationZones[0].RowOrigins.Count(), 4);
  EXPECT_EQ(g->RelocationZones[0].RowOrigins[3], FixedVector2::FromInt(3, 1));
  EXPECT_TRUE(log.Contains(dflog::Level::Warning, "RowOrigins prototype has 6 entries where at most 4 fit"));
  EXPECT_EQ(g->RelocationZones[4].Depth, 0);
  EXPECT_EQ(stadium.f().Get<GoalTrigger>(made[3])->PlayerOwner.Raw, 2);
}

// Each case adds a body with a collider the world refuses. The entity and its transform must
// survive, the body must be absent, and the error must name the entity so that the map's author
// can find it.
TEST_F(MaterializeMapTest, PhysicsTheWorldCannotTakeIsReportedByEntityAndLeftOut) {
  const struct {
    const char* layer;
    sim::ShapeDesc::Kind shape;
    const char* error;
  } cases[] = {
      {"Nope", sim::ShapeDesc::Kind::Circle, "Map entity 'Piece': unknown layer 'Nope'"},
      {"Disc", sim::ShapeDesc::Kind::Box, "Map entity 'Piece': a body's collider must be a solid circle"},
  };
  // The frame and the log are shared by both cases; the expected messages differ, so the first
  // case's error cannot satisfy the second.
  for (const auto& c : cases) {
    sim::Map map;
    AddEntity<sim::Transform2DPrototype>(map, "Piece");
    // This reference points into the entity list and holds only because no further entity is added
    // to this map.
    auto& entity = map.Entities.back();
    entity.Components.push_back(std::make_unique<sim::PhysicsBody2DPrototype>());
    auto collider = std::make_unique<sim::PhysicsCollider2DPrototype>();
    collider->Layer = c.layer;
    collider->Shape = {c.shape, Fixed::Half, FixedVector2::FromInt(1, 1)};
    entity.Components.push_back(std::move(collider));
    const auto made = MaterializeMap(stadium.f(), map);
    EXPECT_TRUE(log.Contains(dflog::Level::Error, c.error)) << c.error;
    EXPECT_TRUE(sim::BodyOf(stadium.f(), made[0]).IsNull());
    EXPECT_TRUE(stadium.f().Has<sim::Transform2D>(made[0]));
  }
}

// The return value tells a fresh add (true) from a replacement (false). False alone does not mean
// that nothing was written: the second call stores owner 2, whereas the call on the destroyed
// entity has nowhere to store it.
TEST_F(MaterializeMapTest, AddingAComponentAgainReplacesItAndSaysSo) {
  const EntityRef e = stadium.f().Create();
  proto::GoalTrigger trigger;
  const proto::MapEntities none({});
  trigger.PlayerOwner = 1;
  EXPECT_TRUE(trigger.AddToEntity(stadium.f(), e, none));
  trigger.PlayerOwner = 2;
  EXPECT_FALSE(trigger.AddToEntity(stadium.f(), e, none));
  EXPECT_EQ(stadium.f().Get<GoalTrigger>(e)->PlayerOwner.Raw, 2);
  stadium.f().Destroy(e);
  EXPECT_FALSE(trigger.AddToEntity(stadium.f(), e, none)) << "a destroyed entity takes nothing";
}

}  // namespace
}  // namespace rules
