/*
 * Runs callbacks on game time from one sweep per frame. Schedule takes an event from the pool or
 * makes one, gives it a new id, appends it to the active list and binds the caller's handle to it.
 * Update walks that list backwards and passes due or cancelled events to Run, which calls them and
 * then sets the next due time or lets Recycle return them to the pool. Cancel and CancelAll only
 * mark an event; the sweep moves it to the pool later. The lists and the sweep position are
 * process-wide and have no lock, so calls belong on the thread that runs the sweep.
 */
#include "client/services/vkr_timer.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <exception>

#include "platform/engine/log_notification.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// Shared by the static functions, the handles and the host component. An event is in at most one
// of the two lists: Schedule moves it from pool to active, Recycle moves it back.
struct TimerState {
  engine::Ref<engine::GameObject> m_MainObject;
  std::vector<std::shared_ptr<VKR_Timer::Event>> m_Active;
  std::vector<std::shared_ptr<VKR_Timer::Event>> m_Pool;
  // The last id given out. Ids start at 1, so 0 can mark an event or a handle as dead.
  int m_EventCount = 0;
  int m_EventBatch = 0;
  // Index of the next event to examine. It outlives the frame, so a long list is resumed where the
  // last sweep stopped.
  int m_EventIterator = 0;
  bool m_AppQuitting = false;
};

TimerState& S() {
  static TimerState state;
  return state;
}

double Now() { return engine::Time::GameTime(); }

// any_cast matches the exact stored type, so each kind is tried in turn: the double 1.5 gives
// "1.500000", and an unlisted type, such as a nested array, gives the implementation's type name.
std::string ObjectText(const std::any& value) {
  if (!value.has_value()) return "";
  if (auto* s = std::any_cast<std::string>(&value)) return *s;
  if (auto* c = std::any_cast<const char*>(&value)) return *c ? *c : "";
  if (auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
  if (auto* l = std::any_cast<long long>(&value)) return std::to_string(*l);
  if (auto* d = std::any_cast<double>(&value)) return std::to_string(*d);
  if (auto* f = std::any_cast<float>(&value)) return std::to_string(*f);
  if (auto* b = std::any_cast<bool>(&value)) return *b ? "True" : "False";
  return value.type().name();
}

}  // namespace

// ---------------------------------------------------------------- Event

std::string VKR_Timer::Event::MethodName() const {
  if (Function.fn) return Function.name;
  if (ArgFunction.fn) return ArgFunction.name;
  return "";
}

std::string VKR_Timer::Event::MethodInfo() const {
  const std::string name = MethodName();
  if (name.empty()) return "(function = null)";
  std::string args;
  if (auto* list = std::any_cast<std::vector<std::any>>(&Arguments)) {
    for (size_t i = 0; i < list->size(); ++i) args += (i ? ", " : "") + ObjectText((*list)[i]);
  } else {
    args = ObjectText(Arguments);
  }
  return name + "(" + args + ")";
}

void VKR_Timer::Event::Destroy() {
  auto& s = S();
  const auto same = [this](const std::shared_ptr<Event>& e) { return e.get() == this; };
  // Comes before the erasing, which may drop the last owner and free this object; after that only
  // its address is compared.
  Id = 0;
  std::erase_if(s.m_Active, same);
  std::erase_if(s.m_Pool, same);
}

// ---------------------------------------------------------------- Handle

std::shared_ptr<VKR_Timer::Event> VKR_Timer::Handle::Live() const {
  // The weak pointer may still reach an event that was recycled and scheduled again, so the ids
  // must match too: a handle with id 1 rejects the same object once it carries id 2.
  auto e = m_Event.lock();
  if (!e || m_Id == 0 || e->Id == 0 || e->Id != m_Id || e->Cancelled) return nullptr;
  return e;
}

bool VKR_Timer::Handle::Active() const { return Live() != nullptr; }

bool VKR_Timer::Handle::Paused() const {
  auto e = Live();
  return e && e->Paused;
}

void VKR_Timer::Handle::SetPaused(bool paused) {
  if (auto e = Live()) e->Paused = paused;
}

double VKR_Timer::Handle::TimeOfInitiation() const {
  auto e = Live();
  return e ? e->StartTime : 0;
}

// The due time saved at binding. Later runs, pauses and Execute move the event's own DueTime but
// not this one.
double VKR_Timer::Handle::TimeOfFirstIteration() const { return Live() ? m_FirstDueTime : 0; }

double VKR_Timer::Handle::TimeOfNextIteration() const {
  auto e = Live();
  return e ? e->DueTime : 0;
}

double VKR_Timer::Handle::TimeUntilNextIteration() const {
  auto e = Live();
  return e ? e->DueTime - Now() : 0;
}

// Adds one interval for each run after the next: with 1.23456 to wait, 3 runs left and an interval
// of 0.5 the result is 1.23456 + 0.5 * 2 = 2.23456.
double VKR_Timer::Handle::DurationLeft() const {
  auto e = Live();
  return e ? TimeUntilNextIteration() + e->Interval * (e->Iterations - 1) : 0;
}

double VKR_Timer::Handle::TimeOfLastIteration() const { return Live() ? Now() + DurationLeft() : 0; }

double VKR_Timer::Handle::Interval() const {
  auto e = Live();
  return e ? e->Interval : 0;
}

// LifeTime grows by the frame's step when the sweep examines a waiting event, so pauses and frames
// that did not reach the event are left out.
double VKR_Timer::Handle::Duration() const {
  auto e = Live();
  return e ? e->LifeTime : 0;
}

int VKR_Timer::Handle::IterationsLeft() const {
  auto e = Live();
  return e ? e->Iterations : 0;
}

double VKR_Timer::Handle::Delay() const {
  const double delay = m_FirstDueTime - TimeOfInitiation();
  // nearbyint follows the current rounding mode, so that mode is set for one call and then put
  // back. A delay of 1.23456 becomes 1234.56, then 1235, then 1.235.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);  // halves go to the even neighbour
  const double rounded = std::nearbyint(delay * 1000.0) / 1000.0;
  std::fesetround(previous);
  return rounded;
}

double VKR_Timer::Handle::DurationTotal() const {
  return Delay() + Interval() * std::max(0, m_StartIterations - 1);
}

// Cancelling leaves the event in the list, since a callback may do it while Update is indexing
// that list. Binding to another id does not cancel the event held before.
void VKR_Timer::Handle::SetId(int id) {
  if (id == 0) {
    if (auto e = Live()) {
      m_Id = 0;
      e->Cancelled = true;
    }
    return;
  }
  VKR_Timer::Bind(*this, id);
}

std::string VKR_Timer::Handle::MethodName() const {
  auto e = Live();
  return e ? e->MethodName() : "";
}

std::string VKR_Timer::Handle::MethodInfo() const {
  auto e = Live();
  return e ? e->MethodInfo() : "";
}

bool VKR_Timer::Handle::CancelOnLoad() const {
  auto e = Live();
  return e ? e->CancelOnLoad : true;
}

void VKR_Timer::Handle::SetCancelOnLoad(bool cancel) {
  if (auto e = Live()) e->CancelOnLoad = cancel;
}

// Calls nothing itself. The next sweep to reach the event runs it, even when it is paused, because
// Update tests the due time first.
void VKR_Timer::Handle::Execute() {
  if (auto e = Live()) e->DueTime = Now();
}

void VKR_Timer::Handle::Cancel() { VKR_Timer::Cancel(this); }

// ---------------------------------------------------------------- scheduling

void VKR_Timer::In(double delay, Callback callback, Handle* h) { Schedule(delay, std::move(callback), {}, {}, h, 1, -1); }
void VKR_Timer::In(double delay, Callback callback, int iterations, Handle* h) {
  Schedule(delay, std::move(callback), {}, {}, h, iterations, -1);
}
void VKR_Timer::In(double delay, Callback callback, int iterations, double interval, Handle* h) {
  Schedule(delay, std::move(callback), {}, {}, h, iterations, interval);
}
void VKR_Timer::In(double delay, ArgCallback callback, Object arguments, Handle* h) {
  Schedule(delay, {}, std::move(callback), std::move(arguments), h, 1, -1);
}
void VKR_Timer::In(double delay, ArgCallback callback, Object arguments, int iterations, Handle* h) {
  Schedule(delay, {}, std::move(callback), std::move(arguments), h, iterations, -1);
}
void VKR_Timer::In(double delay, ArgCallback callback, Object arguments, int iterations, double interval, Handle* h) {
  Schedule(delay, {}, std::move(callback), std::move(arguments), h, iterations, interval);
}

// The callback does nothing but must exist, as Schedule refuses an event without one. A scene load
// ends the stopwatch unless its handle turned CancelOnLoad off.
void VKR_Timer::Start(Handle* h) {
  Schedule(315360000.0, Named("Start", [] {}), {}, {}, h, 1, -1);
}

void VKR_Timer::Schedule(double time, Callback func, ArgCallback argFunc, Object args, Handle* timerHandle,
                         int iterations, double interval) {
  auto& s = S();
  // Refused before the handle is touched, so a timer it already holds goes on.
  if (!func.fn && !argFunc.fn) {
    dflog::Error("Error: (VKR_Timer) Aborted event because function is null.");
    return;
  }
  if (!s.m_MainObject) {
    engine::Runtime& runtime = engine::Runtime::Get();
    if (s.m_AppQuitting || runtime.IsQuitting()) return;
    engine::GameObject* host = runtime.CreateObject("Timers");
    // Must be set before AddComponent: Awake destroys a component whose owner is not the recorded
    // host.
    s.m_MainObject = host;
    runtime.DontDestroyOnLoad(host);
    host->AddComponent<VKR_Timer>();
  }
  if (time < 0) time = 0;
  // -1 repeats at the delay, so a delay of 2 with 3 runs fires at 2, 4 and 6. Another value of 0
  // or less becomes 0, which makes the event due again whenever the sweep reaches it.
  if (interval == -1) interval = time;
  else if (interval <= 0) interval = 0;

  std::shared_ptr<Event> e;
  if (!s.m_Pool.empty()) {
    e = s.m_Pool.front();
    s.m_Pool.erase(s.m_Pool.begin());
  } else {
    e = std::make_shared<Event>();
  }
  e->Id = ++s.m_EventCount;
  if (func.fn) e->Function = std::move(func);
  else {
    e->ArgFunction = std::move(argFunc);
    e->Arguments = std::move(args);
  }
  const double now = Now();
  e->StartTime = now;
  e->DueTime = now + time;
  e->Interval = interval;
  e->LifeTime = 0;
  // Run counts down only above 0, so 0 repeats without end, and a negative request means the same.
  e->Iterations = iterations < 0 ? 0 : iterations;
  e->Paused = false;
  e->CancelOnLoad = true;
  e->Cancelled = false;
  s.m_Active.push_back(e);

  if (timerHandle) {
    if (timerHandle->Active()) Cancel(timerHandle);
    Bind(*timerHandle, e->Id);
  }
}

void VKR_Timer::Bind(Handle& handle, int id) {
  auto& s = S();
  // Searched from the end, where Schedule has just put the newest event.
  for (auto it = s.m_Active.rbegin(); it != s.m_Active.rend(); ++it)
    if ((*it)->Id == id) {
      handle.m_Event = *it;
      handle.m_Id = id;
      handle.m_StartIterations = (*it)->Iterations;
      handle.m_FirstDueTime = (*it)->DueTime;
      return;
    }
  // An unknown id leaves the handle unbound, while the event it held before stays scheduled.
  handle.m_Event.reset();
  handle.m_Id = 0;
  dflog::Error("Error: (VKR_Timer.Handle) Failed to assign event with Id '" + std::to_string(id) + "'.");
}

// ---------------------------------------------------------------- cancelling

void VKR_Timer::Cancel(Handle* handle) {
  if (handle && handle->Active()) handle->SetId(0);
}

void VKR_Timer::CancelAll() {
  for (auto& e : S().m_Active) e->Id = 0;
}

// Unnamed callbacks share the name "delegate", so that name cancels all of them.
void VKR_Timer::CancelAll(std::string_view methodName) {
  for (auto& e : S().m_Active)
    if (e->MethodName() == methodName) e->Id = 0;
}

void VKR_Timer::DestroyAll() {
  auto& s = S();
  // Cleared ids turn every handle inactive, also one that still holds a dropped event.
  for (auto& e : s.m_Active) e->Id = 0;
  for (auto& e : s.m_Pool) e->Id = 0;
  s.m_Active.clear();
  s.m_Pool.clear();
}

// The old host object is not destroyed, but its Update returns early because it is no longer the
// recorded host.
void VKR_Timer::Reset() {
  DestroyAll();
  auto& s = S();
  s.m_EventCount = 0;
  s.m_EventBatch = 0;
  s.m_EventIterator = 0;
  s.m_AppQuitting = false;
  s.m_MainObject = nullptr;
}

// ---------------------------------------------------------------- diagnostics

VKR_Timer::Stats VKR_Timer::EditorGetStats() {
  auto& s = S();
  Stats st;
  st.Active = static_cast<int>(s.m_Active.size());
  st.Inactive = static_cast<int>(s.m_Pool.size());
  st.Created = st.Active + st.Inactive;
  return st;
}

std::string VKR_Timer::EditorGetMethodInfo(int eventIndex) {
  auto& s = S();
  if (eventIndex < 0 || eventIndex >= static_cast<int>(s.m_Active.size())) return "Argument out of range.";
  return s.m_Active[static_cast<size_t>(eventIndex)]->MethodInfo();
}

int VKR_Timer::EditorGetMethodId(int eventIndex) {
  auto& s = S();
  if (eventIndex < 0 || eventIndex >= static_cast<int>(s.m_Active.size())) return 0;
  return s.m_Active[static_cast<size_t>(eventIndex)]->Id;
}

// ---------------------------------------------------------------- the host and its sweep

void VKR_Timer::Awake() {
  if (S().m_MainObject.Get() != &Owner()) GetRuntime().Destroy(this);
}

void VKR_Timer::OnEnable() {
  sceneListener_ = GetRuntime().sceneLoaded.AddListener([](engine::Scene&, engine::LoadSceneMode) {
    for (auto& e : S().m_Active)
      if (e->CancelOnLoad) e->Id = 0;
  });
}

void VKR_Timer::OnDisable() { GetRuntime().sceneLoaded.RemoveListener(sceneListener_); }

void VKR_Timer::OnApplicationQuit() { S().m_AppQuitting = true; }

void VKR_Timer::Update() {
  if (S().m_MainObject.Get() != &Owner()) return;
  auto& s = S();
  const double now = Now();
  const double step = engine::Time::DeltaTime();
  s.m_EventBatch = 0;
  while (!s.m_Active.empty() && s.m_EventBatch < MaxEventsPerFrame) {
    const int last = static_cast<int>(s.m_Active.size()) - 1;
    // The start of the list was passed, so this frame's sweep ends and the next one begins at the
    // last event. No event is examined twice in a frame, even with an interval of 0.
    if (s.m_EventIterator < 0) {
      s.m_EventIterator = last;
      break;
    }
    if (s.m_EventIterator > last) s.m_EventIterator = last;
    // Holds its own reference, because the callback may destroy this event or schedule another,
    // which can reallocate the list.
    const std::shared_ptr<Event> e = s.m_Active[static_cast<size_t>(s.m_EventIterator)];
    // Dead events go to Run as well, which recycles them without a call. A pause moves the due
    // time along: due at 2 and paused from 1 to 4, an event is due at 5.
    if (now >= e->DueTime || e->Id == 0 || e->Cancelled) Run(e);
    else if (e->Paused) e->DueTime += step;
    else e->LifeTime += step;
    ++s.m_EventBatch;
    // Nothing is skipped when Run has removed this entry, since only entries above it shift down.
    // Events added by callbacks land at the end and wait for the next pass.
    --s.m_EventIterator;
  }
}

// Emptying the callbacks releases what they captured. Schedule sets the fields that are not
// cleared here.
void VKR_Timer::Recycle(const std::shared_ptr<Event>& e) {
  e->Id = 0;
  e->DueTime = 0;
  e->StartTime = 0;
  e->Function = {};
  e->ArgFunction = {};
  e->Arguments.reset();
  e->CancelOnLoad = true;
  e->Cancelled = false;
  auto& s = S();
  auto it = std::find(s.m_Active.begin(), s.m_Active.end(), e);
  // An event destroyed by its own callback is no longer listed and must not enter the pool.
  if (it == s.m_Active.end()) return;
  s.m_Active.erase(it);
  s.m_Pool.push_back(e);
}

void VKR_Timer::Run(const std::shared_ptr<Event>& e) {
  if (e->Id == 0 || e->Cancelled) {
    Recycle(e);
    return;
  }
  if (!e->Function.fn && !e->ArgFunction.fn) {
    dflog::Error("Error: (VKR_Timer.Event " + std::to_string(e->Id) + ") Aborted event because function is null.");
    Recycle(e);
    return;
  }
  // The callback runs from a copy: it may reschedule, cancel or destroy this very event.
  const Callback function = e->Function;
  const ArgCallback argFunction = e->ArgFunction;
  const Object arguments = e->Arguments;
  try {
    if (function.fn) function.fn();
    else argFunction.fn(arguments);
  } catch (const std::exception& ex) {
    // A failing callback counts as a run, so it is not retried every frame.
    engine::ReportException("Exception in timer callback " + function.name + argFunction.name + ": " + ex.what());
  }
  if (e->Id == 0 || e->Cancelled) {  // cancelled from inside its own callback
    Recycle(e);
    return;
  }
  if (e->Iterations > 0) {
    if (--e->Iterations == 0) {
      Recycle(e);
      return;
    }
  }
  // Counted from this run and not from the missed due time: due at 2, run at 2.25 with an interval
  // of 0.5, the event is next due at 2.75.
  e->DueTime = Now() + e->Interval;
}
