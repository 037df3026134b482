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
  for (const auto& run : runs.runs)
    if (!run.sprite.empty()) widest += fontSize;
  return {widest, std::max(count, 1) * fontSize * 1.2f};
}

}  // namespace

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
