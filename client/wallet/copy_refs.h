#pragma once
// A copy of a view template keeps its components' references pointing into the
// template; these find the same part in the copy (by its place in the tree).

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace wallet {

template <class T>
engine::Ref<T> InCopy(const engine::Ref<T>& original, const engine::GameObject& templ, const engine::GameObject& copy) {
  if (!original) return {};
  std::vector<std::size_t> path;
  const engine::GameObject* o = &original->Owner();
  while (o && o != &templ) {
    const engine::GameObject* parent = o->Parent();
    if (!parent) return {};
    std::size_t i = 0;
    while (i < parent->ChildCount() && parent->Child(i) != o) ++i;
    path.push_back(i);
    o = parent;
  }
  if (!o) return {};
  const engine::GameObject* at = &copy;
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (*it >= at->ChildCount()) return {};
    at = at->Child(*it);
  }
  return engine::Ref<T>(at->GetComponent<T>());
}

}  // namespace wallet
