#pragma once
// The root of a UI tree: its screen rect in reference pixels and its sorting order
// against other canvases. A canvas inside another one is a plain group of it, unless
// it overrides the sorting: then it is drawn (and hit-tested) as a layer of its own at
// its sorting order, while its rect still follows its parent's layout.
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
  bool overrideSorting = false;

  bool IsRoot() const;
  // Drawn and hit-tested as a layer of its own: a root canvas, or one that overrides the sorting.
  bool IsLayer() const { return overrideSorting || IsRoot(); }
  // The screen in reference pixels. The reference resolution is scaled to match the
  // screen's width or its height, whichever keeps all of it on the screen, and the
  // other side grows to the screen's edge: a 20:9 phone is filled edge to edge, and
  // layouts anchored to the edges follow. A portrait screen (taller than wide) turns
  // the reference resolution on its side, so a phone held upright gets a canvas as
  // wide as the landscape one is tall and its controls keep their size.
  Rect ScreenRect() const { return FitScreen(referenceResolution); }
  static Rect DefaultScreenRect() { return FitScreen(kReferenceResolution); }

  // The screen's size in pixels (the renderer's; the reference resolution until one is set).
  static void SetScreenPixels(Vec2 pixels);
  static Vec2 ScreenPixels();
  // Screen pixels per reference pixel for `reference`.
  static float ScreenScale(Vec2 reference = kReferenceResolution);
  // Whether the screen is taller than it is wide.
  static bool Portrait();

  // Every root canvas that is active, in drawing order: by sorting order, then scene order.
  static std::vector<Canvas*> RootCanvases();
  // Every active layer (root canvases and those that override the sorting), in drawing
  // order: by sorting order, then scene order.
  static std::vector<Canvas*> Layers();
  // Runs the layout pass of every root canvas now.
  static void ForceUpdateCanvases();

 protected:
  void LateUpdate() override;

 private:
  static Rect FitScreen(Vec2 reference);
};

}  // namespace engine::ui
