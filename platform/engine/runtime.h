#pragma once
// The game's runtime: the object tree of the loaded scenes, the main loop and its
// clock, routines, and scene loading. One runtime is current at a time; engine code
// that has no object at hand (Time, singletons, timers) reaches it through Current().
//
// One frame (RunFrame):
//   1. time advances from the clock (scaled by the time scale; frozen at scale 0);
//   2. callbacks posted to the main-thread queue run; then onPoll (input, network);
//   3. fixed steps catch up with game time (FixedUpdate);
//   4. Start for components that have not started;
//   5. Update; then routines whose wait is over resume; tweens advance; then LateUpdate;
//   6. onRender draws the tree as it now stands; routines waiting for the end of the
//      frame resume;
//   7. objects destroyed during the frame are freed; a pending scene load takes effect.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/clone_map.h"
#include "platform/engine/clock.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/tween.h"

namespace engine {

struct TimeState {
  double deltaTime = 0;          // scaled step of this frame
  double unscaledDeltaTime = 0;
  double time = 0;               // game time: sum of scaled steps
  double unscaledTime = 0;
  double timeScale = 1;
  double fixedDeltaTime = 0.02;
  double fixedTime = 0;
  double maximumDeltaTime = 1.0 / 3.0;  // a long stall counts as this much
  unsigned long long frameCount = 0;
};

// A scene load in progress; with activation off it waits at 0.9 until allowed.
class SceneLoadOperation : public AsyncOperation {
 public:
  bool allowSceneActivation = true;
};

class Runtime {
 public:
  explicit Runtime(std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>());
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* Current();
  static Runtime& Get();  // Current(), which must exist

  // --- objects
  // A new active object at the root of the active scene, or the last child of `parent`.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Destroyed at the end of this frame (or once `delaySeconds` of game time have passed).
  void Destroy(GameObject* object, double delaySeconds = 0);
  void Destroy(Component* component);
  // At once; for teardown and tools, never for an object whose code is running.
  void DestroyImmediate(GameObject* object);
  // A copy of the tree (names, active flags, copyable components) under `parent`.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Moves a root object (or the root of its tree) out of the scenes that loads replace.
  void DontDestroyOnLoad(GameObject* object);

  // While a scope is open, new components wait to wake until it closes, so their
  // fields can be set first (how scene builders and Instantiate fill in objects).
  class BuildScope {
   public:
    explicit BuildScope(Runtime& runtime);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Runtime& runtime_;
  };

  // First component of type T on an active object in the loaded scenes (load order, depth first).
  template <class T>
  T* FindFirstObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // First active object with this name.
  GameObject* FindObject(std::string_view name) const;

  // --- loop
  void RunFrame();
  // Runs frames until Quit() (or `keepRunning` says no), at most the target frame rate.
  void Run(const std::function<bool()>& keepRunning = {});
  // Frames per second that Run keeps to (sleeping between frames); 0 runs flat out.
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }
  // Sends OnApplicationQuit to every component and ends Run after this frame.
  void Quit();
  bool IsQuitting() const { return quitting_; }
  bool IsPlaying() const { return !quitting_; }
  void SetApplicationPaused(bool paused);
  void SetApplicationFocus(bool focused);

  // --- time
  const TimeState& Time() const { return time_; }
  void SetTimeScale(double scale);
  void SetFixedDeltaTime(double seconds);
  void SetMaximumDeltaTime(double seconds) { time_.maximumDeltaTime = seconds; }
  Clock& GetClock() const { return *clock_; }
  bool InEndOfFrame() const { return inEndOfFrame_; }
  // The running tweens, advanced each frame after the routines resume.
  TweenSet& Tweens() { return tweens_; }

  // --- scenes
  // Scenes are code: a builder fills the new scene with objects.
  using SceneBuilder = std::function<void(Runtime&, Scene&)>;
  void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
  // Replaces the loaded scenes at the end of this frame; false for an unknown scene.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  // The same over frames; null for an unknown scene.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  Scene& ActiveScene() const { return *scenes_.back(); }
  std::vector<Scene*> LoadedScenes() const;
  Scene& DontDestroyOnLoadScene() const { return *keptScene_; }
  // Raised after a loaded scene's objects have woken, before they start.
  Event<Scene&, LoadSceneMode> sceneLoaded;

  // Frame hooks for the platform layers that are not components: polling of input and
  // sockets before the components run, and drawing after they have.
  Event<> onPoll;
  Event<> onRender;

 private:
  friend class Component;
  friend class GameObject;
  friend struct RoutineAwaiter;
  friend struct Routine::FinalAwaiter;

  struct SceneEntry {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };
  struct PendingLoad {
    const SceneEntry* scene;
    std::shared_ptr<SceneLoadOperation> operation;
    unsigned long long requestedFrame;
  };

  // lifecycle
  void OnComponentAttached(Component& c);
  void RefreshLive(Component& c);
  void RefreshTree(GameObject& root);
  void CallHook(Component& c, const char* hook, void (Component::*fn)());
  void Broadcast(const std::function<void(Component&)>& call);
  void InvokeHook(const Event<>& hook, const char* name);
  void AdvanceTweens();
  std::vector<Ref<Component>> Snapshot() const;
  void FreeTree(std::unique_ptr<GameObject> object);
  void DisableAndNotifyDestroy(GameObject& object);
  void DestroyComponentNow(Component& component);
  void WakeWaiting();
  void SetSceneOfTree(GameObject& root, Scene* scene);
  void FlushDestroys();
  void CloneInto(const GameObject& from, GameObject& to, CloneMap& map, std::vector<Component*>& copies);

  // routines
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutinesOf(const Component& owner);
  void ResumeRoutines(bool endOfFrame);
  bool WaitOver(const RoutineWait& wait, bool endOfFrame) const;
  void Step(RoutineEntry& entry);
  void DropFinishedRoutines();

  // scenes
  const SceneEntry* FindScene(int buildIndex) const;
  const SceneEntry* FindScene(std::string_view name) const;
  std::shared_ptr<SceneLoadOperation> QueueLoad(const SceneEntry* scene, bool async);
  void AdvanceLoads();
  void ActivateScene(const SceneEntry& scene);

  std::unique_ptr<GameObject>* SlotOf(GameObject& object);

  std::shared_ptr<Clock> clock_;
  double lastClock_ = 0;
  bool firstFrame_ = true;
  TimeState time_;
  bool quitting_ = false;
  int targetFrameRate_ = 60;

  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes; the last is active
  std::unique_ptr<Scene> keptScene_;
  std::map<int, SceneEntry> sceneByIndex_;
  std::vector<PendingLoad> loads_;

  std::vector<Component*> components_;  // every live component, creation order
  unsigned long long nextOrder_ = 0;
  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingWake_;  // waiting for the build scope to close
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<std::pair<double, Ref<GameObject>>> delayedDestroys_;
  std::vector<Ref<Component>> componentDestroyQueue_;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  TweenSet tweens_;
  RoutineId nextRoutineId_ = 0;
  bool inEndOfFrame_ = false;
  int iterating_ = 0;

  Runtime* previous_ = nullptr;
};

template <class T>
T* Runtime::FindFirstObjectOfType(bool includeInactive) const {
  for (Scene* scene : LoadedScenes())
    for (GameObject* root : scene->RootObjects())
      if (T* c = root->GetComponentInChildren<T>(includeInactive)) {
        if (includeInactive || c->Owner().ActiveInHierarchy()) return c;
      }
  return nullptr;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Scene* scene : LoadedScenes())
    for (GameObject* root : scene->RootObjects())
      for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
  return out;
}

// The engine's time, read from the current runtime (seconds).
namespace Time {
inline double DeltaTime() { return Runtime::Get().Time().deltaTime; }
inline double UnscaledDeltaTime() { return Runtime::Get().Time().unscaledDeltaTime; }
inline double GameTime() { return Runtime::Get().Time().time; }
inline double UnscaledTime() { return Runtime::Get().Time().unscaledTime; }
inline double TimeScale() { return Runtime::Get().Time().timeScale; }
inline void SetTimeScale(double scale) { Runtime::Get().SetTimeScale(scale); }
inline double FixedDeltaTime() { return Runtime::Get().Time().fixedDeltaTime; }
inline void SetFixedDeltaTime(double seconds) { Runtime::Get().SetFixedDeltaTime(seconds); }
inline unsigned long long FrameCount() { return Runtime::Get().Time().frameCount; }
}  // namespace Time

}  // namespace engine
