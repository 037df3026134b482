#include "platform/engine/ui/canvas.h"

#include <algorithm>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_rebuilder.h"

namespace engine::ui {

namespace {
Vec2 screenPixels = Canvas::kReferenceResolution;
}  // namespace

void Canvas::SetScreenPixels(Vec2 pixels) {
  if (pixels.x > 0 && pixels.y > 0) screenPixels = pixels;
}

float Canvas::ScreenScale(Vec2 reference) {
  return std::min(screenPixels.x / reference.x, screenPixels.y / reference.y);
}

Rect Canvas::FitScreen(Vec2 reference) {
  const float scale = ScreenScale(reference);
  return {0, 0, screenPixels.x / scale, screenPixels.y / scale};
}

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
