#pragma once
// The root of a UI tree: its screen rect in reference pixels and its sorting order
// against other canvases. A canvas inside another one is a plain group of it.
// Layout groups and content fitters are brought up to date once a frame (after
// LateUpdate work is queued) and at once by ForceUpdateCanvases.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui/ui_types.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  // The phone's landscape screen in reference pixels.
  static constexpr Vec2 kReferenceResolution{1920, 1080};

  Vec2 referenceResolution = kReferenceResolution;
  int sortingOrder = 0;

  bool IsRoot() const;
  Rect ScreenRect() const { return {0, 0, referenceResolution.x, referenceResolution.y}; }
  static Rect DefaultScreenRect() { return {0, 0, kReferenceResolution.x, kReferenceResolution.y}; }

  // Every root canvas that is active, in drawing order: by sorting order, then scene order.
  static std::vector<Canvas*> RootCanvases();
  // Runs the layout pass of every root canvas now.
  static void ForceUpdateCanvases();

 protected:
  void LateUpdate() override;
};

}  // namespace engine::ui
