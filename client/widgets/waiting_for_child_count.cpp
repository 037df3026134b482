/*
 * Suspends on a parent that may not exist yet: a null reference just keeps the wait going.
 */
#include "client/widgets/waiting_for_child_count.h"

#include "platform/engine/game_object.h"

engine::Routine WaitingForChildCount::Wait() {
  co_await engine::WaitUntil([this] {
    engine::GameObject* parent = _parent.Get();
    return parent && parent->ChildCount() > 1;
  });
  co_await engine::WaitForSeconds(_delayAfterFound);
}
