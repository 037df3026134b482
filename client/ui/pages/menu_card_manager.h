#pragma once
// The menus' card theme event: when the brand or theme changes, every card view
// that shows themed assets is told to load them again for the given text.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

class MenuCardManager : public engine::Component {
 public:
  struct CardEvent {
    static engine::Event<const std::string&>& OnEvent();
    static engine::ListenerId Register(std::function<void(const std::string&)> callback) {
      return OnEvent().AddListener(std::move(callback));
    }
    static void Unregister(engine::ListenerId id) { OnEvent().RemoveListener(id); }
    static void Trigger(const std::string& n) { OnEvent().Invoke(n); }
  };

  // Every holder reloads its brand assets, whatever the argument says.
  void ChangeCard(const std::string& /*n*/) { CardEvent::Trigger("Brand"); }
};

// The in-match variant: raises the event once when it starts.
class InGameMenuCardManager : public MenuCardManager {
 protected:
  void Start() override { ChangeCard(""); }
};
