#pragma once
// Draws the UI's draw list into a canvas: canvas space (reference pixels) is scaled
// uniformly onto the canvas and centred. Images are sprites looked up by name in the
// content's sprites folder (or plain colour rects), tinted by the canvas groups'
// alpha and their control's state; labels are laid out from their rich-text runs;
// each item is clipped to its masks; the focused input field shows its caret.
// Sprites with slice borders (content/sprites/slices.json: name -> [left, top, right,
// bottom] in the sprite's units) are nine-sliced; labels too big for their rect shrink.

#include <map>
#include <unordered_map>
#include <string>
#include <vector>

#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/ui_types.h"
#include "platform/render/canvas.h"

namespace render {

class UiRenderer {
 public:
  UiRenderer(Canvas& canvas, std::string contentDir);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Canvas pixels per reference pixel, and where canvas space starts on the canvas.
  float Scale() const;
  engine::ui::Vec2 Offset() const;
  // Tells the UI the screen's size, so that its canvases cover the whole of it.
  void FitCanvasToScreen() const;
  Rect ToCanvas(const engine::ui::Rect& r) const;
  engine::ui::Vec2 ToUi(float canvasX, float canvasY) const;

  // Draws the items in order; `time` drives the caret's blink.
  void Draw(const std::vector<engine::ui::DrawItem>& items, double time = 0);
  // The same onto another canvas (one planning a frame), measured as on this one.
  void Draw(Canvas& onto, const std::vector<engine::ui::DrawItem>& items, double time);
  // One item; returns the canvas pixels it covered (within its own clips).
  Rect DrawOne(const engine::ui::DrawItem& item, double time);
  // The canvas pixels the item would cover, without drawing it.
  Rect Cover(const engine::ui::DrawItem& item, double time);

  // The file of a sprite by name ("button" -> "sprites/button.svg"), empty when none.
  std::string SpritePath(const std::string& name);

 private:
  void DrawItemOn(const engine::ui::DrawItem& item, double time);
  void LoadSlices();
  // The sprite's slice borders at the current scale; empty when it is not sliced.
  Slice SliceOf(const std::string& sprite) const;
  void DrawImage(const engine::ui::DrawItem& item);
  void DrawLabel(const engine::ui::DrawItem& item);
  void DrawQuads(const engine::ui::DrawItem& item);
  void DrawCaret(const engine::ui::DrawItem& item, double time);

  Canvas& canvas_;
  Canvas* out_;  // where items go: the canvas, or a tracker in front of it
  std::string contentDir_;
  std::unordered_map<std::string, std::string> sprites_;
  std::map<std::string, Slice> slices_;  // content/sprites/slices.json
};

// The label's colour as a canvas colour.
Color ToColor(const engine::ui::Color& c);

}  // namespace render
