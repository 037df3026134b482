/*
 * Finds a free place in front of a goal for a disc lying inside it and starts the disc's glide
 * there. RelocateDiscInGoal picks the goal by a box test, then tries that goal's zones in order
 * through TryFindUnobstructedRelocationPoint, which joins a physics overlap query with the places
 * already recorded in the pass. One pass has to serve all discs of a turn end, because a disc that
 * has just been sent off still stands at its old spot in the physics scene.
 */
#include "simulation/rules/goal_relocation.h"

#include <vector>

#include "platform/sim/physics_frame/physics_frame.h"
#include "simulation/rules/entity_position.h"
#include "simulation/rules/smooth_transition.h"
#include "simulation/state/simulation_config.h"

namespace rules {

namespace {

// Tests the centre point alone, borders included: a disc that overlaps the box while its centre
// lies outside counts as outside.
bool InsideGoalBox(const Frame& f, const StadiumPlayer& side, FixedVector2 position) {
  const auto* goal = f.Get<Goal>(side.GoalEntity);
  const auto centre = GetEntityPosition(f, side.GoalEntity);
  if (goal == nullptr || !centre) return false;
  const FixedVector2 d = position - *centre;
  return sim::fmath::Abs(d.X) <= goal->Extents.X && sim::fmath::Abs(d.Y) <= goal->Extents.Y;
}

}  // namespace

bool IsInsideYRange(const GoalRelocationZone& zone, Fixed y) { return IsInsideYRange(zone.YRange, y); }

bool TryFindUnobstructedRelocationPoint(Frame& f, const GoalRelocationZone& zone, const sim::physics::Shape& shape,
                                        FixedVector2& relocationPoint, const RelocationPass* pass) {
  const sim::physics::World* world = sim::PhysicsWorld(f);
  const SimulationConfig* config = GetSimulationConfig(f);
  const sim::physics::QueryFilter filter{config != nullptr ? config->GoalRelocationObstructionLayers : 0U,
                                         sim::physics::kQueryAll};
  const Fixed radius = shape.BoundingRadius();
  return SearchRelocationPoint(zone.Depth, zone.RowOrigins, zone.Direction, [&](FixedVector2 candidate) {
    // Returning true marks the candidate as taken. Without a physics world only the pass can rule
    // a place out.
    if (pass != nullptr && pass->IsTaken(candidate, radius)) return true;
    return world != nullptr && world->Overlap(shape, candidate, filter) > 0;
  }, relocationPoint);
}

bool RelocateDiscInGoal(Frame& f, RelocationPass& pass, EntityRef disc) {
  const Stadium* stadium = Stadium::GetInstance(f);
  const sim::physics::World* world = sim::PhysicsWorld(f);
  const sim::physics::Body* body = world != nullptr ? world->Get(sim::BodyOf(f, disc)) : nullptr;
  const auto position = GetEntityPosition(f, disc);
  if (stadium == nullptr || body == nullptr || !position) return false;
  const sim::physics::Shape shape = sim::physics::Shape::Circle({}, body->Radius);
  const SimulationConfig* config = GetSimulationConfig(f);
  const Fixed duration = config != nullptr ? config->DiscRelocationDuration : Fixed::Half;
  for (const StadiumPlayer& side : stadium->Players) {
    if (!InsideGoalBox(f, side, *position)) continue;
    const auto* goal = f.Get<Goal>(side.GoalEntity);
    for (const GoalRelocationZone& zone : goal->RelocationZones) {
      if (!IsInsideYRange(zone, position->Y)) continue;
      FixedVector2 place;
      if (!TryFindUnobstructedRelocationPoint(f, zone, shape, place, &pass)) continue;
      SmoothTransitions::Start(f, disc, place, duration);
      pass.Take(place, body->Radius);
      return true;
    }
  }
  return false;
}

}  // namespace rules
