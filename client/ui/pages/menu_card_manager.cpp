/*
 * Keeps one function-local static event, so registering and triggering reach the same listeners.
 */
#include "client/ui/pages/menu_card_manager.h"

engine::Event<const std::string&>& MenuCardManager::CardEvent::OnEvent() {
  static engine::Event<const std::string&> event;
  return event;
}
