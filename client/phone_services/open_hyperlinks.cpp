/*
 * Takes a tapped link's identifier as the address and passes it to one opener shared by all
 * instances.
 */
#include "client/phone_services/open_hyperlinks.h"

#include "platform/log/log.h"

namespace {

std::shared_ptr<phone::LinkOpener>& Opener() {
  static std::shared_ptr<phone::LinkOpener> opener;
  return opener;
}

}  // namespace

void OpenHyperlinks::SetLinkOpener(std::shared_ptr<phone::LinkOpener> opener) { Opener() = std::move(opener); }

bool OpenHyperlinks::Open(std::string_view url) {
  if (!Opener()) {
    dflog::Warning("OpenHyperlinks: no link opener on this platform");
    return false;
  }
  return Opener()->Open(url);
}

void OpenHyperlinks::OnPointerClick(const PointerEventData& pointer) {
  const std::string id = LinkedText::LinkUnder(*this, pointer);
  // A tap beside the links ends here, so it does not log the warning about a missing opener.
  if (!id.empty()) Open(id);
}
