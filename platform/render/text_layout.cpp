/*
 * Breaks rich text into lines of positioned pieces, measuring with the canvas that will draw them.
 * LayoutText turns each run into a style and feeds it to a LineBuilder, which splits text into
 * words, wraps them, and joins neighbours of equal style. Finish then trims the lines and adds up
 * the total size, so it has to come last.
 */
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

Color ToColor(const engine::ui::Color& c) {
  // Clamped before scaling so that a value out of range cannot wrap around in the byte; 0.5
  // becomes 128.
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Holds the layout as it grows. There is at least one line from the start, so the last line can
// always be written to.
class LineBuilder {
 public:
  LineBuilder(Canvas& canvas, float wrapWidth) : canvas_(canvas), wrap_(wrapWidth) { out_.lines.emplace_back(); }

  // The minimum height keeps a line with nothing on it as tall as a line of text.
  void Break(float minHeight) {
    TextLine& line = out_.lines.back();
    line.height = std::max(line.height, minHeight);
    out_.lines.emplace_back();
  }

  // Adds words one at a time so a line breaks between words, never inside one.
  void AddText(const std::string& text, const TextPiece& proto) {
    size_t start = 0;
    while (start < text.size()) {
      // "two words" gives "two " and "words"; a second space in a row becomes a word of its own.
      size_t end = text.find(' ', start);
      end = end == std::string::npos ? text.size() : end + 1;  // the space stays with its word
      AddWord(text.substr(start, end - start), proto);
      start = end;
    }
  }

  void AddIcon(const TextPiece& proto) {
    const float side = static_cast<float>(proto.style.size);
    // As wide as the font size, but as tall as a line of text in that style, so an icon does not
    // change the line's height.
    Place(proto, side, static_cast<float>(canvas_.MeasureText("", proto.style).h));
  }

  TextLayout Finish() {
    for (TextLine& line : out_.lines) {
      // A trailing space of a wrapped line takes no room.
      if (!line.pieces.empty() && !line.pieces.back().text.empty() && line.pieces.back().text.back() == ' ') {
        TextPiece& last = line.pieces.back();
        last.text.pop_back();
        const float trimmed = static_cast<float>(canvas_.MeasureText(last.text, last.style).w);
        line.width -= last.width - trimmed;
        last.width = trimmed;
      }
      out_.width = std::max(out_.width, line.width);
      out_.height += line.height;
    }
    // The layout is moved out, so the builder is finished after this.
    return std::move(out_);
  }

 private:
  void AddWord(const std::string& word, const TextPiece& proto) {
    const TextSize size = canvas_.MeasureText(word, proto.style);
    // Its trailing space may hang past the wrap width.
    float fit = static_cast<float>(size.w);
    if (word.size() > 1 && word.back() == ' ')
      fit = static_cast<float>(canvas_.MeasureText(std::string_view(word).substr(0, word.size() - 1), proto.style).w);
    TextPiece piece = proto;
    piece.text = word;
    Place(piece, static_cast<float>(size.w), static_cast<float>(size.h), fit);
  }

  // `width` is the room the piece takes, `fit` the part that must lie within the wrap width; left
  // out, they are the same.
  void Place(TextPiece piece, float width, float height, float fit = -1) {
    if (fit < 0) fit = width;
    TextLine* line = &out_.lines.back();
    // Wrap before a word that would overflow, unless the line is empty (a long word overflows).
    const bool startsWithSpace = !piece.text.empty() && piece.text.front() == ' ';
    // With a wrap of 100 and 60 already used, a word 45 wide, or 40 without its space, stays: 60 +
    // 40 is within 100.5. The half pixel allows for rounding. A piece that starts with a space
    // never wraps, so it cannot indent the next line.
    if (wrap_ > 0 && !line->pieces.empty() && line->width + fit > wrap_ + 0.5f && !startsWithSpace) {
      out_.lines.emplace_back();
      line = &out_.lines.back();
    }
    piece.x = line->width;
    piece.width = width;
    line->width += width;
    line->height = std::max(line->height, height);
    // Runs of the same style join, so a line is drawn in as few pieces as it has styles.
    if (!line->pieces.empty()) {
      TextPiece& last = line->pieces.back();
      if (last.sprite.empty() && piece.sprite.empty() && last.style.size == piece.style.size &&
          last.style.bold == piece.style.bold &&
          last.style.italic == piece.style.italic && last.style.underline == piece.style.underline &&
          last.ownColor == piece.ownColor && last.style.color == piece.style.color) {
        last.text += piece.text;
        // Measured again as a whole, since kerning and rounding can make joined text differ from
        // the sum of its parts.
        last.width = static_cast<float>(canvas_.MeasureText(last.text, last.style).w);
        line->width = last.x + last.width;
        return;
      }
    }
    line->pieces.push_back(std::move(piece));
  }

  Canvas& canvas_;
  float wrap_;
  TextLayout out_;
};

}  // namespace

TextLayout LayoutText(Canvas& canvas, const engine::ui::RichText& text, const TextParams& params) {
  LineBuilder builder(canvas, params.wrapWidth);
  TextStyle base;
  // Rounding a tiny size could give 0, so at least one pixel is kept.
  base.size = std::max(1, static_cast<int>(std::lround(params.fontSize)));
  base.bold = params.bold;
  const float baseHeight = static_cast<float>(canvas.MeasureText("", base).h);
  for (const engine::ui::TextRun& run : text.runs) {
    if (run.lineBreak) {
      builder.Break(baseHeight);
      continue;
    }
    TextPiece proto;
    proto.style = base;
    // A run's size is in reference pixels: 20 at a scale of 1.5 becomes 30. Zero keeps the label's
    // size, which is already in canvas pixels.
    if (run.size > 0) proto.style.size = std::max(1, static_cast<int>(std::lround(run.size * params.scale)));
    proto.style.bold = base.bold || run.bold;
    proto.style.italic = run.italic;
    // A link is underlined even when its run does not ask for it.
    proto.style.underline = run.underline || !run.link.empty();
    if (run.color) {
      proto.style.color = ToColor(*run.color);
      proto.ownColor = true;
    }
    // A run with a sprite is laid out as an icon and its text, if any, is ignored.
    if (!run.sprite.empty()) {
      proto.sprite = run.sprite;
      builder.AddIcon(proto);
    } else if (!run.text.empty()) {
      builder.AddText(run.text, proto);
    }
  }
  TextLayout layout = builder.Finish();
  // Text with nothing to show still takes the height of one line.
  if (layout.height <= 0) layout.height = baseHeight;
  return layout;
}

}  // namespace render
