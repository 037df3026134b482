/*
 * Answers questions about entities on the pitch and acts on them through the physics world,
 * looking up each entity's body on every call. Queries have a fallback for a missing world, body
 * or component, so callers need not test for them first.
 */
#include "simulation/rules/pitch_queries.h"


#include "platform/log/log.h"
#include "platform/sim/physics_frame/physics_frame.h"
#include "simulation/rules/curve_shot_config.h"
#include "simulation/rules/entity_position.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/smooth_transition.h"

namespace rules {
namespace {

// Null when there is no physics world as well as when the entity has no body, so callers check
// once.
const sim::physics::Body* BodyFor(const Frame& f, EntityRef e) {
  const sim::physics::World* world = sim::PhysicsWorld(f);
  return world ? world->Get(sim::BodyOf(f, e)) : nullptr;
}

}  // namespace

bool IsBotTurn(Frame& f) {
  const BotHelper* bot = f.GetSingleton<BotHelper>();
  return bot != nullptr && bot->IsBotTurn;
}

FixedVector2 PositionOf(const Frame& f, EntityRef e) { return GetEntityPosition(f, e).value_or(FixedVector2::Zero); }

Fixed BoundingRadiusOf(const Frame& f, EntityRef e) {
  const sim::physics::Body* body = BodyFor(f, e);
  return body ? body->Radius : Fixed::Zero;
}

bool IsSleeping(const Frame& f, EntityRef e) {
  const sim::physics::Body* body = BodyFor(f, e);
  // Counting a missing body as asleep keeps it from holding up a wait for everything to come to
  // rest.
  return body == nullptr || body->Sleeping();
}

void ClearVelocity(Frame& f, EntityRef e) {
  sim::physics::World* world = sim::PhysicsWorld(f);
  if (world == nullptr) return;
  const sim::physics::BodyId id = sim::BodyOf(f, e);
  world->SetVelocity(id, FixedVector2::Zero);
  // Spin is separate from linear velocity; without this a stopped piece would go on turning.
  world->SetAngularVelocity(id, Fixed::Zero);
}

void ApplyImpulse(Frame& f, EntityRef e, FixedVector2 impulse) {
  if (sim::physics::World* world = sim::PhysicsWorld(f)) world->AddLinearImpulse(sim::BodyOf(f, e), impulse);
}

bool TouchesBoarder(Frame& f, EntityRef e, Fixed extra) {
  const sim::physics::World* world = sim::PhysicsWorld(f);
  if (world == nullptr) return false;
  const int32_t layer = world->Layers().Find("Boarder");
  // A missing layer gives a negative index, which must not become a bit, so the mask then covers
  // all layers.
  const uint32_t mask = layer < 0 ? UINT32_MAX : sim::physics::LayerBit(layer);
  // Tests static colliders only, so neighbouring moving pieces do not count. Radius 1 with `extra`
  // 0.5 searches a circle of 1.5.
  return world->OverlapCircleStatics(PositionOf(f, e), BoundingRadiusOf(f, e) + extra, mask) > 0;
}

std::optional<Fixed> BallWallActivationDistance(Frame& f) {
  const CurveShotEffector* effector = f.Get<CurveShotEffector>(GetStadium(f).BallEntity);
  if (effector == nullptr) return std::nullopt;
  // The cast yields null both for unresolved settings and for settings of another kind, so one
  // check covers the two.
  const auto* config = dynamic_cast<const CurveShotConfigBallWall*>(effector->Config.Resolve(f));
  if (config == nullptr) return std::nullopt;
  return config->ActivationDistanceToWall;
}

void StartSmoothMove(Frame& f, EntityRef e, FixedVector2 to, Fixed duration) {
  SmoothTransitions::Start(f, e, to, duration);
}

bool AnySmoothTransitionActive(const Frame& f) { return SmoothTransitions::AnyActive(f); }

int32_t EntityCollisionFlag(Frame& f, EntityRef e) {
  // Disc is tested first, so an entity carrying both components counts as a disc.
  if (f.Has<Disc>(e)) return CollisionFlags_Disc;
  if (f.Has<Ball>(e)) return CollisionFlags_Ball;
  dflog::Error("Collision of unknown entity '" + e.ToString() + "'");
  return CollisionFlags_None;
}

}  // namespace rules
