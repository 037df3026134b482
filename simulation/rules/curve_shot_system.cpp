/*
 * Bends the ball's path with a sideways force after a curve-shot disc has hit it near a wall.
 * Enabling the system leaves a ball-wall effector waiting; a qualifying disc contact switches it
 * on and stores a signed strength, and each Update then applies the force and fades that strength.
 * A wall contact only clears the direction, which the next step chooses again from the ball's new
 * heading. The contact handler and the update share nothing but the effector, whose state is wiped
 * when the system is disabled.
 */
#include "simulation/rules/curve_shot_system.h"

#include <functional>

#include "platform/sim/assertion.h"
#include "platform/sim/physics_frame/physics_frame.h"
#include "simulation/rules/curve_shot_config.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace curveshot {
namespace {

// Null for another kind of settings. Contacts and forces then do nothing, and validation accepts
// the entity.
const CurveShotConfigBallWall* AsBallWall(const CurveShotConfig& config) {
  return dynamic_cast<const CurveShotConfigBallWall*>(&config);
}

void Clear(CurveShotEffector& e) {
  e.Active = false;
  e.Enabled = false;
  // A zero ForceDirection doubles as the mark for "not chosen yet", so the whole state has to be
  // reset for the next shot to aim afresh and start at tick 0.
  e.State = CurveShotState{};
}

}  // namespace

bool ValidateEntity(const CurveShotConfig& config, Frame& f, const CurveShotFilter& filter) {
  // The ball-wall effect only ever acts on the ball.
  return AsBallWall(config) == nullptr || f.Has<Ball>(filter.Entity);
}

void OnSystemEnabled(const CurveShotConfig& config, Frame&, CurveShotFilter& filter) {
  // A ball-wall effect waits for a qualifying contact; its state was cleared when last disabled.
  const bool waitsForContact = AsBallWall(config) != nullptr;
  // Update needs both flags. A ball-wall effect starts with neither and gets both from
  // OnCollisionEnter; another kind starts Enabled but not Active.
  filter.Effector->Enabled = !waitsForContact;
  filter.Effector->Active = false;
}

void OnSystemDisabled(const CurveShotConfig&, Frame&, CurveShotFilter& filter) { Clear(*filter.Effector); }

bool IsWithinActivationDistance(const CurveShotConfigBallWall& config, Frame& f, EntityRef entity) {
  return rules::TouchesBoarder(f, entity, config.ActivationDistanceToWall);
}

Fixed SignedImpactAngle(FixedVector2 velocity, FixedVector2 normal) {
  // Rounding in the normalized vectors can push the dot product slightly past 1 or -1, where the
  // arc cosine is undefined.
  const Fixed cosine = sim::fmath::Clamp(velocity.Normalized().Dot(normal.Normalized()), -Fixed::One, Fixed::One);
  Fixed angle = sim::fmath::Acos(cosine);
  // The cross product gives the side. Velocity (1, 0) with normal (0, -1) gives -1, hence -90
  // degrees; parallel vectors give 0 and keep the positive angle, 0 or 180.
  if (velocity.X * normal.Y - velocity.Y * normal.X < Fixed::Zero) angle = -angle;
  return angle * Fixed::Rad2Deg;
}

Fixed ForceMultiplierFor(const CurveShotConfigBallWall& config, FixedVector2 velocity, FixedVector2 normal) {
  const Fixed a = SignedImpactAngle(velocity, normal);
  const Fixed sign = a < Fixed::Zero ? -Fixed::One : Fixed::One;
  // Dividing the raw value by 90 maps degrees to the curve's argument: 45 degrees gives 0.5, 90
  // gives 1 and 180 gives 2. The curve sees only the size of the angle; the side returns through
  // sign.
  const Fixed angleFactor = config.AngleFactorCurve.Evaluate(sim::fmath::Abs(Fixed::FromRaw(a.Raw / 90)));
  const Fixed speed = velocity.Magnitude();
  // With the default references 5 and 20, a speed of 12 gives 7/15. The argument is not clamped,
  // so slower discs give a negative one and faster discs one above 1. Loaded keeps the divisor
  // above zero.
  const Fixed speedFactor = config.SpeedFactorCurve.Evaluate((speed - config.SpeedFactorMinRef) /
                                                             (config.SpeedFactorMaxRef - config.SpeedFactorMinRef));
  // Fixed-point products drop low bits, so regrouping these factors can change the raw result.
  return ((angleFactor * sign) * config.ForceBaseMagnitude) * speedFactor;
}

// Computes |m| (1 - 3s² + 2s³) and expects s from 0 to 1. For m = 4 and s = 0.25 that is 4 x
// 0.84375 = 3.375. The two ends skip the polynomial and are exact.
Fixed Fade(Fixed m, Fixed s) {
  const Fixed magnitude = sim::fmath::Abs(m);
  Fixed h = magnitude;
  if (s == Fixed::One) {
    h = Fixed::Zero;
  } else if (s != Fixed::Zero) {
    const Fixed s2 = s * s;
    const Fixed s3 = s2 * s;
    h = magnitude + (s2 * (Fixed::FromInt(-3) * magnitude)) + (s3 * (Fixed::FromInt(2) * magnitude));
  }
  return sim::fmath::Sign(m) * h;
}

void OnCollisionEnter(const CurveShotConfig& config, Frame& f, CurveShotFilter& filter,
                      const sim::physics::ContactReport& info) {
  const CurveShotConfigBallWall* ballWall = AsBallWall(config);
  if (ballWall == nullptr) return;
  // Checked before the kind of contact is looked at, so even a wall contact trips it on an entity
  // without Ball.
  sim::Assert(f.Has<Ball>(filter.Entity), "the ball-wall curve acts on the ball only");
  CurveShotEffector& e = *filter.Effector;
  const sim::physics::World* world = sim::PhysicsWorld(f);
  if (world == nullptr) return;
  if (info.OtherIsStatic()) {
    // A wall turns the force: a new direction is chosen at the next step.
    if (world->GetStatic(info.Static).TagView() == StaticCollisionTags::Wall && e.Active) {
      e.State.ForceDirection = FixedVector2::Zero;
      // Going back to tick 0 restarts the effect curve at TickRateOffset; otherwise the curve time
      // runs on across the bounce. The faded strength is kept either way.
      if (ballWall->ResetTicksOnWallCollision) e.State.TickCount = 0;
    }
    return;
  }
  const EntityRef other = sim::EntityOfPhysicsId(f, info.OtherEntity);
  const Disc* disc = f.Get<Disc>(other);
  // The distance is measured from the ball, not from the disc that struck it.
  if (disc == nullptr || !disc->CurveShotActive || !IsWithinActivationDistance(*ballWall, f, filter.Entity)) return;
  const sim::physics::Body* discBody = world->Get(sim::BodyOf(f, other));
  if (discBody == nullptr) return;
  e.Enabled = true;
  e.Active = true;
  // The strength comes from the disc's velocity, not the ball's. Another qualifying hit replaces
  // only this value; tick count and direction carry on.
  e.State.ForceMultiplier = ForceMultiplierFor(*ballWall, discBody->Velocity, info.Normal);
}

void ApplyEffect(const CurveShotConfig& config, Frame& f, CurveShotFilter& filter) {
  const CurveShotConfigBallWall* ballWall = AsBallWall(config);
  if (ballWall == nullptr) return;
  CurveShotEffector& e = *filter.Effector;
  // Update tests Active before calling; a direct caller must do the same or gets an assertion
  // error.
  sim::Assert(e.Active, "the curve force applies to an active effector only");
  sim::physics::World* world = sim::PhysicsWorld(f);
  const sim::physics::Body* body = world ? world->Get(filter.Body) : nullptr;
  if (body == nullptr) return;
  CurveShotState& s = e.State;
  if (s.ForceDirection == FixedVector2::Zero) {
    const FixedVector2 d = body->Velocity.Normalized();
    // The heading turned a quarter counter-clockwise: (6, 0) gives (0, 1). It then stays fixed
    // while the path bends, until a wall clears it. A negative multiplier pushes to the other
    // side.
    s.ForceDirection = FixedVector2(-d.Y, d.X);
  }
  const Fixed m = s.ForceMultiplier;
  // Tick 5 of 25 gives raw 13107, about 0.2. The product is taken in 64 bits because it would
  // overflow 32 bits from tick 32768 on.
  const Fixed t = ballWall->TickRateOffset +
                  Fixed::FromRaw((static_cast<int64_t>(s.TickCount) * 65536) / ballWall->ReferenceTickCount);
  const Fixed curve = ballWall->EffectCurve.Evaluate(t);
  world->AddForce(filter.Body, FixedVector2((s.ForceDirection.X * m) * curve, (s.ForceDirection.Y * m) * curve));
  // Fade is a blend only between 0 and 1, so a large rate is cut to a full fade in one step. The
  // fraction applies to the strength already faded, so the losses compound from step to step.
  const Fixed step = sim::fmath::Clamp(ballWall->ForceDecreasingRate * f.DeltaTime(), Fixed::Zero, Fixed::One);
  s.ForceMultiplier = Fade(m, step);
  s.TickCount += 1;
}

}  // namespace curveshot

namespace {

// Calls fn for every filtered entity whose settings resolve.
void ForEachResolved(Frame& f, const std::function<void(const CurveShotConfig&, CurveShotFilter&)>& fn) {
  f.Filter<CurveShotEffector>().ForEach([&](EntityRef e, CurveShotEffector* effector) {
    const sim::physics::BodyId body = sim::BodyOf(f, e);
    const CurveShotConfig* config = effector->Config.Resolve(f);
    if (config == nullptr || body.IsNull()) return;
    CurveShotFilter filter{e, effector, body};
    fn(*config, filter);
  });
}

}  // namespace

void CurveShotSystem::OnEnabled(Frame& f) {
  // The match phase must already be DiscLaunch when the system is enabled.
  sim::Assert(rules::GetMatch(f).Phase == MatchPhase::DiscLaunch, "the curve shot runs in DiscLaunch only");
  ForEachResolved(f, [&](const CurveShotConfig& c, CurveShotFilter& filter) { curveshot::OnSystemEnabled(c, f, filter); });
}

void CurveShotSystem::OnDisabled(Frame& f) {
  ForEachResolved(f, [&](const CurveShotConfig& c, CurveShotFilter& filter) { curveshot::OnSystemDisabled(c, f, filter); });
}

void CurveShotSystem::Update(Frame& f, EntityRef e, CurveShotEffector* effector) {
  const auto bound = bound_.Find(f, sim::PhysicsWorld(f), e, effector->Config);
  const CurveShotConfig* config = bound.Config;
  if (config == nullptr || bound.Body.IsNull()) return;
  CurveShotFilter filter{e, effector, bound.Body};
  if (curveshot::ValidateEntity(*config, f, filter) && effector->Enabled && effector->Active)
    curveshot::ApplyEffect(*config, f, filter);
}

void CurveShotSystem::OnCollisionEnter2D(Frame& f, const sim::physics::ContactReport& contact) {
  const EntityRef e = sim::EntityOfPhysicsId(f, contact.Entity);
  CurveShotEffector* effector = f.Get<CurveShotEffector>(e);
  // Only the contact's own Entity is looked up here; a contact that has the effector's owner as
  // the other party is ignored.
  if (effector == nullptr) return;
  const CurveShotConfig* config = effector->Config.Resolve(f);
  const sim::physics::BodyId body = sim::BodyOf(f, e);
  if (config == nullptr || body.IsNull()) return;
  CurveShotFilter filter{e, effector, body};
  curveshot::OnCollisionEnter(*config, f, filter, contact);
}
