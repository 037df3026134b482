/*
 * Holds the single event that Register, Unregister and Trigger share, created on first use.
 */
#include "client/services/menu_card_event.h"

engine::Event<const std::string&>& MenuCardEvent::OnEvent() {
  static engine::Event<const std::string&> event;
  return event;
}
