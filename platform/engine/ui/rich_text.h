#pragma once
// The rich-text markup of labels: <b>, <i>, <u>, <color=...>, <size=...>,
// <sprite name="x"> (or <sprite=N>), <link="id">, <br> and "\n". Parsing gives
// text runs with their style, which the renderer draws and tests read. A tag the
// markup does not know is shown as typed, as is any text when rich text is off.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/ui_types.h"

namespace engine::ui {

struct TextRun {
  std::string text;            // empty for a sprite or a line break
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::optional<Color> color;  // none: the label's own colour
  float size = 0;              // 0: the label's own font size
  std::string sprite;          // the icon's name when this run is a sprite
  std::string link;            // the id of the enclosing link, if any
  bool lineBreak = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct RichText {
  std::vector<TextRun> runs;

  // What a reader sees: the text of the runs, line breaks as "\n", sprites left out.
  std::string ShownText() const;
  // The link id under a character index of ShownText (the way a tap on a link is resolved).
  std::optional<std::string> LinkAt(size_t shownIndex) const;
  std::vector<std::string> Sprites() const;
};

RichText ParseRichText(std::string_view markup, bool richText = true);

// Text from outside (a peer's chat line, a name) made safe to put into markup: every
// "<" is followed by an invisible zero-width space, so no tag in it is recognised
// and the reader sees the text as typed.
std::string EscapeRichText(std::string_view text);

}  // namespace engine::ui
