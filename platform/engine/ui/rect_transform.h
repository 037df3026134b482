#pragma once
// The rectangle of a UI object inside its parent's rectangle. An object under a
// canvas without a rect transform fills its parent.

#include "platform/engine/component.h"
#include "platform/engine/ui/rect_math.h"

namespace engine::ui {

class RectTransform : public Component {
 public:
  RectGeometry geometry;

  // Convenience forms for layouts written in code.
  void SetAnchors(Vec2 min, Vec2 max) { geometry.anchorMin = min, geometry.anchorMax = max; }
  void Stretch(float inset = 0);
  void SetSize(Vec2 size) { geometry.sizeDelta = size; }

  // The object's rect in its parent's space, and in canvas space (what is drawn and hit).
  Rect LocalRect() const;
  Rect WorldRect() const;
  Vec2 Size() const;
  // Sets anchoredPosition and sizeDelta so the rect lies at `local` in the parent's space.
  void SetLocalRect(const Rect& local);
};

// The placement of an object in canvas space, whether or not it has a rect transform.
struct Resolved {
  Rect local;           // in the parent's space
  Placement placement;  // own space -> canvas space
  Rect World() const { return placement.Apply(local); }
};
Resolved Resolve(const GameObject& object);
Rect WorldRectOf(const GameObject& object);

}  // namespace engine::ui
