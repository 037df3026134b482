/*
 * Keeps one screen size for the whole process, derives canvas rects in reference pixels from it,
 * and lists active canvases in drawing order. Layout runs from root canvases only, in LateUpdate
 * or at once through ForceUpdateCanvases, so a nested canvas is laid out with the root above it.
 */
#include "platform/engine/ui/canvas.h"

#include <algorithm>
#include <utility>

#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/orientation_variant.h"

namespace engine::ui {

namespace {
Vec2 screenPixels = Canvas::kReferenceResolution;
}  // namespace

void Canvas::SetScreenPixels(Vec2 pixels) {
  // The negated test also refuses NaN, which a plain check for zero or less would let through to
  // the divisions below.
  if (!(pixels.x > 0 && pixels.y > 0)) return;
  const bool wasPortrait = Portrait();
  screenPixels = pixels;
  if (Portrait() != wasPortrait) OrientationVariant::ApplyAll(Portrait());
}

Vec2 Canvas::ScreenPixels() { return screenPixels; }

bool Canvas::Portrait() { return screenPixels.y > screenPixels.x; }

float Canvas::ScreenScale(Vec2 reference) {
  // A 1080x2400 screen turns 1920x1080 into 1080x1920; the scale is min(1, 1.25) = 1 and FitScreen
  // gives 1080 by 2400.
  if (Portrait() && reference.x > reference.y) std::swap(reference.x, reference.y);
  return std::min(screenPixels.x / reference.x, screenPixels.y / reference.y);
}

Rect Canvas::FitScreen(Vec2 reference) {
  const float scale = ScreenScale(reference);
  return {0, 0, screenPixels.x / scale, screenPixels.y / scale};
}

bool Canvas::IsRoot() const {
  // A disabled canvas above counts too.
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
  // Stable, so canvases of equal order keep the order they were found in.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

std::vector<Canvas*> Canvas::Layers() {
  std::vector<Canvas*> layers;
  Runtime* runtime = Runtime::Current();
  if (!runtime) return layers;
  for (Canvas* c : runtime->FindObjectsOfType<Canvas>())
    if (c->IsActiveAndEnabled() && c->IsLayer()) layers.push_back(c);
  std::stable_sort(layers.begin(), layers.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return layers;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases()) LayoutRebuilder::Rebuild(c->Owner());
}

void Canvas::LateUpdate() {
  if (IsRoot()) LayoutRebuilder::Rebuild(Owner());
}

}  // namespace engine::ui
