/*
 * Reads values out of a parsed request, builds the JSON and text answers, and holds the decoding
 * helpers under both. A query lookup splits the raw text with ParseUrlEncoded, which decodes each
 * half through PercentDecode, so one bad escape travels back up as nullopt. The answer builders
 * stack: TryLater extends Error, and Error and Text both go through Json. Nothing here keeps state
 * between calls.
 */
#include "servers/core/http_message.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

// Folds ASCII A to Z only, whatever the locale; other bytes must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The first matching header wins; a repeated one further down is not seen.
std::optional<std::string> Request::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameLetters(key, name)) return value;
  }
  return std::nullopt;
}

// Parses the whole query on each call. A malformed escape in any pair gives nullopt even for a
// well-formed name, and of duplicate names the first wins.
std::optional<std::string> Request::QueryValue(std::string_view name) const {
  auto pairs = ParseUrlEncoded(query);
  if (!pairs) return std::nullopt;
  for (auto& [key, value] : *pairs) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::optional<std::string> Request::Param(std::string_view name) const {
  // The map's std::less<> comparator lets a string_view be looked up without building a string.
  auto it = params.find(name);
  if (it == params.end()) return std::nullopt;
  return it->second;
}

std::string Request::BearerToken() const {
  std::string value = Header("Authorization").value_or("");
  // The scheme ("Bearer", or the client's own "b") in any case, as HTTP has it.
  const std::size_t space = value.find(' ');
  if (space != std::string::npos) {
    const std::string_view scheme(value.data(), space);
    // An unknown scheme stays in the value: "Basic good" comes back whole, while "b good" becomes
    // "good".
    if (SameLetters(scheme, "bearer") || SameLetters(scheme, "b")) value.erase(0, space + 1);
  }
  while (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return value;
}

Response Response::Json(int status, std::string body) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

Response Response::Text(int status, std::string body) {
  Response r = Json(status, std::move(body));
  r.contentType = "text/plain; charset=utf-8";
  return r;
}

// The message must be valid UTF-8, because dump() throws on anything else.
Response Response::Error(int status, std::string_view message) {
  nlohmann::ordered_json body;
  body["status"] = false;
  body["message"] = std::string(message);
  return Json(status, body.dump());
}

Response Response::TryLater(int status, std::string_view message, int retryAfterSeconds) {
  Response r = Error(status, message);
  // Zero or negative waits are sent as 1.
  r.headers.emplace_back("Retry-After", std::to_string(retryAfterSeconds < 1 ? 1 : retryAfterSeconds));
  return r;
}

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both hex digits must exist: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41" passes
      // and gives 4 * 16 + 1 = 65, "A".
      if (i + 2 >= text.size()) return std::nullopt;
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Splits before decoding, so an escaped "%26" or "%3D" stays inside its key or value. "a=1&&b"
// gives ("a", "1") and ("b", ""): empty parts are skipped and a key without "=" gets an empty
// value.
std::optional<std::vector<std::pair<std::string, std::string>>> ParseUrlEncoded(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!text.empty()) {
    const std::size_t amp = text.find('&');
    const std::string_view part = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (part.empty()) continue;
    const std::size_t eq = part.find('=');
    auto key = PercentDecode(part.substr(0, eq), true);
    auto value = PercentDecode(eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1), true);
    if (!key || !value) return std::nullopt;
    pairs.emplace_back(std::move(*key), std::move(*value));
  }
  return pairs;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused here, which also keeps the reads below
    // in bounds.
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
      cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is indexed by the number of continuation bytes, so C0 80 decodes to 0, falls below 0x80
    // and is refused.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace server
