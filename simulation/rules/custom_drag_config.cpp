/*
 * Slows bodies by removing a fraction of their linear and angular velocity in each step, in place
 * of the physics body's own drag. DragSettings turns a speed and a time step into that fraction,
 * and the two Drag methods scale a velocity by it. Both ApplyDrag overloads end in Apply, which
 * picks the parts by mode flags and writes to the world. Loaded limits the settings so that the
 * divisions hold.
 */
#include "simulation/rules/custom_drag_config.h"

#include <memory>

#include "platform/sim/assets/asset_loader.h"
#include "platform/sim/physics_frame/physics_frame.h"

using sim::Fixed;
using sim::FixedVector2;
namespace fmath = sim::fmath;

// Speed must be above zero, since it is a divisor; both callers return early otherwise. An empty
// curve counts as 1, which leaves DragMultiplier alone as the rate.
Fixed DragSettings::StepFraction(Fixed speed, Fixed dt) const {
  const Fixed curve = NormalizedDragCurve.Empty() ? Fixed::One : NormalizedDragCurve.Evaluate(speed / SpeedReference);
  // The second term takes a fixed amount off per second and so brings slow bodies to rest. With a
  // drag rate of 1 and a correction of 0.5 it wins below speed 0.5: at 0.25, k is 2, and a step of
  // 0.02 removes 4 percent, or 0.01.
  const Fixed k = fmath::Max(DragMultiplier * curve, MinSpeedCorrection / speed);
  // A fraction of 1 stops the body; more would reverse its motion.
  return fmath::Min(Fixed::One, k * dt);
}

namespace {

// v x (1 - f), as ((1 - f) x v) shifted right by 16.
Fixed Scale(Fixed value, Fixed fraction) { return (Fixed::One - fraction) * value; }

}  // namespace

FixedVector2 CustomDragConfig::DragLinear(FixedVector2 velocity, Fixed dt) const {
  const Fixed speed = velocity.Magnitude();
  if (speed.Raw <= 0) return velocity;
  const Fixed f = LinearSettings.StepFraction(speed, dt);
  // One fraction for both axes keeps the heading, apart from rounding.
  return {Scale(velocity.X, f), Scale(velocity.Y, f)};
}

Fixed CustomDragConfig::DragAngular(Fixed angularVelocity, Fixed dt) const {
  if (angularVelocity.Raw == 0) return angularVelocity;
  // The fraction comes from the absolute speed and is applied to the signed value, so the spin
  // keeps its direction.
  return Scale(angularVelocity, AngularSettings.StepFraction(fmath::Abs(angularVelocity), dt));
}

std::string CustomDragConfig::Loaded() {
  for (DragSettings* s : {&LinearSettings, &AngularSettings}) {
    // Raw 655 is about 0.01 and keeps the division by SpeedReference in StepFraction valid.
    s->SpeedReference = fmath::Max(s->SpeedReference, Fixed::FromRaw(655));
  }
  for (DragSettings* s : {&LinearSettings, &AngularSettings}) {
    // With a correction of zero or more, k cannot fall below zero even where the curve is
    // negative, so drag does not speed a body up.
    s->MinSpeedCorrection = fmath::Max(s->MinSpeedCorrection, Fixed::Zero);
  }
  return {};
}

void CustomDragConfig::OnAdded(sim::Frame& f, sim::EntityRef entity) const {
  sim::physics::World* world = sim::PhysicsWorld(f);
  const sim::physics::BodyId body = sim::BodyOf(f, entity);
  if (!ResetBodyDragOnAdded || world == nullptr || body.IsNull()) return;
  // The body's built-in drag is cleared only for the parts Mode covers, so that the two do not add
  // up; the other part keeps its own.
  if ((Mode & kApplyLinear) != 0) world->SetLinearDrag(body, Fixed::Zero);
  if ((Mode & kApplyAngular) != 0) world->SetAngularDrag(body, Fixed::Zero);
}

void CustomDragConfig::ApplyDrag(sim::Frame& f, sim::EntityRef entity, std::optional<int32_t> modeOverride) const {
  sim::physics::World* world = sim::PhysicsWorld(f);
  if (world == nullptr) return;
  // An override replaces Mode entirely. An override of 0 applies no drag, unlike an absent one.
  Apply(*world, sim::BodyOf(f, entity), f.DeltaTime(), modeOverride.value_or(Mode));
}

void CustomDragConfig::ApplyDrag(sim::physics::World& world, sim::physics::BodyId id, Fixed dt) const {
  Apply(world, id, dt, Mode);
}

void CustomDragConfig::Apply(sim::physics::World& world, sim::physics::BodyId id, Fixed dt, int32_t mode) const {
  const sim::physics::Body* body = world.Get(id);
  // A sleeping body is at rest; touching its velocity would only wake it.
  if (body == nullptr || body->Sleeping()) return;
  if ((mode & kApplyLinear) != 0) {
    const FixedVector2 v = DragLinear(body->Velocity, dt);
    if (!(v == body->Velocity)) world.SetVelocity(id, v);
  }
  if ((mode & kApplyAngular) != 0) {
    // Reads through the same body pointer after SetVelocity, so that call must leave the pointer
    // valid.
    const Fixed w = DragAngular(body->AngularVelocity, dt);
    if (w != body->AngularVelocity) world.SetAngularVelocity(id, w);
  }
}

void RegisterCustomDragConfig(sim::AssetLoader& loader) {
  auto settings = [](const sim::FieldReader& f) {
    DragSettings s;
    s.NormalizedDragCurve = f.Curve("NormalizedDragCurve");
    s.SpeedReference = f.FixedRaw("SpeedReference", s.SpeedReference);
    s.DragMultiplier = f.FixedRaw("DragMultiplier", s.DragMultiplier);
    s.MinSpeedCorrection = f.FixedRaw("MinSpeedCorrection", s.MinSpeedCorrection);
    f.RejectUnknownKeys();
    return s;
  };
  loader.RegisterAsset(std::string(CustomDragConfig::kTypeName), [settings](const sim::FieldReader& f) {
    auto out = std::make_shared<CustomDragConfig>();
    out->Mode = f.Int32("Mode", out->Mode);
    // Any bit besides the two apply flags fails the load; 0 is accepted and means no drag.
    if ((out->Mode & ~(kApplyLinear | kApplyAngular)) != 0) f.Fail("Mode", "unknown flags in " + std::to_string(out->Mode));
    out->ResetBodyDragOnAdded = f.Bool("ResetBodyDragOnAdded", true);
    // An absent object keeps the default settings, and a present one still takes the defaults for
    // the numbers it leaves out.
    if (f.Has("LinearSettings")) out->LinearSettings = settings(f.Object("LinearSettings"));
    if (f.Has("AngularSettings")) out->AngularSettings = settings(f.Object("AngularSettings"));
    return out;
  });
}
