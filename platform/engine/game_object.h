#pragma once
// A named object in a scene: a parent, ordered children, an active flag and components.
// The tree owns its objects; destroy them through Runtime::Destroy.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"

namespace engine {

class Component;
class Runtime;
class Scene;

class GameObject {
 public:
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Runtime& GetRuntime() const { return *runtime_; }
  Scene& GetScene() const;

  GameObject* Parent() const { return parent_; }
  // Moves the object under `parent` (last child), or to the root of its scene for null.
  void SetParent(GameObject* parent);
  size_t ChildCount() const { return children_.size(); }
  GameObject* Child(size_t index) const { return children_.at(index).get(); }
  std::vector<GameObject*> Children() const;
  // A direct child by name, or a path of names separated by "/".
  GameObject* Find(std::string_view path) const;
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);
  // Marked by Destroy; still present until the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

  // Adds a component; it wakes at once when the object is active (unless a build scope is open).
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // This object and its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  std::vector<Component*> Components() const;

  LifeToken Token() const { return token_; }

 private:
  friend class Runtime;
  friend class Scene;
  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject(Runtime& runtime, std::string name);
  Component* Attach(std::unique_ptr<Component> component, Cloner cloner);
  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& c);
  void VisitDepthFirst(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;
  // A key per component type (an address; two keys for one type only cost a second lookup).
  template <class T>
  static const void* TypeKey() {
    static char key;
    return &key;
  }
  // The components of type T, found once and kept until the components change: a frame's
  // draw asks every object for the same few types, and each cast compares type names.
  template <class T>
  std::pair<void* const*, void* const*> Found() const;
  void ComponentsChanged() {
    lookups_.clear();
    found_.clear();
  }

  Runtime* runtime_;
  Scene* scene_ = nullptr;
  std::string name_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  struct Slot {
    std::unique_ptr<Component> component;
    Cloner cloner;
  };
  std::vector<Slot> components_;
  struct Lookup {
    const void* type;
    uint32_t first, count;  // in found_
  };
  mutable std::vector<Lookup> lookups_;
  mutable std::vector<void*> found_;  // each a T* of its lookup's type
  bool activeSelf_ = true;
  bool destroyed_ = false;
  LifeToken token_ = std::make_shared<bool>(true);
};

template <class T>
std::unique_ptr<Component> GameObject::CloneAs(const Component& c) {
  return std::make_unique<T>(static_cast<const T&>(c));
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  Cloner cloner = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) cloner = &CloneAs<T>;
  return static_cast<T*>(Attach(std::move(component), cloner));
}

template <class T>
std::pair<void* const*, void* const*> GameObject::Found() const {
  const void* type = TypeKey<T>();
  for (const Lookup& l : lookups_)
    if (l.type == type) return {found_.data() + l.first, found_.data() + l.first + l.count};
  const auto first = static_cast<uint32_t>(found_.size());
  for (const auto& slot : components_)
    if (auto* c = dynamic_cast<T*>(slot.component.get())) found_.push_back(static_cast<void*>(c));
  lookups_.push_back({type, first, static_cast<uint32_t>(found_.size()) - first});
  return {found_.data() + first, found_.data() + found_.size()};
}

template <class T>
T* GameObject::GetComponent() const {
  const auto [begin, end] = Found<T>();
  return begin == end ? nullptr : static_cast<T*>(*begin);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  const auto [begin, end] = Found<T>();
  std::vector<T*> out;
  out.reserve(static_cast<size_t>(end - begin));
  for (auto* at = begin; at != end; ++at) out.push_back(static_cast<T*>(*at));
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitDepthFirst(includeInactive, [&](const GameObject& o) {
    found = o.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitDepthFirst(includeInactive, [&](const GameObject& o) {
    for (T* c : o.GetComponents<T>()) out.push_back(c);
    return true;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine

#include "platform/engine/component.h"
