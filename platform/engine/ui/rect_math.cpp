/*
 * Converts between anchored geometry and plain rects in both directions, and chains placements
 * from parent to child. LocalRect and SetLocalRect must stay inverses of each other, as a rect
 * written by one is read back through the other.
 */
#include "platform/engine/ui/rect_math.h"

namespace engine::ui {
namespace {

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

struct Anchors {
  Vec2 min, max;
};

Anchors AnchorPoints(const RectGeometry& geometry, const Rect& parent) {
  Vec2 origin{parent.x, parent.y};
  Vec2 size{parent.width, parent.height};
  return {origin + geometry.anchorMin * size, origin + geometry.anchorMax * size};
}

}  // namespace

// In a 200x100 parent at the origin, the default geometry has both anchors at (100, 50) and a size
// of 100x100, so its top-left is (50, 0).
Rect LocalRect(const RectGeometry& geometry, const Rect& parentRect) {
  Anchors a = AnchorPoints(geometry, parentRect);
  Vec2 size = (a.max - a.min) + geometry.sizeDelta;
  Vec2 pivotPoint = Lerp(a.min, a.max, geometry.pivot) + geometry.anchoredPosition;
  Vec2 topLeft = pivotPoint - size * geometry.pivot;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

Placement Placement::Child(const Rect& childLocal, const RectGeometry& geometry) const {
  Vec2 pivotPoint{childLocal.x + childLocal.width * geometry.pivot.x,
                  childLocal.y + childLocal.height * geometry.pivot.y};
  // q -> pivot + s * (q - pivot), then this placement.
  Placement inner{pivotPoint - geometry.scale * pivotPoint, geometry.scale};
  // The offset keeps the pivot in place: with scale 2 and pivot 10 it is -10, and 10 maps to -10 +
  // 20 = 10.
  return {Apply(inner.offset), scale * inner.scale};
}

void SetLocalRect(RectGeometry& geometry, const Rect& local, const Rect& parentRect) {
  Anchors a = AnchorPoints(geometry, parentRect);
  Vec2 size{local.width, local.height};
  geometry.sizeDelta = size - (a.max - a.min);
  Vec2 pivotPoint = Vec2{local.x, local.y} + size * geometry.pivot;
  geometry.anchoredPosition = pivotPoint - Lerp(a.min, a.max, geometry.pivot);
}

}  // namespace engine::ui
