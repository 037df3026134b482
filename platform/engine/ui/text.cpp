/*
 * Parses a label's text into runs and measures them, with the installed metrics or a fixed
 * advance. SetText and SetRichText parse again at once, so the runs follow both the text and the
 * switch. OffsetOf measures a prefix of the runs, and IndexAt compares those offsets with an x
 * position to find the byte index of a character.
 */
#include "platform/engine/ui/text.h"

#include <algorithm>
#include <sstream>

#include "platform/engine/ui/input_rules.h"

namespace engine::ui {
namespace {

Text::Measure& CurrentMeasure() {
  static Text::Measure measure;
  return measure;
}

// Headless metrics: every code point is half the font size wide, lines 1.2 high.
Vec2 FixedAdvance(const RichText& runs, float fontSize, float wrapWidth) {
  float advance = fontSize * 0.5f;
  std::istringstream lines(runs.ShownText());
  std::string line;
  float widest = 0;
  int count = 0;
  while (std::getline(lines, line)) {
    float width = static_cast<float>(CodePointCount(line)) * advance;
    int wraps = (wrapWidth > 0 && width > wrapWidth) ? static_cast<int>(width / wrapWidth) : 0;
    widest = std::max(widest, wrapWidth > 0 ? std::min(width, wrapWidth) : width);
    count += 1 + wraps;
  }
  // A sprite adds one font size to the widest line, whichever line it stands on.
  for (const auto& run : runs.runs)
    if (!run.sprite.empty()) widest += fontSize;
  // Empty text still takes the height of one line.
  return {widest, std::max(count, 1) * fontSize * 1.2f};
}

// The runs of the first `bytes` bytes of the shown text (sprites before the cut kept).
RichText Prefix(const RichText& all, size_t bytes) {
  RichText out;
  for (const TextRun& run : all.runs) {
    const size_t shown = run.lineBreak ? 1 : run.text.size();
    // A sprite has no shown bytes, so one right at the cut is kept and counts towards the offset
    // of the character after it.
    if (bytes == 0 && shown > 0) break;
    TextRun part = run;
    if (shown > bytes) part.text.resize(bytes);
    bytes -= std::min(bytes, shown);
    out.runs.push_back(std::move(part));
  }
  return out;
}

// UTF-8 continuation bytes have the form 10xxxxxx; the end of the string counts as a boundary too.
bool StartsCodePoint(const std::string& s, size_t i) { return i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80; }

}  // namespace

float Text::OffsetOf(size_t index, float boxWidth) const {
  const Measure& measure = CurrentMeasure();
  const auto width = [&](const RichText& r) { return (measure ? measure(r, fontSize, 0) : FixedAdvance(r, fontSize, 0)).x; };
  const float full = width(runs_);
  float start = 0;
  switch (alignment) {
    case TextAlign::Top: case TextAlign::Center: case TextAlign::Bottom: start = (boxWidth - full) / 2; break;
    case TextAlign::TopRight: case TextAlign::Right: case TextAlign::BottomRight: start = boxWidth - full; break;
    default: break;
  }
  // Centred text 160 wide in a box of 400 starts at 120; the width before the index is added to
  // that.
  return start + width(Prefix(runs_, index));
}

std::optional<size_t> Text::IndexAt(float x, float boxWidth) const {
  const std::string shown = ShownText();
  if (shown.empty() || x < OffsetOf(0, boxWidth)) return std::nullopt;
  // The last character that starts at or before x; past the end of the text, none.
  std::optional<size_t> at;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (!StartsCodePoint(shown, i)) continue;
    if (OffsetOf(i, boxWidth) > x) break;
    at = i;
  }
  if (at && x >= OffsetOf(shown.size(), boxWidth)) return std::nullopt;
  return at;
}

void Text::SetText(std::string_view text) {
  text_ = std::string(text);
  runs_ = ParseRichText(text_, richText_);
}

void Text::SetRichText(bool on) {
  richText_ = on;
  runs_ = ParseRichText(text_, richText_);
}

Vec2 Text::PreferredSize(float wrapWidth) const {
  const Measure& measure = CurrentMeasure();
  return measure ? measure(runs_, fontSize, wrapWidth) : FixedAdvance(runs_, fontSize, wrapWidth);
}

void Text::SetMeasure(Measure measure) { CurrentMeasure() = std::move(measure); }

}  // namespace engine::ui
