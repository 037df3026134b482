#pragma once
// The base of everything that lives on a game object and takes part in the frame.
//
// Lifecycle, as the runtime calls it:
//   Awake       once, when the object is first active in the hierarchy (also when the
//               component itself is disabled);
//   OnEnable    each time it becomes enabled on an active object;
//   Start       once, before its first Update, at the start of the next frame;
//   FixedUpdate every fixed step; Update and LateUpdate every frame while enabled;
//   OnDisable   when disabled, deactivated or before it is destroyed;
//   OnDestroy   when it is freed (Destroy takes effect at the end of the frame).
// Application notices reach every enabled component: pause, focus and quit.

#include <memory>
#include <string>

#include "platform/engine/clone_map.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {

class GameObject;
class Runtime;

class Component {
 public:
  virtual ~Component();

  GameObject& Owner() const { return *owner_; }
  Runtime& GetRuntime() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awake and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Runs the routine until its first wait; later steps run on the main loop.
  // Refused (0, with an error line) when the object is inactive or the component disabled.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  LifeToken Token() const { return token_; }

 protected:
  Component() = default;
  // Copies are made by Instantiate: they carry the fields, not the runtime state.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // On a copy made by Instantiate, before it wakes: point references into the copied
  // tree at the copies (map.Remap(field)).
  virtual void RemapReferences(const CloneMap& /*map*/) {}

 private:
  friend class Runtime;
  friend class GameObject;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // OnEnable called and OnDisable not yet
  bool started_ = false;
  bool destroying_ = false;
  unsigned long long order_ = 0;  // creation order: the order of Update calls
  LifeToken token_ = std::make_shared<bool>(true);
};

}  // namespace engine

#include "platform/engine/game_object.h"

template <class T>
T* engine::Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
