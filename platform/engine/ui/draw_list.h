#pragma once
// What a renderer draws, in order: every visible image and label of the active root
// canvases, with its rect in canvas space, its colour with the canvas groups' alpha
// applied, the clip rect of the masks above it, and for labels the text runs.

#include <string>
#include <vector>

#include "platform/engine/ui/quad_graphic.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/engine/ui/ui_types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Image;
class Text;

struct DrawItem {
  enum class Kind { Image, Text, Quads };
  Kind kind = Kind::Image;
  GameObject* object = nullptr;
  Rect rect;
  Rect clip;  // draw only inside this rect
  Color color;
  const Image* image = nullptr;  // for Kind::Image
  const Text* text = nullptr;    // for Kind::Text
  float rotation = 0;  // degrees clockwise about the rect's centre, from the rect transforms above
  std::vector<SpriteQuad> quads;  // for Kind::Quads, in canvas space, already turned
  // The scale of the rect transforms above and its own: a text's letters grow and shrink
  // with its box (a word scaled in letter by letter), never fitted back to full size.
  float scale = 1;
};

std::vector<DrawItem> BuildDrawList();

// The shown texts in drawing order, one per line ("name: text"), for tests and logs.
std::string DumpShownText();

// True when the object is drawn: active, under an active root canvas and not faded
// out by a canvas group.
bool IsShown(const GameObject& object);

}  // namespace engine::ui
