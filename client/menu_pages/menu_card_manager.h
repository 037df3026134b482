#pragma once
// The menus' card manager: when the brand or theme changes, every card view that
// shows themed assets is told to load them again (the card event).

#include <string>

#include "client/services/menu_card_event.h"
#include "platform/engine/component.h"

class MenuCardManager : public engine::Component {
 public:
  using CardEvent = MenuCardEvent;

  // Every holder reloads its brand assets, whatever the argument says.
  void ChangeCard(const std::string& /*n*/) { CardEvent::Trigger("Brand"); }
};

// The in-match variant: raises the event once when it starts.
class InGameMenuCardManager : public MenuCardManager {
 protected:
  void Start() override { ChangeCard(""); }
};
