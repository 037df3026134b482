/*
 * Parses markup into a flat list of runs, each carrying its complete style, so readers need no
 * knowledge of nesting. ParseRichText cuts the markup at angle brackets; Parser keeps the state of
 * the open tags and stamps it on each run of text it adds. A tag that Parser refuses is added as
 * plain text. ShownText and LinkAt then walk the runs and must count characters alike.
 */
#include "platform/engine/ui/rich_text.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace engine::ui {
namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr std::array kNamedColors{
    NamedColor{"black", {0, 0, 0, 1}},      NamedColor{"white", {1, 1, 1, 1}},
    NamedColor{"red", {1, 0, 0, 1}},        NamedColor{"green", {0, 1, 0, 1}},
    NamedColor{"blue", {0, 0, 1, 1}},       NamedColor{"yellow", {1, 0.92f, 0.016f, 1}},
    NamedColor{"cyan", {0, 1, 1, 1}},       NamedColor{"magenta", {1, 0, 1, 1}},
    NamedColor{"orange", {1, 0.5f, 0, 1}},  NamedColor{"purple", {0.63f, 0.13f, 0.94f, 1}},
    NamedColor{"grey", {0.5f, 0.5f, 0.5f, 1}}, NamedColor{"gray", {0.5f, 0.5f, 0.5f, 1}},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strips one matching pair of quotes; the length test keeps a lone quote from being taken as both
// ends.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// A tag split into its name and its value: "color=#fff" -> ("color", "#fff");
// "sprite name=\"x\"" -> ("sprite", "x") with the attribute form.
struct Tag {
  // Both views point into the markup, so Parser copies whatever it keeps.
  std::string_view name;
  std::string_view value;
  bool closing = false;
};

Tag SplitTag(std::string_view body) {
  Tag tag;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  size_t cut = body.find_first_of("= ");
  tag.name = body.substr(0, cut);
  if (cut == std::string_view::npos) return tag;
  std::string_view rest = body.substr(cut);
  if (rest.front() == ' ') {
    // attribute form: <sprite name="coin">
    size_t eq = rest.find('=');
    // A space with no '=' after it leaves the value empty: "b x" is simply the tag "b".
    if (eq == std::string_view::npos) return tag;
    rest = rest.substr(eq);
  }
  tag.value = Unquote(rest.substr(1));
  return tag;
}

// Bold, italic and underline are counted, while colours, sizes and links are stacked, so that a
// closing tag brings back the outer value: after red, then blue, then one closing tag, text is red
// again.
class Parser {
 public:
  explicit Parser(RichText& out) : out_(out) {}

  void Text(std::string_view text) {
    for (char c : text) {
      if (c == '\n') {
        LineBreak();
        continue;
      }
      // Text joins the last run while the style is unchanged. Sprite and line break runs take no
      // text, so a new run starts after them.
      if (out_.runs.empty() || !SameStyle(out_.runs.back()) || !out_.runs.back().sprite.empty() ||
          out_.runs.back().lineBreak)
        out_.runs.push_back(Styled());
      out_.runs.back().text += c;
    }
  }

  // Applies a known tag; false when the tag is not markup and must be shown as typed.
  bool Apply(const Tag& tag) {
    if (tag.name == "b") return Flag(bold_, tag);
    if (tag.name == "i") return Flag(italic_, tag);
    if (tag.name == "u") return Flag(underline_, tag);
    if (tag.name == "br" && !tag.closing) {
      LineBreak();
      return true;
    }
    // A closing tag has no colour to parse, but Stack looks at `closing` before it looks at the
    // value.
    if (tag.name == "color") return Stack(colors_, tag, ParseColor(tag.value));
    if (tag.name == "size") {
      std::optional<float> size;
      // strtof needs a terminated string, which a view into the markup is not, hence the copy.
      if (!tag.value.empty()) size = std::strtof(std::string(tag.value).c_str(), nullptr);
      return Stack(sizes_, tag, size);
    }
    if (tag.name == "link") {
      std::optional<std::string> id;
      // An opening tag without an id still pushes an empty one, so that its closing tag does not
      // pop an outer link. LinkAt treats the empty id as no link.
      if (!tag.closing) id = std::string(tag.value);
      return Stack(links_, tag, id);
    }
    if (tag.name == "sprite" && !tag.closing && !tag.value.empty()) {
      TextRun run = Styled();
      run.sprite = std::string(tag.value);
      out_.runs.push_back(std::move(run));
      return true;
    }
    return false;
  }

 private:
  // A closing tag too many is swallowed without taking the depth below zero, which would cancel a
  // later opening tag.
  static bool Flag(int& depth, const Tag& tag) {
    if (tag.closing) {
      if (depth > 0) --depth;
    } else {
      ++depth;
    }
    return true;
  }

  // An opening tag without a usable value is refused and so appears as typed; a closing tag is
  // accepted even when nothing is open.
  template <typename T>
  static bool Stack(std::vector<T>& stack, const Tag& tag, std::optional<T> value) {
    if (tag.closing) {
      if (!stack.empty()) stack.pop_back();
      return true;
    }
    if (!value) return false;
    stack.push_back(*value);
    return true;
  }

  // The break run gets no style, so even inside a link the break itself belongs to none.
  void LineBreak() {
    TextRun run;
    run.lineBreak = true;
    out_.runs.push_back(run);
  }

  TextRun Styled() const {
    TextRun run;
    run.bold = bold_ > 0;
    run.italic = italic_ > 0;
    run.underline = underline_ > 0;
    if (!colors_.empty()) run.color = colors_.back();
    if (!sizes_.empty()) run.size = sizes_.back();
    if (!links_.empty()) run.link = links_.back();
    return run;
  }

  bool SameStyle(const TextRun& r) const {
    TextRun s = Styled();
    return r.bold == s.bold && r.italic == s.italic && r.underline == s.underline &&
           r.color == s.color && r.size == s.size && r.link == s.link;
  }

  RichText& out_;
  int bold_ = 0, italic_ = 0, underline_ = 0;
  std::vector<Color> colors_;
  std::vector<float> sizes_;
  std::vector<std::string> links_;
};

}  // namespace

// Takes a colour name, matched by exact case, or '#' with 3, 6 or 8 hex digits. Alpha stays 1
// unless the 8 digit form gives it.
std::optional<Color> ParseColor(std::string_view text) {
  text = Unquote(text);
  if (!text.empty() && text.front() == '#') {
    std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::array<float, 4> ch{0, 0, 0, 1};
    size_t step = hex.size() == 3 ? 1 : 2;
    for (size_t i = 0; i * step < hex.size(); ++i) {
      int hi = HexDigit(hex[i * step]);
      // In the short form a digit stands for both halves: "#f80" gives 255, 136 and 0.
      int lo = step == 2 ? HexDigit(hex[i * step + 1]) : hi;
      if (hi < 0 || lo < 0) return std::nullopt;
      ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
  }
  for (const auto& named : kNamedColors)
    if (named.name == text) return named.color;
  return std::nullopt;
}

RichText ParseRichText(std::string_view markup, bool richText) {
  RichText out;
  Parser parser(out);
  if (!richText) {
    parser.Text(markup);
    return out;
  }
  size_t pos = 0;
  while (pos < markup.size()) {
    size_t open = markup.find('<', pos);
    if (open == std::string_view::npos) {
      parser.Text(markup.substr(pos));
      break;
    }
    parser.Text(markup.substr(pos, open - pos));
    size_t close = markup.find('>', open + 1);
    size_t reopen = markup.find('<', open + 1);
    // This '<' opens no tag if no '>' follows or another '<' comes first. Going on just behind it
    // gives the next one its chance: in "a < b <b>x</b>" the first is shown and the second starts
    // bold.
    if (close == std::string_view::npos || (reopen != std::string_view::npos && reopen < close)) {
      parser.Text("<");
      pos = open + 1;
      continue;
    }
    if (!parser.Apply(SplitTag(markup.substr(open + 1, close - open - 1))))
      parser.Text(markup.substr(open, close - open + 1));
    pos = close + 1;
  }
  return out;
}

std::string RichText::ShownText() const {
  std::string shown;
  for (const auto& run : runs) shown += run.lineBreak ? std::string("\n") : run.text;
  return shown;
}

// The index counts bytes of ShownText, so a line break is 1 and a sprite run, having no text, is
// 0. An index past the end gives no link.
std::optional<std::string> RichText::LinkAt(size_t shownIndex) const {
  size_t at = 0;
  for (const auto& run : runs) {
    size_t len = run.lineBreak ? 1 : run.text.size();
    if (shownIndex < at + len) {
      if (run.link.empty()) return std::nullopt;
      return run.link;
    }
    at += len;
  }
  return std::nullopt;
}

std::vector<std::string> RichText::Sprites() const {
  std::vector<std::string> names;
  for (const auto& run : runs)
    if (!run.sprite.empty()) names.push_back(run.sprite);
  return names;
}

std::string EscapeRichText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    // The bytes added behind '<' become the start of the tag's name, so Parser knows no such tag:
    // an escaped "<b>" is shown instead of turning the text bold.
    if (c == '<') out += "\xE2\x80\x8B";
  }
  return out;
}

}  // namespace engine::ui
