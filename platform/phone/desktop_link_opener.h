#pragma once
// Opens web addresses with the desktop's opener ("xdg-open" unless configured).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/link_opener.h"

namespace phone {

class DesktopLinkOpener : public LinkOpener {
 public:
  using Launcher = std::function<std::optional<std::string>(const std::vector<std::string>&)>;

  explicit DesktopLinkOpener(std::string program = "xdg-open", Launcher launcher = {});
  bool Open(std::string_view url) override;

 private:
  std::string program_;
  Launcher launcher_;
};

}  // namespace phone
