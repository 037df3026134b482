/*
 * Decides byte by byte what a field accepts, and does the UTF-8 stepping that the caret and the
 * masking rely on. Positions are byte offsets. Nothing here checks that the text is valid UTF-8.
 */
#include "platform/engine/ui/input_rules.h"

#include <cctype>

namespace engine::ui {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Matches bytes of the form 10xxxxxx, which carry on the code point before them.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool EmailAccepts(std::string_view text, size_t pos, char c) {
  // The cast is needed because isalnum is undefined for negative char values.
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  if (c == '@') return text.find('@') == std::string_view::npos;
  if (c == '.') {
    // Both neighbours count, as the caret may be inside the text: "a.b" refuses a dot at 1 and at
    // 2, but takes one at 3.
    bool afterDot = pos > 0 && text[pos - 1] == '.';
    bool beforeDot = pos < text.size() && text[pos] == '.';
    return !afterDot && !beforeDot;
  }
  return std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

}  // namespace

bool IsSecret(ContentType type) { return type == ContentType::Password || type == ContentType::Pin; }

char ValidateTyped(ContentType type, std::string_view text, size_t pos, char c) {
  if (c == '\n' || c == '\r' || c == '\0') return '\0';  // fields are single-line
  switch (type) {
    case ContentType::Standard:
    case ContentType::Password:
      return c;
    case ContentType::Pin:
      return IsDigit(c) ? c : '\0';
    case ContentType::IntegerNumber:
      // A digit may not go ahead of the sign: "-5" refuses one at position 0 and takes it at 1.
      if (IsDigit(c)) return (pos == 0 && !text.empty() && text[0] == '-') ? '\0' : c;
      return (c == '-' && pos == 0 && text.find('-') == std::string_view::npos) ? c : '\0';
    case ContentType::PhoneNumber:
      if (IsDigit(c)) return (pos == 0 && !text.empty() && text[0] == '+') ? '\0' : c;
      return (c == '+' && pos == 0 && text.find('+') == std::string_view::npos) ? c : '\0';
    case ContentType::EmailAddress:
      return EmailAccepts(text, pos, c) ? c : '\0';
  }
  return '\0';
}

std::string MaskedText(ContentType type, std::string_view text, char mask) {
  if (!IsSecret(type)) return std::string(text);
  return std::string(CodePointCount(text), mask);
}

size_t PreviousCodePoint(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  // From the end of "aé" (3 bytes) this steps to 2, a continuation byte, then to 1, where é
  // starts.
  --pos;
  while (pos > 0 && IsContinuation(text[pos])) --pos;
  return pos;
}

size_t NextCodePoint(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  ++pos;
  while (pos < text.size() && IsContinuation(text[pos])) ++pos;
  return pos;
}

size_t CodePointCount(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (!IsContinuation(c)) ++count;
  return count;
}

}  // namespace engine::ui
