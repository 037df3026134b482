#include "simulation/rules/goal_relocation.h"

#include <gtest/gtest.h>

#include "simulation/rules/entity_position.h"
#include "simulation/rules/stadium_frame_fixture.h"

namespace rules {
namespace {

// Three discs at rest inside side 0's goal, all within the middle band.
class GoalRelocationTest : public ::testing::Test {
 protected:
  GoalRelocationTest() : discs{stadium.Disc(0, 0), stadium.Disc(0, 1), stadium.Disc(1, 0)} {
    const int64_t heights[] = {6554, 13107, -6554};  // 0.1, 0.2, -0.1
    for (size_t i = 0; i < discs.size(); ++i) {
      SetEntityPosition(stadium.f(), discs[i], FixedVector2{Fixed::FromRaw(-629146), Fixed::FromRaw(heights[i])});
    }
  }
  FixedVector2 Position(EntityRef e) { return *GetEntityPosition(stadium.f(), e); }
  FixedVector2 Target(EntityRef e) { return stadium.f().Get<SmoothTransition>(e)->To; }

  testing::StadiumFrame stadium;
  std::array<EntityRef, 3> discs;
  // The middle zone's rows start 8.2 in front of the goal, at heights 0, 1.1 and -1.1.
  const FixedVector2 first = {Fixed::FromRaw(-537395), Fixed::Zero};
  const FixedVector2 second = {Fixed::FromRaw(-537395), Fixed::FromRaw(72090)};
  const FixedVector2 third = {Fixed::FromRaw(-537395), Fixed::FromRaw(-72090)};
};

TEST_F(GoalRelocationTest, DiscsOfOnePassGetTheRowsFirstPlacesInOrderAndNeverShareOne) {
  RelocationPass pass;
  for (const EntityRef disc : discs) EXPECT_TRUE(RelocateDiscInGoal(stadium.f(), pass, disc));
  EXPECT_EQ(Target(discs[0]), first);
  EXPECT_EQ(Target(discs[1]), second);
  EXPECT_EQ(Target(discs[2]), third);

  stadium.Step(30);  // DiscRelocationDuration: 0.5 s
  EXPECT_FALSE(SmoothTransitions::AnyActive(stadium.f()));
  EXPECT_EQ(Position(discs[1]), second);
  EXPECT_FALSE(stadium.BodyOf(discs[1]).Kinematic());
}

// What the pass guards against: the discs start gliding in the same step, so
// the physics scene still sees them in the goal when the next place is chosen.
TEST_F(GoalRelocationTest, WithoutThePassTwoDiscsWouldBeSentToOneSpot) {
  RelocationPass alone;
  RelocationPass another;
  ASSERT_TRUE(RelocateDiscInGoal(stadium.f(), alone, discs[0]));
  ASSERT_TRUE(RelocateDiscInGoal(stadium.f(), another, discs[1]));
  EXPECT_EQ(Target(discs[0]), Target(discs[1]));
}

TEST_F(GoalRelocationTest, APlaceAPieceStandsOnIsPassedOverAndADiscOutsideTheGoalsStays) {
  // The ball on the first place: the search moves on to the next origin of the first row step.
  SetEntityPosition(stadium.f(), stadium.Ball(), first);
  RelocationPass pass;
  ASSERT_TRUE(RelocateDiscInGoal(stadium.f(), pass, discs[0]));
  EXPECT_EQ(Target(discs[0]), second);

  const EntityRef onPitch = stadium.Disc(1, 4);
  const FixedVector2 before = Position(onPitch);
  EXPECT_FALSE(RelocateDiscInGoal(stadium.f(), pass, onPitch));
  EXPECT_FALSE(SmoothTransitions::IsActiveOn(stadium.f(), onPitch));
  EXPECT_EQ(Position(onPitch), before);
}

TEST_F(GoalRelocationTest, AZoneWithEveryPlaceTakenOffersNothing) {
  const Goal* goal = stadium.f().Get<Goal>(Stadium::GetInstance(stadium.f())->Players[0].GoalEntity);
  const GoalRelocationZone& middle = goal->RelocationZones[2];
  RelocationPass full;
  FixedVector2 place;
  const auto shape = sim::physics::Shape::Circle({}, Fixed::Half);
  while (TryFindUnobstructedRelocationPoint(stadium.f(), middle, shape, place, &full)) full.Take(place, Fixed::Half);
  EXPECT_EQ(place, FixedVector2::Zero);
  EXPECT_EQ(full.Taken().size(), 14u) << "three rows of five places, one under the disc standing at (-5.6, 2)";
}

}  // namespace
}  // namespace rules
