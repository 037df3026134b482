#pragma once
// A label. Its text may carry rich-text markup (see rich_text.h); the parsed runs
// are what a renderer draws and what tests read as shown.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/text_target.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rich_text.h"

namespace engine::ui {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic, public TextTarget {
 public:
  Text() { raycastTarget = false; }

  const std::string& GetText() const override { return text_; }
  void SetText(std::string_view text) override;
  const RichText& Runs() const { return runs_; }
  std::string ShownText() const { return runs_.ShownText(); }

  float fontSize = 36;
  TextAlign alignment = TextAlign::Center;
  bool wordWrap = true;
  bool bold = false;

  bool RichTextEnabled() const { return richText_; }
  void SetRichText(bool on);

  // The size the text asks for at its font size, wrapped at `wrapWidth` (0: no wrap).
  Vec2 PreferredSize(float wrapWidth = 0) const;

  // For a text shown on one line in a box `boxWidth` wide (at its alignment): where the
  // shown character at byte `index` of ShownText starts, from the box's left edge, and
  // the character under `x` (none left or right of the text). Taps on links resolve so.
  float OffsetOf(size_t index, float boxWidth) const;
  std::optional<size_t> IndexAt(float x, float boxWidth) const;

  // The renderer installs its font metrics; without one a fixed advance is assumed.
  using Measure = std::function<Vec2(const RichText&, float fontSize, float wrapWidth)>;
  static void SetMeasure(Measure measure);

 private:
  std::string text_;
  RichText runs_;
  bool richText_ = true;
};

}  // namespace engine::ui
