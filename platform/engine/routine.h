#pragma once
// Stepwise routines: C++20 coroutines that run on the main loop over several frames.
//
//   engine::Routine Blink(Widget& w) {
//     while (true) { w.Flip(); co_await engine::WaitForSeconds(0.5); }
//   }
//   component->StartRoutine(Blink(*this));
//
// A routine belongs to the component that started it and is stopped (its frame is
// destroyed, its locals released) when that component is disabled, its object is
// deactivated or destroyed. A routine may `co_await` another routine to run it to its end.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "platform/engine/async_operation.h"

namespace engine {

struct RoutineEntry;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<> parent;  // the routine awaiting this one, if nested
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle GetHandle() const { return handle_; }

  // Awaiting a routine runs it inside the awaiting one until it ends.
  bool await_ready() const noexcept { return Done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const;

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// What a suspended routine waits for; checked by the main loop.
struct RoutineWait {
  enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until, Operation };
  Kind kind = Kind::None;
  double until = 0;            // game or unscaled time at which it resumes
  long long frame = 0;  // the frame after which the wait may end
  std::function<bool()> condition;
  std::shared_ptr<const AsyncOperation> operation;
};

// Base of the wait awaiters: records the wait in the routine's entry.
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Resume in the next frame, after the components' Update.
RoutineAwaiter NextFrame();
// Resume at the end of this frame, after LateUpdate.
RoutineAwaiter WaitForEndOfFrame();
// Resume once this many seconds of game time (scaled, frozen at time scale 0) have passed.
RoutineAwaiter WaitForSeconds(double seconds);
// The same in unscaled real time.
RoutineAwaiter WaitForSecondsRealtime(double seconds);
RoutineAwaiter WaitUntil(std::function<bool()> condition);
RoutineAwaiter WaitWhile(std::function<bool()> condition);
RoutineAwaiter WaitFor(std::shared_ptr<const AsyncOperation> operation);
inline RoutineAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
  return WaitFor(std::move(operation));
}

// Identifies a started routine for StopRoutine; 0 means "not started".
using RoutineId = unsigned long long;

}  // namespace engine
