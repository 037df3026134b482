#pragma once
// What the running scene draws under the UI (a match's stadium). One layer at a
// time: a scene's view sets itself when it starts and clears itself when it goes.

namespace render {

class Canvas;
class UiRenderer;

class WorldLayer {
 public:
  virtual ~WorldLayer();
  // `ui` maps the UI's canvas space onto the canvas, so the layer can share it.
  virtual void DrawWorld(Canvas& canvas, const UiRenderer& ui) = 0;
  // True when DrawWorld paints every pixel, so the screen need not be cleared first.
  virtual bool CoversScreen() const { return false; }

  static void SetCurrent(WorldLayer* layer);
  static WorldLayer* Current();
  // Clears the current layer only when it is `layer`.
  static void Clear(WorldLayer* layer);
};

}  // namespace render
