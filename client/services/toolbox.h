#pragma once
// A singleton whose object holds further service components, added on demand.

#include "client/services/singleton.h"

class Toolbox : public Singleton<Toolbox> {
 public:
  static constexpr const char* kObjectName = "Toolbox";

  // The T on the toolbox's object; added when it has none.
  template <class T>
  static T* ResolveComponent() {
    engine::GameObject& holder = Instance()->Owner();
    if (T* existing = holder.GetComponent<T>()) return existing;
    return holder.AddComponent<T>();
  }
};
