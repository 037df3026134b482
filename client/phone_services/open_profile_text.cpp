/*
 * Passes the identifier in a tapped link to one shared menu callback.
 */
#include "client/phone_services/open_profile_text.h"

#include "platform/log/log.h"
#include "platform/phone/log_text.h"

namespace {

OpenProfileText::PlayerMenu& Menu() {
  static OpenProfileText::PlayerMenu menu;
  return menu;
}

}  // namespace

void OpenProfileText::SetPlayerMenu(PlayerMenu menu) { Menu() = std::move(menu); }

void OpenProfileText::OnPointerClick(const PointerEventData& pointer) {
  const std::string id = LinkedText::LinkUnder(*this, pointer);
  if (id.empty()) return;
  dflog::Info("clicked: " + phone::ForLog(id));
  // Calling an empty std::function throws, so with no menu set the tap is only logged.
  if (Menu()) Menu()(id);
}
