#pragma once
// The base of the client's long-lived service components: one instance per type,
// reached through Instance(). The instance is the live one, else the first T found in
// the loaded scenes, else a new object with a T. The T that woke last is the instance.
// The object made here is not kept across loads; services that must survive mark
// themselves with DontDestroyOnLoad.

#include <string>

#include "platform/engine/runtime.h"

template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* live = _instance.Get()) return live;
    engine::Runtime& runtime = engine::Runtime::Get();
    T* found = runtime.FindFirstObjectOfType<T>();
    if (!found) {
      engine::GameObject* object = runtime.CreateObject(ObjectName());
      found = object->AddComponent<T>();
    }
    _instance = found;
    return found;
  }
  // The live instance, without finding or creating one.
  static T* Existing() { return _instance.Get(); }

 protected:
  void Awake() override {
    if (GetRuntime().IsPlaying()) _instance = static_cast<T*>(this);
  }

 private:
  static std::string ObjectName() {
    if constexpr (requires { T::kObjectName; }) return std::string(T::kObjectName);
    return "Singleton";
  }
  static inline engine::Ref<T> _instance;
};
