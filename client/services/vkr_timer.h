#pragma once
// The process-wide scheduler of delayed and repeating callbacks on game time.
//
//   VKR_Timer::Handle cooldown;
//   VKR_Timer::In(60, VKR_Timer::Named("EndCooldown", [this] { ... }), &cooldown);
//   if (!cooldown.Active()) ...
//
// Events are pooled. A sweep on the host object "Timers" examines at most 500 events per
// frame, from the end of the list to its start. A handle is bound to one event by id; once
// that event finished, was cancelled or was reused, the handle reads as inactive.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

class VKR_Timer : public engine::Component {
 public:
  using Object = std::any;  // arguments; a std::vector<std::any> counts as an array

  // A callback without arguments, with the name of what it calls ("delegate" when unnamed).
  struct Callback {
    Callback() = default;
    template <class F>
      requires std::is_invocable_v<F&>
    Callback(F f) : fn(std::move(f)), name("delegate") {}  // NOLINT
    Callback(std::string n, std::function<void()> f) : fn(std::move(f)), name(std::move(n)) {}
    std::function<void()> fn;
    std::string name;
  };
  struct ArgCallback {
    ArgCallback() = default;
    template <class F>
      requires std::is_invocable_v<F&, const Object&>
    ArgCallback(F f) : fn(std::move(f)), name("delegate") {}  // NOLINT
    ArgCallback(std::string n, std::function<void(const Object&)> f) : fn(std::move(f)), name(std::move(n)) {}
    std::function<void(const Object&)> fn;
    std::string name;
  };
  static Callback Named(std::string name, std::function<void()> f) { return {std::move(name), std::move(f)}; }
  static ArgCallback NamedArg(std::string name, std::function<void(const Object&)> f) {
    return {std::move(name), std::move(f)};
  }

  class Event {
   public:
    int Id = 0;
    Callback Function;
    ArgCallback ArgFunction;
    Object Arguments;
    int Iterations = 1;
    double Interval = -1;
    double DueTime = 0;
    double StartTime = 0;
    double LifeTime = 0;
    bool Paused = false;
    bool CancelOnLoad = true;
    // Set by a handle's cancel; a due time of 0 is an ordinary time here.
    bool Cancelled = false;

    std::string MethodName() const;
    std::string MethodInfo() const;
    // Takes the event out of both lists.
    void Destroy();
  };

  class Handle {
   public:
    bool Active() const;
    bool Paused() const;
    void SetPaused(bool paused);
    double TimeOfInitiation() const;
    double TimeOfFirstIteration() const;
    double TimeOfNextIteration() const;
    double TimeUntilNextIteration() const;
    double DurationLeft() const;
    double TimeOfLastIteration() const;
    double Interval() const;
    double Duration() const;
    int IterationsLeft() const;
    int IterationsTotal() const { return m_StartIterations; }
    double Delay() const;
    double DurationTotal() const;
    int Id() const { return m_Id; }
    // 0 cancels; another value binds the handle to the scheduled event with that id.
    void SetId(int id);
    std::string MethodName() const;
    std::string MethodInfo() const;
    bool CancelOnLoad() const;
    void SetCancelOnLoad(bool cancel);
    void Execute();
    void Cancel();

   private:
    friend class VKR_Timer;
    std::shared_ptr<Event> Live() const;
    std::weak_ptr<Event> m_Event;
    int m_Id = 0;
    int m_StartIterations = 1;
    double m_FirstDueTime = 0;
  };

  struct Stats {
    int Created = 0, Inactive = 0, Active = 0;
  };

  static constexpr int MaxEventsPerFrame = 500;

  static void In(double delay, Callback callback, Handle* timerHandle = nullptr);
  static void In(double delay, Callback callback, int iterations, Handle* timerHandle = nullptr);
  static void In(double delay, Callback callback, int iterations, double interval, Handle* timerHandle = nullptr);
  static void In(double delay, ArgCallback callback, Object arguments, Handle* timerHandle = nullptr);
  static void In(double delay, ArgCallback callback, Object arguments, int iterations, Handle* timerHandle = nullptr);
  static void In(double delay, ArgCallback callback, Object arguments, int iterations, double interval,
                 Handle* timerHandle = nullptr);
  // A stopwatch: the handle measures from now (an empty callback ten years away).
  static void Start(Handle* timerHandle);

  static void Cancel(Handle* handle);
  static void CancelAll();
  static void CancelAll(std::string_view methodName);
  static void DestroyAll();

  static Stats EditorGetStats();
  static std::string EditorGetMethodInfo(int eventIndex);
  static int EditorGetMethodId(int eventIndex);

  // Forgets every event, the id counter and the host (tests start a new runtime each time).
  static void Reset();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationQuit() override;

 private:
  static void Schedule(double time, Callback func, ArgCallback argFunc, Object args, Handle* timerHandle,
                       int iterations, double interval);
  static void Run(const std::shared_ptr<Event>& event);
  static void Recycle(const std::shared_ptr<Event>& event);
  static void Bind(Handle& handle, int id);

  engine::ListenerId sceneListener_ = 0;
};
