/*
 * Gives each item of a draw list one hash of what its pixels depend on: its place and colour, the
 * state of its widgets, and its image, text or sprites. Each item gets a fresh hasher, so result i
 * belongs to item i and a change in one leaves the others' hashes alone. Whatever newly affects an
 * item's look must be hashed here too, or its old pixels would be taken as current.
 */
#include "platform/render/frame_signature.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/render/fingerprint.h"

namespace render {
namespace {

// The item's fingerprint, with the engine's own rects and colours.
class Hasher : public Fingerprint {
 public:
  void RectOf(const engine::ui::Rect& r) {
    Value(r.x), Value(r.y), Value(r.width), Value(r.height);
  }
  void ColorOf(const engine::ui::Color& c) { Value(c.r), Value(c.g), Value(c.b), Value(c.a); }
};

}  // namespace

std::vector<std::uint64_t> ItemSignatures(const std::vector<engine::ui::DrawItem>& items, double time) {
  std::vector<std::uint64_t> out;
  out.reserve(items.size());
  for (const engine::ui::DrawItem& item : items) {
    Hasher h;
    h.Value(item.kind);
    h.Value(item.object);
    h.RectOf(item.rect), h.RectOf(item.clip), h.ColorOf(item.color), h.Value(item.rotation);
    if (const auto* s = item.object ? item.object->GetComponent<engine::ui::Selectable>() : nullptr) h.Value(s->State());
    // Time enters only for a focused field, so other items do not change with the clock alone.
    if (const auto* f = item.object ? item.object->GetComponent<engine::ui::InputField>() : nullptr)
      if (f->IsFocused()) {
        // The caret blinks twice a second where the caret position puts it.
        h.Value(std::fmod(time, 1.0) < 0.5), h.Value(f->CaretPosition()), h.Text(f->ShownText());
      }
    if (const engine::ui::Image* image = item.image) {
      h.Text(image->sprite), h.Value(image->type), h.Value(image->fillMethod), h.Value(image->FillAmount());
      h.Value(image->fillClockwise), h.Value(image->preserveAspect);
      // The picture's pixels are not read, so its version must change whenever they do.
      if (const engine::ui::Picture* picture = image->GetPicture()) h.Value(picture->version);
    }
    if (const engine::ui::Text* text = item.text) {
      h.Text(text->GetText()), h.Value(text->RichTextEnabled()), h.Value(text->fontSize), h.Value(text->bold),
          h.Value(text->alignment), h.Value(text->wordWrap);
    }
    for (const engine::ui::SpriteQuad& q : item.quads) {
      // A missing sprite is hashed as empty text, whose length still enters the hash.
      h.Text(q.sprite ? std::string_view(*q.sprite) : std::string_view());
      h.Value(q.circle), h.Value(q.center.x), h.Value(q.center.y), h.Value(q.size.x), h.Value(q.size.y),
          h.Value(q.rotation), h.ColorOf(q.color);
    }
    out.push_back(h.Get());
  }
  return out;
}

}  // namespace render
