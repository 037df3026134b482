/*
 * Drives the object tree frame by frame: it owns the scenes, takes components through waking,
 * enabling, disabling and destruction, steps coroutines and swaps scenes. RefreshLive is where
 * Awake, OnEnable and OnDisable are called; attaching, tree refreshes, closing build scopes and
 * destruction all go through it. Destroy and LoadScene just queue work, which RunFrame carries out
 * after the end-of-frame routines. Hooks can change the tree while it is being walked, so passes
 * over components work on lists of Refs taken beforehand and test each Ref before use. The shared
 * lists and flags have no locks, so calls belong on the main thread.
 */
#include "platform/engine/runtime.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <exception>
#include <set>
#include <stdexcept>

#include "platform/engine/log_notification.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/routine_entry.h"
#include "platform/log/log.h"

namespace engine {
namespace {
// Each runtime remembers the one it displaced and puts it back when destroyed, so nested runtimes
// must be destroyed in reverse order of construction.
Runtime* gCurrent = nullptr;
// Slack for comparing summed doubles: ten steps of 0.1 add up to 0.9999999999999999, which would
// otherwise miss a deadline of 1.0 by a whole frame.
constexpr double kTimeEpsilon = 1e-9;

std::string Describe(const Component& c, const char* hook) {
  return std::string(hook) + " of '" + c.Owner().Name() + "'";
}
}  // namespace

Runtime::Runtime(std::shared_ptr<Clock> clock) : clock_(std::move(clock)) {
  // Read here so that the first frame's step is the time since construction and not the clock's
  // absolute value.
  lastClock_ = clock_->Now();
  // Held outside scenes_, which ActivateScene empties, so objects moved here outlive a load.
  keptScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  // ActiveScene() takes the last element of scenes_, so the list needs a scene before the first
  // load for CreateObject to work.
  scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
  previous_ = gCurrent;
  gCurrent = this;
  MarkMainThread();
}

Runtime::~Runtime() {
  // Set before the teardown so that OnDestroy code asking IsQuitting() gets true.
  quitting_ = true;
  for (auto& scene : scenes_)
    for (GameObject* root : scene->RootObjects()) DestroyImmediate(root);
  for (GameObject* root : keptScene_->RootObjects()) DestroyImmediate(root);
  // Dropped while gCurrent still names this runtime, so destructors of a routine's locals can
  // still reach it through Current().
  routines_.clear();
  gCurrent = previous_;
}

Runtime* Runtime::Current() { return gCurrent; }

Runtime& Runtime::Get() {
  if (!gCurrent) throw std::logic_error("no engine runtime is running");
  return *gCurrent;
}

// ---------------------------------------------------------------- objects

GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
  // The tree takes ownership below, through the parent's children_ or the active scene's roots_;
  // callers get a plain pointer that is good until the object is freed.
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(object));
  } else {
    raw->scene_ = &ActiveScene();
    ActiveScene().roots_.push_back(std::move(object));
  }
  return raw;
}

// Returns the owning pointer inside the parent's or scene's list, so the result is good only until
// that list changes.
std::unique_ptr<GameObject>* Runtime::SlotOf(GameObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  for (auto& slot : list)
    if (slot.get() == &object) return &slot;
  throw std::logic_error("object '" + object.Name() + "' is not in its own tree");
}

void Runtime::Destroy(GameObject* object, double delaySeconds) {
  if (!object || object->destroyed_) return;
  if (delaySeconds > 0) {
    // The flag stays unset, so an immediate Destroy can still overtake this one; the Ref is then
    // empty when the delay ends. A delay of 2 asked at game time 10 falls due at 12, and does not
    // come closer while the time scale is 0.
    delayedDestroys_.emplace_back(time_.time + delaySeconds, Ref<GameObject>(object));
    return;
  }
  // The flag makes a repeated request a no-op. Disabling and OnDestroy wait for FlushDestroys.
  object->destroyed_ = true;
  destroyQueue_.emplace_back(object);
}

void Runtime::Destroy(Component* component) {
  // destroying_ is not set until the flush, so two requests in one frame are both queued; the
  // second finds its Ref empty.
  if (!component || component->destroying_) return;
  componentDestroyQueue_.emplace_back(component);
}

// Works in two passes over the whole tree: every component is disabled first, then those that have
// woken get OnDestroy. An OnDestroy hook therefore finds the rest of its tree disabled but still
// allocated. Nothing is freed here; the caller does that next.
void Runtime::DisableAndNotifyDestroy(GameObject& object) {
  std::vector<Ref<Component>> all;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    o.destroyed_ = true;
    for (auto& slot : o.components_) all.emplace_back(slot.component.get());
    for (auto& child : o.children_) collect(*child);
  };
  collect(object);
  for (auto& ref : all)
    if (Component* c = ref.Get()) {
      c->destroying_ = true;
      RefreshLive(*c);
    }
  for (auto& ref : all)
    if (Component* c = ref.Get(); c && c->awoken_) CallHook(*c, "OnDestroy", &Component::OnDestroy);
}

// components_ holds plain pointers, so the tree's components must leave it before the objects are
// freed. Collecting them in a set first lets one pass over components_ remove them all.
void Runtime::FreeTree(std::unique_ptr<GameObject> object) {
  std::set<const Component*> gone;
  std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
    for (auto& slot : o.components_) gone.insert(slot.component.get());
    for (auto& child : o.children_) collect(*child);
  };
  collect(*object);
  std::erase_if(components_, [&](Component* c) { return gone.count(c) != 0; });
  object.reset();
}

void Runtime::DestroyImmediate(GameObject* object) {
  if (!object || !*object->token_) return;
  Ref<GameObject> ref(object);
  DisableAndNotifyDestroy(*object);
  if (!ref) return;  // freed by its own OnDestroy
  std::unique_ptr<GameObject>* slot = SlotOf(*object);
  // Moving the owner out leaves a null in the list, and that null is what the erase looks for.
  // Both steps come before FreeTree, so destructors run with the object already unlinked.
  auto owned = std::move(*slot);
  auto& list = object->parent_ ? object->parent_->children_ : object->scene_->roots_;
  list.erase(std::find(list.begin(), list.end(), nullptr));
  FreeTree(std::move(owned));
}

void Runtime::DestroyComponentNow(Component& c) {
  c.destroying_ = true;
  RefreshLive(c);
  if (c.awoken_) CallHook(c, "OnDestroy", &Component::OnDestroy);
  // Fetched now because erasing the slot below frees the component, after which c must not be
  // touched.
  GameObject& owner = *c.owner_;
  std::erase(components_, &c);
  std::erase_if(owner.components_, [&](const GameObject::Slot& s) { return s.component.get() == &c; });
  owner.ComponentsChanged();
}

void Runtime::FlushDestroys() {
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (time_.time + kTimeEpsilon >= it->first) {
      // This call has no delay, so it adds to destroyQueue_ and leaves delayedDestroys_, and with
      // it the iterator, alone.
      if (GameObject* o = it->second.Get()) Destroy(o);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Repeats because OnDestroy and OnDisable may destroy more; what they queue without a delay is
  // freed in this same flush.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Taken out of the member first, since hooks run by the loop may append to the queue and would
    // invalidate the iteration. An object already freed along with its parent shows up as an empty
    // Ref.
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects)
      if (GameObject* o = ref.Get()) DestroyImmediate(o);
  }
}

// Each object stores its own scene pointer, so moving a root means updating every descendant.
void Runtime::SetSceneOfTree(GameObject& root, Scene* scene) {
  root.scene_ = scene;
  for (auto& child : root.children_) SetSceneOfTree(*child, scene);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  // Already kept, so a repeated call, or one for another object in the same tree, changes nothing.
  if (root->scene_ == keptScene_.get()) return;
  std::unique_ptr<GameObject>* slot = SlotOf(*root);
  auto owned = std::move(*slot);
  auto& list = root->scene_->roots_;
  list.erase(std::find(list.begin(), list.end(), nullptr));
  SetSceneOfTree(*root, keptScene_.get());
  keptScene_->roots_.push_back(std::move(owned));
}

// Scopes nest by count. A scene builder that calls Instantiate takes the depth to 2; closing the
// inner scope brings it to 1 and wakes nothing, and the builder's own close wakes everything
// together.
Runtime::BuildScope::BuildScope(Runtime& runtime) : runtime_(runtime) { ++runtime_.buildDepth_; }

Runtime::BuildScope::~BuildScope() {
  if (--runtime_.buildDepth_ == 0) runtime_.WakeWaiting();
}

void Runtime::WakeWaiting() {
  // In creation order, as they would have woken without the scope.
  auto waiting = std::move(pendingWake_);
  // The depth is already 0 here, so components attached by an Awake below wake at once and do not
  // join this list.
  pendingWake_.clear();
  std::sort(waiting.begin(), waiting.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return (a ? a->order_ : 0) < (b ? b->order_ : 0);
  });
  // A component can be queued twice, for instance when its object is switched off and on inside
  // the scope; the awoken_ test skips the second entry. RefreshLive checks again that the object
  // is active.
  for (auto& ref : waiting)
    if (Component* c = ref.Get(); c && !c->awoken_) RefreshLive(*c);
}

// Copies depth first and records every original and its copy in the map. References are left as
// they are here, because one may point to a part of the tree that has not been copied yet.
void Runtime::CloneInto(const GameObject& from, GameObject& to, CloneMap& map, std::vector<Component*>& copies) {
  map.Add(&from, &to);
  to.activeSelf_ = from.activeSelf_;
  for (const auto& slot : from.components_) {
    if (!slot.cloner) {
      dflog::Warning("Instantiate: a component of '" + from.Name() + "' cannot be copied and is left out");
      continue;
    }
    Component* copy = to.Attach(slot.cloner(*slot.component), slot.cloner);
    map.Add(slot.component.get(), copy);
    copies.push_back(copy);
  }
  for (const auto& child : from.children_) CloneInto(*child, *CreateObject(child->Name(), &to), map, copies);
}

GameObject* Runtime::Instantiate(const GameObject& original, GameObject* parent) {
  // Keeps the copies asleep until their references are remapped, so Awake sees pointers into the
  // copy. If the caller has a scope open too, the returned object has not woken yet.
  BuildScope scope(*this);
  GameObject* copy = CreateObject(original.Name() + "(Clone)", parent);
  CloneMap map;
  std::vector<Component*> copies;
  CloneInto(original, *copy, map, copies);
  for (Component* c : copies) c->RemapReferences(map);
  return copy;
}

// ---------------------------------------------------------------- lifecycle

void Runtime::CallHook(Component& c, const char* hook, void (Component::*fn)()) {
  // A std::exception is reported and stops here, so one failing component does not keep the others
  // from their hooks.
  try {
    (c.*fn)();
  } catch (const std::exception& e) {
    ReportException(std::string("Exception in ") + Describe(c, hook) + ": " + e.what(), Describe(c, hook));
  }
}

void Runtime::OnComponentAttached(Component& c) {
  // Numbers rise and the list is appended to, which keeps components_ in creation order.
  // RefreshLive comes last because it may run Awake and OnEnable before this returns.
  c.order_ = nextOrder_++;
  components_.push_back(&c);
  RefreshLive(c);
}

// Brings a component in line with its flags and its object's state, calling hooks only on a
// change, so repeated calls are harmless. Awake depends on the object being active and not on
// enabled_: a disabled component on an active object wakes but gets no OnEnable.
void Runtime::RefreshLive(Component& c) {
  const bool objectActive = c.owner_->ActiveInHierarchy();
  if (!c.awoken_) {
    if (!objectActive || c.destroying_) return;
    if (buildDepth_ > 0) {
      pendingWake_.emplace_back(&c);
      return;
    }
    // Set before the hook so that a nested refresh, such as one caused by Awake toggling its
    // object, does not run Awake again.
    c.awoken_ = true;
    Ref<Component> ref(&c);
    CallHook(c, "Awake", &Component::Awake);
    if (!ref) return;
  }
  // The active state is read afresh because Awake may have changed it.
  const bool shouldLive = c.enabled_ && !c.destroying_ && c.owner_->ActiveInHierarchy();
  if (shouldLive && !c.live_) {
    // Set before OnEnable because StartRoutine refuses components that are not live, and OnEnable
    // may start routines.
    c.live_ = true;
    CallHook(c, "OnEnable", &Component::OnEnable);
  } else if (!shouldLive && c.live_) {
    // Cleared before OnDisable, so a routine started from that hook is refused and cannot outlive
    // the stop below.
    c.live_ = false;
    StopRoutinesOf(c);
    CallHook(c, "OnDisable", &Component::OnDisable);
  }
}

void Runtime::RefreshTree(GameObject& root) {
  std::vector<Ref<Component>> all;
  std::function<void(GameObject&)> collect = [&](GameObject& o) {
    for (auto& slot : o.components_) all.emplace_back(slot.component.get());
    for (auto& child : o.children_) collect(*child);
  };
  collect(root);
  for (auto& ref : all)
    if (Component* c = ref.Get()) RefreshLive(*c);
}

// Refs instead of plain pointers let a pass outlive its components: one freed midway reads as
// null, and one attached midway is not visited.
std::vector<Ref<Component>> Runtime::Snapshot() const {
  std::vector<Ref<Component>> out;
  out.reserve(components_.size());
  for (Component* c : components_) out.emplace_back(c);
  return out;
}

void Runtime::Broadcast(const std::function<void(Component&)>& call) {
  for (auto& ref : Snapshot()) {
    Component* c = ref.Get();
    // Tested at its turn, so a component disabled by an earlier call in the same broadcast is
    // skipped.
    if (!c || !c->live_) continue;
    try {
      call(*c);
    } catch (const std::exception& e) {
      ReportException(std::string("Exception in '") + c->Owner().Name() + "': " + e.what());
    }
  }
}

// ---------------------------------------------------------------- loop

void Runtime::RunFrame() {
  const double now = clock_->Now();
  // A clock that steps backwards counts as no time passed.
  const double raw = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  time_.frameCount++;
  time_.unscaledDeltaTime = raw;
  time_.unscaledTime += raw;
  // The cap applies before the scale: a 2 second stall with a cap of 1/3 and a scale of 2 gives a
  // step of about 0.67, while unscaled time still moves by 2.
  time_.deltaTime = std::min(raw, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;

  // Callbacks and polling come before the snapshot, so components they create take part in this
  // frame.
  MainQueue().Drain();
  InvokeHook(onPoll, "onPoll");

  // One snapshot serves every hook from Start to LateUpdate. A component attached during those
  // hooks waits for the next frame, where it gets Start before its first Update.
  auto frame = Snapshot();
  for (auto& ref : frame)
    if (Component* c = ref.Get(); c && c->live_ && !c->started_) {
      c->started_ = true;
      CallHook(*c, "Start", &Component::Start);
    }

  if (time_.fixedDeltaTime > 0) {
    const double frameDelta = time_.deltaTime;
    // Steps until fixed time has caught up with game time and carries the rest over. With a step
    // of 0.02, a first frame of 0.05 runs two steps and leaves 0.01; a second one runs three. The
    // cap on deltaTime also bounds this loop: at most 17 steps a frame with the default values.
    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + kTimeEpsilon) {
      time_.fixedTime += time_.fixedDeltaTime;
      // FixedUpdate code reads the fixed step as its delta time; the frame's own step is put back
      // after the loop for Update and the tweens.
      time_.deltaTime = time_.fixedDeltaTime;
      for (auto& ref : frame)
        if (Component* c = ref.Get(); c && c->live_ && c->started_)
          CallHook(*c, "FixedUpdate", &Component::FixedUpdate);
    }
    time_.deltaTime = frameDelta;
  }

  for (auto& ref : frame)
    if (Component* c = ref.Get(); c && c->live_ && c->started_) CallHook(*c, "Update", &Component::Update);
  ResumeRoutines(false);
  AdvanceTweens();
  for (auto& ref : frame)
    if (Component* c = ref.Get(); c && c->live_ && c->started_)
      CallHook(*c, "LateUpdate", &Component::LateUpdate);

  InvokeHook(onRender, "onRender");
  inEndOfFrame_ = true;
  ResumeRoutines(true);
  inEndOfFrame_ = false;

  FlushDestroys();
  // Objects destroyed during the frame are gone before a load replaces the scenes. The second
  // flush handles what the new scene's Awake hooks or the sceneLoaded handlers destroy.
  AdvanceLoads();
  FlushDestroys();
}

void Runtime::AdvanceTweens() {
  try {
    tweens_.Update(time_.deltaTime, time_.unscaledDeltaTime);
  } catch (const std::exception& e) {
    ReportException(std::string("Exception in a tween: ") + e.what());
  }
}

void Runtime::InvokeHook(const Event<>& hook, const char* name) {
  try {
    hook.Invoke();
  } catch (const std::exception& e) {
    ReportException(std::string("Exception in ") + name + ": " + e.what());
  }
}

void Runtime::Run(const std::function<bool()>& keepRunning) {
  using Steady = std::chrono::steady_clock;
  while (!quitting_ && (!keepRunning || keepRunning())) {
    const auto start = Steady::now();
    RunFrame();
    // The deadline counts from the start of the frame, so the work is part of the budget: at 60
    // frames per second, 5 ms of work leaves about 11.7 ms of sleep, and a frame that overruns
    // does not sleep.
    if (targetFrameRate_ > 0)
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Steady::duration>(
                                                std::chrono::duration<double>(1.0 / targetFrameRate_)));
  }
}

void Runtime::Quit() {
  if (quitting_) return;
  Broadcast([](Component& c) { c.OnApplicationQuit(); });
  quitting_ = true;
}

void Runtime::SetApplicationPaused(bool paused) {
  Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Runtime::SetApplicationFocus(bool focused) {
  Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Runtime::SetTimeScale(double scale) {
  // Zero is allowed: it freezes game time, and with it fixed steps, while unscaled time runs on.
  if (scale < 0) throw std::invalid_argument("time scale must not be negative");
  time_.timeScale = scale;
}

void Runtime::SetFixedDeltaTime(double seconds) {
  if (seconds <= 0) throw std::invalid_argument("fixed step must be positive");
  time_.fixedDeltaTime = seconds;
}

// ---------------------------------------------------------------- routines

RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
  // Ids start at 1, so 0 can tell the caller that nothing was started.
  if (!routine.Valid()) return 0;
  if (!owner.live_) {
    dflog::Error("Coroutine couldn't be started because the game object '" + owner.Owner().Name() +
                 "' is inactive or its component is disabled!");
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = ++nextRoutineId_;
  entry->owner = Ref<Component>(&owner);
  entry->current = routine.GetHandle();
  // The promise keeps a plain pointer to the entry, which is why entries live on the heap: their
  // addresses hold when routines_ grows.
  entry->current.promise().entry = entry.get();
  entry->top = std::move(routine);
  RoutineEntry& ref = *entry;
  const RoutineId id = entry->id;
  routines_.push_back(std::move(entry));
  // While the count is above zero, DropFinishedRoutines returns at once, so code run by Step
  // cannot free this entry. The routine runs to its first wait before StartRoutine returns, and
  // the id may belong to one that has already finished.
  ++iterating_;
  Step(ref);
  --iterating_;
  DropFinishedRoutines();
  return id;
}

void Runtime::Step(RoutineEntry& entry) {
  // Marks the coroutine as being on the call stack: a nested pass must not resume it again, and a
  // routine that stops itself is not freed until it has suspended.
  entry.running = true;
  entry.wait = {};
  entry.current.resume();
  entry.running = false;
  if (entry.top.Done()) {
    if (auto error = entry.top.GetHandle().promise().error) {
      // The routine may have destroyed its own owner, so the name needs a fallback.
      const std::string where = entry.owner ? entry.owner->Owner().Name() : std::string("?");
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        ReportException("Exception in a routine of '" + where + "': " + e.what());
      } catch (...) {
        ReportException("Exception in a routine of '" + where + "'");
      }
    }
    entry.stopped = true;
  }
}

bool Runtime::WaitOver(const RoutineWait& wait, bool endOfFrame) const {
  const auto frame = static_cast<long long>(time_.frameCount);
  using Kind = RoutineWait::Kind;
  // End-of-frame waits end only in the end-of-frame pass, and the other kinds only in the earlier
  // one. wait.frame is the last frame in which the wait still holds: with 7, the routine resumes
  // in frame 8 at the earliest.
  if (wait.kind == Kind::EndOfFrame) return endOfFrame && frame > wait.frame;
  if (endOfFrame || frame <= wait.frame) return false;
  switch (wait.kind) {
    case Kind::GameSeconds: return time_.time + kTimeEpsilon >= wait.until;
    case Kind::RealSeconds: return time_.unscaledTime + kTimeEpsilon >= wait.until;
    // A missing condition or operation counts as over, so the routine does not wait forever.
    case Kind::Until: return !wait.condition || wait.condition();
    case Kind::Operation: return !wait.operation || wait.operation->IsDone();
    default: return true;
  }
}

void Runtime::ResumeRoutines(bool endOfFrame) {
  ++iterating_;
  // Fixed up front: routines started during the pass are appended and have already run to their
  // first wait. The raised iterating_ keeps entries from being removed, so indexes stay valid even
  // if the vector reallocates.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& entry = *routines_[i];
    if (entry.stopped || entry.running) continue;
    if (!entry.owner || !entry.owner->live_) {
      entry.stopped = true;
      continue;
    }
    bool over = false;
    try {
      over = WaitOver(entry.wait, endOfFrame);
    } catch (const std::exception& e) {
      ReportException("Exception in a routine's wait condition of '" + entry.owner->Owner().Name() + "': " + e.what());
      // A condition that throws ends its routine, so it is not tried and reported again each
      // frame.
      entry.stopped = true;
    }
    if (over) Step(entry);
  }
  --iterating_;
  DropFinishedRoutines();
}

void Runtime::DropFinishedRoutines() {
  if (iterating_ > 0) return;
  // Frames are destroyed outside the erase: a routine's locals may stop other routines.
  std::vector<std::unique_ptr<RoutineEntry>> dropped;
  for (auto& e : routines_)
    if (e->stopped && !e->running) dropped.push_back(std::move(e));
  std::erase(routines_, nullptr);
  // Raised so that destructors which stop other routines only mark them and do not re-enter the
  // removal. The check below then runs another round for those.
  ++iterating_;
  dropped.clear();
  --iterating_;
  if (std::any_of(routines_.begin(), routines_.end(), [](auto& e) { return e->stopped && !e->running; }))
    DropFinishedRoutines();
}

void Runtime::StopRoutine(RoutineId id) {
  // Marking is enough inside a pass; outside one the routine is freed before this returns. Id 0
  // matches nothing.
  for (auto& e : routines_)
    if (e->id == id) e->stopped = true;
  DropFinishedRoutines();
}

void Runtime::StopRoutinesOf(const Component& owner) {
  // Also sweeps up routines whose owner has been freed.
  for (auto& e : routines_)
    if (e->owner.Get() == &owner || !e->owner) e->stopped = true;
  DropFinishedRoutines();
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
  // Registering an index again replaces its entry. Map elements keep their addresses, so pending
  // loads may point to them while other scenes are added.
  sceneByIndex_[buildIndex] = SceneEntry{std::move(name), buildIndex, std::move(builder)};
}

const Runtime::SceneEntry* Runtime::FindScene(int buildIndex) const {
  auto it = sceneByIndex_.find(buildIndex);
  if (it == sceneByIndex_.end()) {
    dflog::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded because it is not registered");
    return nullptr;
  }
  return &it->second;
}

const Runtime::SceneEntry* Runtime::FindScene(std::string_view name) const {
  // Walks in build index order, so of two scenes with the same name the lower index wins.
  for (auto& [index, entry] : sceneByIndex_)
    if (entry.name == name) return &entry;
  dflog::Error("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered");
  return nullptr;
}

std::shared_ptr<SceneLoadOperation> Runtime::QueueLoad(const SceneEntry* scene, bool async) {
  if (!scene) return nullptr;
  auto op = std::make_shared<SceneLoadOperation>();
  loads_.push_back({scene, op, async ? time_.frameCount : 0});
  if (!async) loads_.back().requestedFrame = ~0ull;  // marks a load that activates this frame
  return op;
}

bool Runtime::LoadScene(int buildIndex) { return QueueLoad(FindScene(buildIndex), false) != nullptr; }
bool Runtime::LoadScene(std::string_view name) { return QueueLoad(FindScene(name), false) != nullptr; }
std::shared_ptr<SceneLoadOperation> Runtime::LoadSceneAsync(int buildIndex) {
  return QueueLoad(FindScene(buildIndex), true);
}
std::shared_ptr<SceneLoadOperation> Runtime::LoadSceneAsync(std::string_view name) {
  return QueueLoad(FindScene(name), true);
}

void Runtime::AdvanceLoads() {
  // Loads take effect one after another, in the order asked; an async load that is
  // not allowed to activate holds back the ones behind it.
  while (!loads_.empty()) {
    PendingLoad& load = loads_.front();
    const bool sync = load.requestedFrame == ~0ull;
    if (!sync) {
      // An async load spends its first turn at the head of the queue reaching 0.9 and can activate
      // a frame later: asked for in frame 5 with nothing ahead, it activates at the end of frame 6
      // at the earliest.
      if (load.operation->Progress() < 0.9f) {
        load.operation->SetProgress(0.9f);
        return;
      }
      if (!load.operation->allowSceneActivation) return;
    }
    // Taken off the queue before activation because hooks and builders may request loads, which
    // can reallocate loads_ and leave the reference dangling. A synchronous load requested there
    // is handled by this same loop.
    PendingLoad taken = std::move(load);
    loads_.erase(loads_.begin());
    ActivateScene(*taken.scene);
    taken.operation->Complete();
  }
}

void Runtime::ActivateScene(const SceneEntry& entry) {
  std::vector<GameObject*> roots;
  for (auto& scene : scenes_)
    for (GameObject* root : scene->RootObjects()) roots.push_back(root);
  std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
  // All roots are disabled and notified before the first is freed, so an OnDestroy hook can still
  // reach objects under other roots.
  for (auto& r : refs)
    if (GameObject* o = r.Get()) DisableAndNotifyDestroy(*o);
  for (auto& scene : scenes_) {
    for (auto& root : scene->roots_)
      if (root) FreeTree(std::move(root));
    scene->roots_.clear();
  }
  scenes_.clear();
  // The new scene must be in place before the builder runs, as CreateObject adds to the active
  // scene.
  scenes_.push_back(std::make_unique<Scene>(entry.name, entry.buildIndex));
  Scene& scene = *scenes_.back();
  {
    // The inner block closes the scope before sceneLoaded is raised, so handlers meet objects that
    // have woken.
    BuildScope scope(*this);
    if (entry.builder) entry.builder(*this, scene);
  }
  sceneLoaded.Invoke(scene, LoadSceneMode::Single);
}

std::vector<Scene*> Runtime::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  // Placed last, so searches reach the kept scene after the regular ones, and an object there
  // loses to one of the same name in the active scene.
  out.push_back(keptScene_.get());
  return out;
}

GameObject* Runtime::FindObject(std::string_view name) const {
  GameObject* found = nullptr;
  for (Scene* scene : LoadedScenes())
    for (GameObject* root : scene->RootObjects()) {
      root->VisitDepthFirst(false, [&](const GameObject& o) {
        if (o.Name() == name) found = const_cast<GameObject*>(&o);
        return found == nullptr;
      });
      if (found) return found;
    }
  return nullptr;
}

}  // namespace engine
