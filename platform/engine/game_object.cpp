/*
 * Implements the object tree: a parent owns its children, a scene owns its roots, and the links
 * back to parent and scene are plain pointers. SetActive and SetParent finish their own changes
 * first and then hand the subtree to Runtime::RefreshTree; Attach likewise stores the component
 * before it tells the runtime. Lookups follow the same links without changing them.
 */
#include "platform/engine/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

// The flag is shared with whoever took Token(), so they can tell that the object is gone without
// touching it.
GameObject::~GameObject() { *token_ = false; }

Scene& GameObject::GetScene() const { return *scene_; }

std::vector<GameObject*> GameObject::Children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const GameObject* next = nullptr;
    // The first sibling with the name wins and there is no backtracking: for "a/b" with two
    // children named "a", only the first is searched for "b".
    for (const auto& c : at->children_)
      if (c->name_ == name) {
        next = c.get();
        break;
      }
    at = next;
  }
  // `at` is still this object only when the path was empty, which counts as not found.
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

size_t GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const size_t from = SiblingIndex();
  auto self = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  // The index applies to the list after removal: in A, B, C, moving A to 1 gives B, A, C. Larger
  // values mean last.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  runtime_->RefreshTree(*this);
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  for (const GameObject* p = parent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("SetParent: an object cannot be its own descendant");
  // The old slot must be found and erased while parent_ still names the old parent. Moving out of
  // it leaves a null, which the find below locates, and `self` keeps the object alive until it is
  // pushed into the new list.
  std::unique_ptr<GameObject>* slot = runtime_->SlotOf(*this);
  auto self = std::move(*slot);
  auto& from = parent_ ? parent_->children_ : scene_->roots_;
  from.erase(std::find(from.begin(), from.end(), nullptr));
  parent_ = parent;
  Scene* scene = parent ? parent->scene_ : scene_;
  std::function<void(GameObject&)> setScene = [&](GameObject& o) {
    o.scene_ = scene;
    for (auto& c : o.children_) setScene(*c);
  };
  setScene(*this);
  (parent ? parent->children_ : scene->roots_).push_back(std::move(self));
  runtime_->RefreshTree(*this);
}

std::vector<Component*> GameObject::Components() const {
  std::vector<Component*> out;
  for (const auto& s : components_) out.push_back(s.component.get());
  return out;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, Cloner cloner) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back({std::move(component), cloner});
  // The cached lookups go before the runtime hears of the component, so a GetComponent made from
  // there finds it.
  ComponentsChanged();
  runtime_->OnComponentAttached(*raw);
  return raw;
}

void GameObject::VisitDepthFirst(bool includeInactive,
                                 const std::function<bool(const GameObject&)>& visit) const {
  std::function<bool(const GameObject&)> walk = [&](const GameObject& o) {
    // Skips the inactive object with its whole subtree but lets the walk go on with its siblings;
    // false from `visit` ends the whole walk.
    if (!includeInactive && !o.ActiveInHierarchy()) return true;
    if (!visit(o)) return false;
    for (const auto& c : o.children_)
      if (!walk(*c)) return false;
    return true;
  };
  walk(*this);
}

}  // namespace engine
