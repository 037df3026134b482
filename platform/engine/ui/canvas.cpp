#include "platform/engine/ui/canvas.h"

#include <algorithm>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_rebuilder.h"

namespace engine::ui {

bool Canvas::IsRoot() const {
  for (const GameObject* o = Owner().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> roots;
  Runtime* runtime = Runtime::Current();
  if (!runtime) return roots;
  for (Canvas* c : runtime->FindObjectsOfType<Canvas>())
    if (c->IsActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases()) LayoutRebuilder::Rebuild(c->Owner());
}

void Canvas::LateUpdate() {
  if (IsRoot()) LayoutRebuilder::Rebuild(Owner());
}

}  // namespace engine::ui
