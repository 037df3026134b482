#pragma once
// Smooth transitions: the one way the rules glide a piece to a spot. While a
// SmoothTransition is on an entity its body is kinematic and on the transition
// layer, and each step its position is interpolated; when the component goes,
// the piece is exactly at the target, at rest, with its layer and kinematic
// flag as they were.

#include "platform/sim/engine_components.h"
#include "platform/sim/signals.h"
#include "platform/sim/system.h"
#include "simulation/state/components.h"

namespace rules {

// The operations the rules call.
struct SmoothTransitions {
  static bool IsActiveOn(const Frame& f, EntityRef entity);
  static int32_t ActiveCount(const Frame& f);
  static bool AnyActive(const Frame& f);
  // Refused (an error is logged) for an entity without a transform. A duration
  // of 0 or less puts the entity at `to` at once.
  static void Start(Frame& f, EntityRef entity, FixedVector2 from, FixedVector2 to, Fixed duration);
  // From where the entity stands now.
  static void Start(Frame& f, EntityRef entity, FixedVector2 to, Fixed duration);
  // Ends a running move; the piece stays where it is unless snapToTarget.
  static void Stop(Frame& f, EntityRef entity, bool snapToTarget = false);
};

// Seconds since the move started: (Number - StartingFrame) / steps per second.
Fixed GetElapsedTime(const SmoothTransition& t, const Frame& f);
// The interpolated position now.
FixedVector2 GetProgress(const SmoothTransition& t, const Frame& f);
void ApplyProgress(const SmoothTransition& t, Frame& f, EntityRef entity);

// Completes a move when its component is added and restores the piece when it is removed.
class SmoothTransitionComponentSystem : public sim::SystemSignalsOnly,
                                        public sim::ISignalOnComponentAdded<SmoothTransition>,
                                        public sim::ISignalOnComponentRemoved<SmoothTransition> {
 public:
  void OnAdded(Frame& f, EntityRef entity, SmoothTransition* component) override;
  void OnRemoved(Frame& f, EntityRef entity, SmoothTransition* component) override;
};

// Each step: the interpolated position, or, once the time is up, the end of the move.
class SmoothTransitionUpdateSystem : public sim::SystemMainThreadFilter<sim::Transform2D, SmoothTransition> {
 public:
  void Update(Frame& f, EntityRef entity, sim::Transform2D* transform, SmoothTransition* transition) override;
};

}  // namespace rules
