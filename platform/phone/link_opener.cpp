/*
 * Judges links by their text alone: no blanks or control characters, a known scheme, then a host.
 * CheckOpenable adds the logged refusal to that test, and the fake opener goes through it before
 * it fails on request or records anything.
 */
#include "platform/phone/link_opener.h"

#include <algorithm>
#include <cctype>

#include "platform/log/log.h"
#include "platform/phone/log_text.h"

namespace phone {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The size test must come first, as std::equal reads prefix.size() characters of text.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  const auto bad = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; };
  if (std::any_of(url.begin(), url.end(), bad)) return false;
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (!StartsWithNoCase(url, scheme)) continue;
    const std::string_view rest = url.substr(scheme.size());
    const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    return !host.empty() && host.front() != '@' && host.front() != ':';
  }
  return false;
}

bool CheckOpenable(std::string_view url) {
  if (IsWebAddress(url)) return true;
  dflog::Warning("refused to open a link that is not an http or https address: " + ForLog(url));
  return false;
}

bool FakeLinkOpener::Open(std::string_view url) {
  if (!CheckOpenable(url)) return false;
  // A refused link has already returned, so failNext stays set for the next accepted one.
  if (failNext) {
    failNext = false;
    return false;
  }
  opened.emplace_back(url);
  return true;
}

}  // namespace phone
