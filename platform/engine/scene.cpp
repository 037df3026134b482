/*
 * Lists a scene's root objects as plain pointers; the scene keeps ownership.
 */
#include "platform/engine/scene.h"

namespace engine {

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

}  // namespace engine
