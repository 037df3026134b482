/*
 * Forwards a component's requests to the runtime of its owning object, which does the work on
 * routines and on the live state.
 */
#include "platform/engine/component.h"

#include "platform/engine/runtime.h"

namespace engine {

// Holders of the shared token see false from here on.
Component::~Component() { *token_ = false; }

Runtime& Component::GetRuntime() const { return owner_->GetRuntime(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner only the flag is stored.
  if (owner_) owner_->GetRuntime().RefreshLive(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
  return owner_->GetRuntime().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { owner_->GetRuntime().StopRoutine(id); }

void Component::StopAllRoutines() { owner_->GetRuntime().StopRoutinesOf(*this); }

}  // namespace engine
