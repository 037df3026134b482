#pragma once
// The operating system's handler for web addresses (the browser). Only http and
// https addresses are handed on: a link text comes from outside (chat, pages),
// and other schemes (file:, javascript:, intent:...) could open local files or apps.

#include <string>
#include <string_view>
#include <vector>

namespace phone {

// True for "http://" or "https://" (any letter case) followed by a host, with no
// blanks or control characters anywhere.
bool IsWebAddress(std::string_view url);

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Hands a web address to the system; false (with a logged line) when refused or failed.
  virtual bool Open(std::string_view url) = 0;
};

// Logs the refusal and returns false when `url` is not a web address.
bool CheckOpenable(std::string_view url);

// Records what was opened; refuses what the real opener refuses.
class FakeLinkOpener : public LinkOpener {
 public:
  bool Open(std::string_view url) override;
  std::vector<std::string> opened;
  bool failNext = false;
};

}  // namespace phone
