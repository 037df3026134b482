/*
 * Moves control between nested coroutines and turns each co_await on a wait into a record for the
 * main loop. A started routine's entry holds the innermost running coroutine in `current`;
 * awaiting a child moves it down, and the child's end moves it back up.
 */
#include "platform/engine/routine.h"

#include "platform/engine/routine_entry.h"
#include "platform/engine/runtime.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The old coroutine's frame is freed first, with its locals, or it would leak.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  auto& promise = finished.promise();
  if (promise.parent) {
    if (promise.entry) promise.entry->current = Handle::from_address(promise.parent.address());
    // Returning the parent's handle resumes it directly; a top-level routine has none and returns
    // to whoever resumed it.
    return promise.parent;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.parent = parent;
  child.entry = parent.promise().entry;
  if (child.entry) child.entry->current = handle_;
  return handle_;
}

void Routine::await_resume() const {
  // The child only stored its exception; throwing it here lets the parent catch it at the
  // co_await.
  if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void RoutineAwaiter::await_suspend(Routine::Handle h) noexcept {
  RoutineEntry* entry = h.promise().entry;
  if (!entry) return;
  entry->wait = std::move(wait);
  entry->current = h;
  const TimeState& t = Runtime::Get().Time();
  // In frame 7 a wait normally records 7 and may end from frame 8. WaitForEndOfFrame records 6, so
  // it can end in frame 7 itself.
  entry->wait.frame = static_cast<long long>(t.frameCount);
  // The end of the frame still to come is this frame's, unless it is already under way.
  if (entry->wait.kind == RoutineWait::Kind::EndOfFrame && !Runtime::Get().InEndOfFrame()) --entry->wait.frame;
  // Until now `until` held a duration; at game time 12.0 a wait of 0.5 becomes the deadline 12.5.
  if (entry->wait.kind == RoutineWait::Kind::GameSeconds) entry->wait.until += t.time;
  if (entry->wait.kind == RoutineWait::Kind::RealSeconds) entry->wait.until += t.unscaledTime;
}

static RoutineAwaiter Make(RoutineWait::Kind kind) {
  RoutineAwaiter a;
  a.wait.kind = kind;
  return a;
}

RoutineAwaiter NextFrame() { return Make(RoutineWait::Kind::NextFrame); }
RoutineAwaiter WaitForEndOfFrame() { return Make(RoutineWait::Kind::EndOfFrame); }

RoutineAwaiter WaitForSeconds(double seconds) {
  auto a = Make(RoutineWait::Kind::GameSeconds);
  a.wait.until = seconds;
  return a;
}

RoutineAwaiter WaitForSecondsRealtime(double seconds) {
  auto a = Make(RoutineWait::Kind::RealSeconds);
  a.wait.until = seconds;
  return a;
}

RoutineAwaiter WaitUntil(std::function<bool()> condition) {
  auto a = Make(RoutineWait::Kind::Until);
  a.wait.condition = std::move(condition);
  return a;
}

RoutineAwaiter WaitWhile(std::function<bool()> condition) {
  return WaitUntil([c = std::move(condition)] { return !c(); });
}

RoutineAwaiter WaitFor(std::shared_ptr<const AsyncOperation> operation) {
  auto a = Make(RoutineWait::Kind::Operation);
  a.wait.operation = std::move(operation);
  return a;
}

}  // namespace engine
