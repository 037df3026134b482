#pragma once
// Lays rich-text runs out in lines: word wrap at a width, explicit line breaks, the
// runs' bold, underline, colour and size, and sprite icons as square glyphs. The
// same layout serves measuring (the UI's preferred sizes) and drawing, so what the
// layout reserves is what the screen shows.

#include <string>
#include <vector>

#include "platform/engine/ui/rich_text.h"
#include "platform/render/canvas.h"

namespace render {

struct TextPiece {
  std::string text;    // empty for an icon
  std::string sprite;  // the icon's name
  TextStyle style;     // size in canvas pixels; colour unset pieces take the label's
  bool ownColor = false;
  float x = 0;         // from the line's left edge
  float width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;
  float height = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // every line
};

struct TextParams {
  float fontSize = 36;  // canvas pixels
  bool bold = false;
  float wrapWidth = 0;  // 0: no wrapping
  float scale = 1;      // canvas pixels per reference pixel, for sizes the markup sets
};

TextLayout LayoutText(Canvas& canvas, const engine::ui::RichText& text, const TextParams& params);

}  // namespace render
