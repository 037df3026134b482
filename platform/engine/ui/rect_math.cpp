#include "platform/engine/ui/rect_math.h"

namespace engine::ui {
namespace {

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

struct Anchors {
  Vec2 min, max;
};

Anchors AnchorPoints(const RectSpec& spec, const Rect& parent) {
  Vec2 origin{parent.x, parent.y};
  Vec2 size{parent.width, parent.height};
  return {origin + spec.anchorMin * size, origin + spec.anchorMax * size};
}

}  // namespace

Rect LocalRect(const RectSpec& spec, const Rect& parentRect) {
  Anchors a = AnchorPoints(spec, parentRect);
  Vec2 size = (a.max - a.min) + spec.sizeDelta;
  Vec2 pivotPoint = Lerp(a.min, a.max, spec.pivot) + spec.anchoredPosition;
  Vec2 topLeft = pivotPoint - size * spec.pivot;
  return {topLeft.x, topLeft.y, size.x, size.y};
}

Placement Placement::Child(const Rect& childLocal, const RectSpec& spec) const {
  Vec2 pivotPoint{childLocal.x + childLocal.width * spec.pivot.x,
                  childLocal.y + childLocal.height * spec.pivot.y};
  // q -> pivot + s * (q - pivot), then this placement.
  Placement inner{pivotPoint - spec.scale * pivotPoint, spec.scale};
  return {Apply(inner.offset), scale * inner.scale};
}

void SetLocalRect(RectSpec& spec, const Rect& local, const Rect& parentRect) {
  Anchors a = AnchorPoints(spec, parentRect);
  Vec2 size{local.width, local.height};
  spec.sizeDelta = size - (a.max - a.min);
  Vec2 pivotPoint = Vec2{local.x, local.y} + size * spec.pivot;
  spec.anchoredPosition = pivotPoint - Lerp(a.min, a.max, spec.pivot);
}

}  // namespace engine::ui
