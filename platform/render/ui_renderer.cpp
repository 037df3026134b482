/*
 * Turns draw-list items into canvas calls. Each item is culled, clipped and sent by its kind to
 * the image, label or quad code, which maps its rect through ToCanvas and writes to whatever out_
 * points at. Drawing onto another canvas, or through a tracker, only redirects out_ for the length
 * of the call, while scale and position still come from canvas_. The constructor also installs a
 * text measurer and the screen size as static UI settings, which the destructor resets.
 */
#include "platform/render/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/input_rules.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"
#include "platform/log/log.h"
#include "platform/render/text_layout.h"
#include "platform/render/tracking_canvas.h"

namespace render {
namespace {

using engine::ui::TextAlign;

// Tried in this order, so a .png wins over an .svg of the same name.
constexpr const char* kSpriteExtensions[] = {".png", ".svg"};
// A label too big for its rect is drawn smaller, down to this part of its size.
constexpr float kSmallestFit = 0.4f;

// 0 left/top, 0.5 centre, 1 right/bottom.
float HorizontalOf(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Left: case TextAlign::BottomLeft: return 0;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: return 1;
    // Top and Bottom land here as well as the centre: they are centred horizontally.
    default: return 0.5f;
  }
}
float VerticalOf(TextAlign a) {
  switch (a) {
    case TextAlign::TopLeft: case TextAlign::Top: case TextAlign::TopRight: return 0;
    case TextAlign::BottomLeft: case TextAlign::Bottom: case TextAlign::BottomRight: return 1;
    default: return 0.5f;
  }
}

// A pressed control darkens; a disabled one greys out and fades.
Color StateTint(const engine::ui::DrawItem& item, Color c) {
  const auto* selectable = item.object->GetComponent<engine::ui::Selectable>();
  if (!selectable) return c;
  const engine::ui::Graphic* target = selectable->targetGraphic.Get();
  // With a target graphic set, only that image shows the state; with none set, the image on the
  // control's own object does.
  if (target && target != item.image) return c;
  switch (selectable->State()) {
    case engine::ui::SelectionState::Pressed:
      // Fractions are cut off: 255 becomes 198. Alpha stays, so a pressed control is no more
      // see-through.
      return {static_cast<uint8_t>(c.r * 0.78f), static_cast<uint8_t>(c.g * 0.78f), static_cast<uint8_t>(c.b * 0.78f), c.a};
    case engine::ui::SelectionState::Disabled: {
      // Squeezes each channel into 64 to 191, so black lightens while white dims; an opaque
      // colour's alpha drops from 255 to 153.
      auto grey = [](uint8_t v) { return static_cast<uint8_t>(v * 0.5f + 64); };
      return {grey(c.r), grey(c.g), grey(c.b), static_cast<uint8_t>(c.a * 0.6f)};
    }
    default:
      return c;
  }
}

// Ties a pushed clip to a C++ scope, so the early returns in the drawing code still pop it.
// Copying is off because a copy would pop the same clip twice.
class ClipScope {
 public:
  ClipScope(Canvas& canvas, const Rect& clip) : canvas_(canvas) { canvas_.PushClip(clip); }
  ~ClipScope() { canvas_.PopClip(); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  Canvas& canvas_;
};

// The label laid out at its size, or smaller until it fits its box.
TextLayout FitLayout(Canvas& canvas, const engine::ui::Text& text, const Rect& box, float scale, float* fitted = nullptr) {
  const auto layoutAt = [&](float size) {
    return LayoutText(canvas, text.Runs(), {size * scale, text.bold, text.wordWrap ? box.w : 0, scale});
  };
  float size = text.fontSize;
  // Set before the early return below, so the caller gets a size even when nothing shrinks. It is
  // in the label's own units, before scale.
  if (fitted) *fitted = size;
  TextLayout layout = layoutAt(size);
  // Half a pixel of slack keeps rounding from shrinking a label that really fits.
  const auto fits = [&box](const TextLayout& l) { return l.width <= box.w + 0.5f && l.height <= box.h + 0.5f; };
  // A box without width or height gives no size to aim for, so the label keeps its full size.
  if (fits(layout) || box.w <= 0 || box.h <= 0) return layout;
  // Without wrapping, the size follows from the tighter side: 400 by 40 in a box of 200 by 50
  // halves it. The floor of 1 avoids dividing by zero for an empty layout.
  if (!text.wordWrap) {
    // One line: straight to the size that fits, then down a step at a time for rounding.
    size *= std::min(box.w / std::max(1.0f, layout.width), box.h / std::max(1.0f, layout.height));
    size = std::max(size, text.fontSize * kSmallestFit);
    layout = layoutAt(size);
  }
  // Wrapped text breaks elsewhere at each size, so it is laid out again after every 8% cut: 80,
  // 73.6, 67.7 and so on. The max lands the last step exactly on the limit (32 for 80), which ends
  // the loop; text still too big there is returned as it is and overflows.
  while (!fits(layout) && size > text.fontSize * kSmallestFit) {
    size = std::max(text.fontSize * kSmallestFit, size * 0.92f);
    layout = layoutAt(size);
  }
  if (fitted) *fitted = size;
  return layout;
}

}  // namespace

Color ToColor(const engine::ui::Color& c) {
  // Clamped first, as a value outside 0 to 1 would not fit a byte. 0.5 gives 127.5 and rounds to
  // 128.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

UiRenderer::UiRenderer(Canvas& canvas, std::string contentDir) : canvas_(canvas), out_(&canvas), contentDir_(std::move(contentDir)) {
  FitCanvasToScreen();
  LoadSlices();
  // Layout sizes come from the same fonts the screen is drawn with.
  engine::ui::Text::SetMeasure([this](const engine::ui::RichText& runs, float fontSize, float wrapWidth) {
    // Laid out in screen pixels and divided back: at scale 0.5 a size of 40 is measured at 20 and
    // the result doubled. Font rounding then matches what is drawn.
    const float scale = Scale();
    const TextLayout layout =
        LayoutText(canvas_, runs, {fontSize * scale, false, wrapWidth * scale, scale});
    return engine::ui::Vec2{layout.width / scale, layout.height / scale};
  });
}

UiRenderer::~UiRenderer() {
  engine::ui::Text::SetMeasure(nullptr);
  engine::ui::Canvas::SetScreenPixels(engine::ui::Canvas::kReferenceResolution);
}

void UiRenderer::FitCanvasToScreen() const {
  engine::ui::Canvas::SetScreenPixels({static_cast<float>(canvas_.Width()), static_cast<float>(canvas_.Height())});
}

// As Canvas::ScreenScale, for this renderer's screen: a portrait screen turns the reference.
float UiRenderer::Scale() const {
  engine::ui::Vec2 ref = engine::ui::Canvas::kReferenceResolution;
  // With a 1920 by 1080 reference, a 540 by 960 screen is held against 1080 by 1920 and gets 0.5;
  // unturned it would get about 0.28.
  if (canvas_.Height() > canvas_.Width()) std::swap(ref.x, ref.y);
  return std::min(static_cast<float>(canvas_.Width()) / ref.x, static_cast<float>(canvas_.Height()) / ref.y);
}

// The canvas covers the whole screen (Canvas::ScreenRect grows to its edges).
engine::ui::Vec2 UiRenderer::Offset() const { return {0, 0}; }

Rect UiRenderer::ToCanvas(const engine::ui::Rect& r) const {
  const float s = Scale();
  const engine::ui::Vec2 o = Offset();
  return {o.x + r.x * s, o.y + r.y * s, r.width * s, r.height * s};
}

// The inverse of ToCanvas, so the two must change together. It needs a canvas with a size, or the
// scale is zero.
engine::ui::Vec2 UiRenderer::ToUi(float canvasX, float canvasY) const {
  const float s = Scale();
  const engine::ui::Vec2 o = Offset();
  return {(canvasX - o.x) / s, (canvasY - o.y) / s};
}

std::string UiRenderer::SpritePath(const std::string& name) {
  // Misses are remembered too, as empty paths, so a missing sprite does not go to the disk on each
  // draw. A file added after the first lookup is not noticed by this renderer.
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  // A picture of the player's own (a gallery pick) is named by its full path.
  if (std::filesystem::path(name).is_absolute()) {
    std::error_code error;
    // The error code version reports an unreadable path as no file instead of throwing in the
    // middle of a draw.
    return sprites_[name] = std::filesystem::is_regular_file(name, error) ? name : std::string();
  }
  std::string found;
  // A downloaded sprite is named by its file in the asset cache.
  if (std::filesystem::path(name).is_absolute()) {
    if (std::filesystem::exists(name)) found = name;
    sprites_[name] = found;
    return found;
  }
  for (const char* ext : kSpriteExtensions) {
    // Only the existence check adds the content folder; the path handed back stays relative to it.
    const std::string relative = "sprites/" + name + ext;
    if (std::filesystem::exists(std::filesystem::path(contentDir_) / relative)) {
      found = relative;
      break;
    }
  }
  sprites_[name] = found;
  return found;
}

void UiRenderer::LoadSlices() {
  const std::filesystem::path file = std::filesystem::path(contentDir_) / "sprites" / "slices.json";
  std::ifstream in(file);
  // Having no table is normal and leaves every sprite unsliced.
  if (!in) return;
  // Parsing without exceptions turns bad JSON into a discarded value, which the object check below
  // catches.
  const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
  if (!table.is_object()) {
    dflog::Warning("slice borders not read: " + file.string() + " is not a JSON object");
    return;
  }
  for (const auto& [name, borders] : table.items()) {
    // The order matters: get<float> throws on a string, so is_number has to come first. One bad
    // entry is skipped and the rest still load.
    if (!borders.is_array() || borders.size() != 4 || !std::all_of(borders.begin(), borders.end(), [](const auto& v) {
          return v.is_number() && v.template get<float>() >= 0;
        })) {
      dflog::Warning("slice borders of " + name + " in " + file.string() + " are not [left, top, right, bottom]");
      continue;
    }
    slices_[name] = {borders[0].get<float>(), borders[1].get<float>(), borders[2].get<float>(), borders[3].get<float>(), 1};
  }
}

Slice UiRenderer::SliceOf(const std::string& sprite) const {
  auto it = slices_.find(sprite);
  if (it == slices_.end()) return {};
  Slice slice = it->second;
  // Set on a copy at each lookup, because the scale follows the canvas size while the table keeps
  // the sprite's own units.
  slice.scale = Scale();
  return slice;
}

void UiRenderer::Draw(const std::vector<engine::ui::DrawItem>& items, double time) {
  for (const engine::ui::DrawItem& item : items) DrawItemOn(item, time);
}

void UiRenderer::Draw(Canvas& onto, const std::vector<engine::ui::DrawItem>& items, double time) {
  // Positions are still worked out from canvas_, so the other canvas should have the same pixel
  // size.
  out_ = &onto;
  Draw(items, time);
  out_ = &canvas_;
}

Rect UiRenderer::DrawOne(const engine::ui::DrawItem& item, double time) {
  TrackingCanvas tracker(canvas_, true);
  out_ = &tracker;
  DrawItemOn(item, time);
  // The tracker lives on this stack frame, so out_ must be back on the canvas before returning.
  out_ = &canvas_;
  return tracker.Covered();
}

Rect UiRenderer::Cover(const engine::ui::DrawItem& item, double time) {
  // Runs the same code as a real draw, so the two cannot drift apart. The time counts: the caret
  // adds to the box only while it is lit.
  TrackingCanvas tracker(canvas_, false);
  out_ = &tracker;
  DrawItemOn(item, time);
  out_ = &canvas_;
  return tracker.Covered();
}

void UiRenderer::DrawItemOn(const engine::ui::DrawItem& item, double time) {
  // Leaves before any clip is pushed or sprite looked up for an item wholly outside its mask.
  if (item.clip.Intersect(item.rect).Empty()) return;
  ClipScope clip(*out_, ToCanvas(item.clip));
  switch (item.kind) {
    case engine::ui::DrawItem::Kind::Image:
      DrawImage(item);
      // After the image, so the caret lies over the field's background.
      DrawCaret(item, time);
      break;
    case engine::ui::DrawItem::Kind::Text: DrawLabel(item); break;
    case engine::ui::DrawItem::Kind::Quads: DrawQuads(item); break;
  }
}

void UiRenderer::DrawImage(const engine::ui::DrawItem& item) {
  const engine::ui::Image& image = *item.image;
  const Rect dst = ToCanvas(item.rect);
  const Color tint = StateTint(item, ToColor(item.color));
  const std::string path = image.sprite.empty() ? std::string() : SpritePath(image.sprite);
  // A full bar counts as unfilled, so it can still be turned or sliced.
  const bool filled = image.type == engine::ui::ImageType::Filled && image.FillAmount() < 1;
  float radial = 1;
  // The image is always drawn at dst and clipped to part, so a fill cuts it off instead of
  // squeezing it: 200 wide at 0.25 shows the first 50 pixels.
  Rect part = dst;
  if (filled) {
    const float amount = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    switch (image.fillMethod) {
      case engine::ui::FillMethod::Horizontal: part.w = dst.w * amount; break;
      // Fills from the bottom, and y needs the new height first: y 10, height 100 at 0.3 gives
      // height 30 from y 80.
      case engine::ui::FillMethod::Vertical: part.h = dst.h * amount, part.y = dst.y + dst.h - part.h; break;
      case engine::ui::FillMethod::Radial360: radial = amount; break;
    }
  }
  if (const engine::ui::Picture* picture = image.GetPicture()) {
    ClipScope clip(*out_, part);
    // A failed picture falls through to the sprite. This clip ends with the block, so the later
    // steps start from the item's own clip.
    if (out_->DrawPixels(picture->rgba, picture->width, picture->height, dst, picture->mirrored, tint)) return;
  }
  if (item.rotation != 0 && !filled && !path.empty() && out_->DrawImageRotated(path, dst, item.rotation, tint)) return;
  // Panels and buttons keep their corners: their sprites' borders are not stretched.
  if (!filled && !path.empty()) {
    const Slice slice = SliceOf(image.sprite);
    // When slicing fails, the same sprite is tried stretched below.
    if (!slice.Empty() && out_->DrawSlicedImage(path, dst, slice, tint)) return;
  }
  ClipScope clip(*out_, part);
  if (!path.empty() && out_->DrawImage(path, dst, tint, radial)) return;
  if (radial < 1) {
    // No sprite for a ring: a pie of the colour shows how full it is.
    out_->FillPie(dst.x + dst.w / 2, dst.y + dst.h / 2, std::min(dst.w, dst.h) / 2, radial, tint);
    return;
  }
  // The last resort still honours the fill, as the clip cuts this rect down to part.
  out_->FillRect(dst, tint);
}

void UiRenderer::DrawQuads(const engine::ui::DrawItem& item) {
  const float s = Scale();
  for (const engine::ui::SpriteQuad& q : item.quads) {
    const engine::ui::Vec2 size = q.size * s;
    const Rect dst = ToCanvas({q.center.x - q.size.x / 2, q.center.y - q.size.y / 2, q.size.x, q.size.y});
    const Color tint = ToColor(q.color);
    if (q.sprite && !q.sprite->empty()) {
      const std::string path = SpritePath(*q.sprite);
      // A sprite that is missing or fails to draw leaves the quad to the plain shape below.
      if (!path.empty() && out_->DrawImageRotated(path, dst, q.rotation, tint)) continue;
    }
    if (q.circle)
      out_->FillCircle(dst.x + dst.w / 2, dst.y + dst.h / 2, std::min(size.x, size.y) / 2, tint);
    else
      out_->FillRect(dst, tint);
  }
}

void UiRenderer::DrawLabel(const engine::ui::DrawItem& item) {
  const engine::ui::Text& text = *item.text;
  // The item's own scale shrinks the letters themselves, so a small label is not fitted up to its
  // box.
  const float scale = Scale() * item.scale;
  const Rect box = ToCanvas(item.rect);
  const TextLayout layout = FitLayout(*out_, text, box, scale);
  const Color base = ToColor(item.color);
  const float alpha = item.color.a;
  // Spare height is shared by alignment: 60 spare pixels give an offset of 0, 30 or 60. An
  // overflowing layout makes it negative, so centred text spills evenly both ways.
  float y = box.y + (box.h - layout.height) * VerticalOf(text.alignment);
  for (const TextLine& line : layout.lines) {
    const float x = box.x + (box.w - line.width) * HorizontalOf(text.alignment);
    for (const TextPiece& piece : line.pieces) {
      TextStyle style = piece.style;
      // Coloured runs keep their hue but take the item's alpha, so they fade along with the rest
      // of the label.
      style.color = piece.ownColor ? piece.style.color.WithAlpha(alpha) : base;
      // Lines up the bottoms of pieces of different sizes: a 40 pixel piece in a 60 pixel line
      // starts 20 lower.
      const float top = y + (line.height - static_cast<float>(out_->MeasureText("", style).h));
      if (!piece.sprite.empty()) {
        const std::string path = SpritePath(piece.sprite);
        const Rect icon{x + piece.x, top, piece.width, piece.width};
        // White leaves the icon its own colours and only fades it. Without a usable sprite a dot
        // marks the place: radius 12 for a 30 pixel icon.
        if (path.empty() || !out_->DrawImage(path, icon, Color{255, 255, 255, style.color.a}, 1))
          out_->FillCircle(icon.x + icon.w / 2, icon.y + icon.h / 2, icon.w * 0.4f, style.color);
      } else {
        out_->DrawText(piece.text, x + piece.x, top, style);
      }
    }
    y += line.height;
  }
}

void UiRenderer::DrawCaret(const engine::ui::DrawItem& item, double time) {
  const auto* field = item.object->GetComponent<engine::ui::InputField>();
  // Lit in the first half of each second: shown at 3.2, hidden at 3.7.
  if (!field || !field->IsFocused() || std::fmod(time, 1.0) >= 0.5) return;
  const engine::ui::Text* label = field->textComponent.Get();
  if (!label) return;
  const float scale = Scale();
  const Rect box = ToCanvas(engine::ui::WorldRectOf(label->Owner()));
  float size = label->fontSize;
  // Called only for the size DrawLabel shrinks the text to; at the full size the caret would drift
  // from the letters.
  FitLayout(*out_, *label, box, scale, &size);
  const TextParams params{size * scale, label->bold, 0, scale};
  // The label holds the part of the text in view; the caret counts from its first letter.
  const std::string shown = label->GetText();
  // The caret position is a byte offset, while the scroll is counted in code points, so it is
  // converted before the two are compared.
  const size_t typed = engine::ui::CodePointCount(field->GetText().substr(0, field->CaretPosition()));
  // The check keeps the unsigned subtraction from wrapping when the caret lies left of the view.
  // 12 typed with 5 scrolled out leaves 7.
  const size_t before = typed > field->ScrolledOut() ? typed - field->ScrolledOut() : 0;
  size_t cut = 0;
  for (size_t i = 0; i < before && cut < shown.size(); ++i) {
    // Takes one lead byte and then its UTF-8 continuation bytes, so the cut never splits a letter:
    // two steps into "aéb" stop at byte 3.
    do ++cut;
    while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80);
  }
  const TextLayout whole = LayoutText(*out_, engine::ui::ParseRichText(shown, false), params);
  const TextLayout prefix = LayoutText(*out_, engine::ui::ParseRichText(shown.substr(0, cut), false), params);
  // The whole text fixes where the line starts, the prefix how far along the caret is: centred in
  // 200, a text of 100 with a prefix of 60 puts it at 110.
  const float x = box.x + (box.w - whole.width) * HorizontalOf(label->alignment) + prefix.width;
  const float y = box.y + (box.h - whole.height) * VerticalOf(label->alignment);
  // At least 2 pixels wide, so it stays visible on small screens: scale 0.5 would give 1.5.
  out_->FillRect({x, y, std::max(2.0f, 3 * scale), whole.height}, ToColor(label->color));
}

}  // namespace render
