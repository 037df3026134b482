#include "platform/phone/desktop_link_opener.h"

#include "platform/log/log.h"
#include "platform/phone/process_launcher.h"

namespace phone {

DesktopLinkOpener::DesktopLinkOpener(std::string program, Launcher launcher)
    : program_(std::move(program)), launcher_(launcher ? std::move(launcher) : Launcher(LaunchDetached)) {}

bool DesktopLinkOpener::Open(std::string_view url) {
  if (!CheckOpenable(url)) return false;
  if (const auto error = launcher_({program_, std::string(url)})) {
    dflog::Warning("could not open link: " + *error);
    return false;
  }
  return true;
}

}  // namespace phone
