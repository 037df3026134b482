/*
 * Glides a piece by keeping a component on it with the start point, the target and the starting
 * step. Start adds that component or redirects a running one; OnAdded then saves the body's layer
 * and kinematic flag and changes both. The update system computes each position afresh from the
 * step number, so no rounding error builds up. Time running out and Stop both end in removing the
 * component, and OnRemoved alone sets the final position and restores the body.
 */
#include "simulation/rules/smooth_transition.h"

#include "platform/log/log.h"
#include "platform/sim/physics_frame/physics_frame.h"
#include "simulation/rules/entity_position.h"
#include "simulation/state/simulation_config.h"

namespace rules {

namespace {

// Used when the frame has no simulation settings.
constexpr int32_t kDefaultTransitionLayer = 13;

int32_t TransitionLayer(const Frame& f) {
  const SimulationConfig* config = GetSimulationConfig(f);
  return config != nullptr ? config->SmoothTransitionLayer : kDefaultTransitionLayer;
}

// A bad layer is logged and only the layer change is skipped; the callers still switch the
// kinematic flag.
bool LayerInRange(int32_t layer) {
  if (sim::physics::CollisionLayers::IsValid(layer)) return true;
  dflog::Error("Layer '" + std::to_string(layer) + "' is out of valid range: [0, " +
               std::to_string(sim::physics::kLayerCount) + ")");
  return false;
}

}  // namespace

bool SmoothTransitions::IsActiveOn(const Frame& f, EntityRef entity) { return f.Has<SmoothTransition>(entity); }

int32_t SmoothTransitions::ActiveCount(const Frame& f) { return f.ComponentCount<SmoothTransition>(); }

bool SmoothTransitions::AnyActive(const Frame& f) { return ActiveCount(f) > 0; }

void SmoothTransitions::Start(Frame& f, EntityRef entity, FixedVector2 from, FixedVector2 to, Fixed duration) {
  if (!f.Has<sim::Transform2D>(entity)) {
    dflog::Error("SmoothTransition cannot be applied to entity " + entity.ToString() + " without a transform");
    return;
  }
  // A running move is edited in place. Going through OnAdded again would save the transition layer
  // and the kinematic flag as if they were the piece's own.
  if (SmoothTransition* running = f.Get<SmoothTransition>(entity)) {
    if (duration.Raw <= 0) {
      // Must come before the removal, because OnRemoved reads the target from the component.
      running->To = to;
      f.Remove<SmoothTransition>(entity);  // the removal puts the entity at To
      return;
    }
    // The saved layer and kinematic flag stay those from before the first move.
    running->Duration = duration;
    running->From = from;
    running->To = to;
    running->StartingFrame = f.Number();
    ApplyProgress(*running, f, entity);
    return;
  }
  if (duration.Raw <= 0) {
    SetEntityPosition(f, entity, to);
    return;
  }
  SmoothTransition added;
  added.Duration = duration;
  added.From = from;
  added.To = to;
  f.Add(entity, added);
}

void SmoothTransitions::Start(Frame& f, EntityRef entity, FixedVector2 to, Fixed duration) {
  const auto* transform = f.Get<sim::Transform2D>(entity);
  // The zero point is only a filler: without a transform the other overload refuses the move.
  Start(f, entity, transform != nullptr ? transform->Position : FixedVector2::Zero, to, duration);
}

void SmoothTransitions::Stop(Frame& f, EntityRef entity, bool snapToTarget) {
  SmoothTransition* t = f.Get<SmoothTransition>(entity);
  if (t == nullptr) return;
  // OnRemoved places the piece at To, so moving To to the current position makes it stay where it
  // is.
  if (!snapToTarget) t->To = GetProgress(*t, f);
  f.Remove<SmoothTransition>(entity);
}

Fixed GetElapsedTime(const SmoothTransition& t, const Frame& f) {
  const int32_t rate = f.UpdateRate();
  if (rate == 0) return Fixed::Zero;
  const int64_t ticks = static_cast<int64_t>(f.Number()) - t.StartingFrame;
  // Multiplying before dividing keeps the fraction: 30 ticks at 60 per second give 30 * 65536 / 60
  // = 32768 raw, half a second.
  return Fixed::FromRaw(ticks * Fixed::kOneRaw / rate);
}

FixedVector2 GetProgress(const SmoothTransition& t, const Frame& f) {
  // A zero duration counts as no progress, which avoids dividing by it; the clamp keeps a late
  // step from passing the target.
  const Fixed progress =
      t.Duration.Raw == 0 ? Fixed::Zero : sim::fmath::Clamp01(GetElapsedTime(t, f) / t.Duration);
  return {t.From.X + (t.To.X - t.From.X) * progress, t.From.Y + (t.To.Y - t.From.Y) * progress};
}

void ApplyProgress(const SmoothTransition& t, Frame& f, EntityRef entity) {
  SetEntityPosition(f, entity, GetProgress(t, f));
}

void SmoothTransitionComponentSystem::OnAdded(Frame& f, EntityRef entity, SmoothTransition* t) {
  if (t->Duration.Raw <= 0) {
    dflog::Warning("SmoothTransition added to entity with a duration of " + t->Duration.ToString() +
                   ", consider just setting the transform position instead.");
  }
  const bool hasTransform = f.Has<sim::Transform2D>(entity);
  if (!hasTransform) {
    dflog::Warning("SmoothTransition on entity " + entity.ToString() +
                   " without a transform does nothing and is never removed automatically");
  }
  // Set before ApplyProgress, which measures time from it; the piece therefore begins exactly at
  // From.
  t->StartingFrame = f.Number();
  if (hasTransform) ApplyProgress(*t, f, entity);
  sim::physics::World* world = sim::PhysicsWorld(f);
  const sim::physics::Body* body = world ? world->Get(sim::BodyOf(f, entity)) : nullptr;
  // Without a body there is nothing to save, and the transform alone is moved.
  if (body == nullptr) return;
  const sim::physics::BodyId id = sim::BodyOf(f, entity);
  const int32_t layer = TransitionLayer(f);
  // Saved before SetLayer replaces it, just as the kinematic flag is saved before it is switched
  // on.
  t->OriginalLayer = body->Layer;
  if (LayerInRange(layer)) world->SetLayer(id, layer);
  t->WasKinematic = body->Kinematic();
  world->SetKinematic(id, true);
}

void SmoothTransitionComponentSystem::OnRemoved(Frame& f, EntityRef entity, SmoothTransition* t) {
  SetEntityPosition(f, entity, t->To);
  sim::physics::World* world = sim::PhysicsWorld(f);
  const sim::physics::BodyId id = sim::BodyOf(f, entity);
  if (world == nullptr || world->Get(id) == nullptr) return;
  if (LayerInRange(t->OriginalLayer)) world->SetLayer(id, t->OriginalLayer);
  world->SetKinematic(id, t->WasKinematic);
  // Clears any leftover speed, so a piece that is dynamic again does not drift off its target.
  world->SetVelocity(id, FixedVector2::Zero);
}

void SmoothTransitionUpdateSystem::Update(Frame& f, EntityRef entity, sim::Transform2D*, SmoothTransition* t) {
  // For one second at 60 steps, step 59 gives 64443 raw, below 65536, and still glides; step 60 is
  // equal and ends the move. A duration of zero ends at the first update.
  if (GetElapsedTime(*t, f) < t->Duration) {
    ApplyProgress(*t, f, entity);
  } else {
    f.Remove<SmoothTransition>(entity);
  }
}

}  // namespace rules
