#pragma once
// The main menu page, as far as the start-up road needs it: the check that a player
// is logged in, the player's name and country, offline mode, the settings button,
// and the named main-menu events with their channel.

#include <functional>
#include <string>
#include <vector>

#include "client/services/page.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class MainMenuPage : public Page {
 public:
  engine::Ref<engine::ui::Text> _usernameText;
  engine::Ref<engine::ui::Text> _countryText;
  engine::Ref<engine::ui::Button> _settingsButton;
  engine::Ref<engine::ui::Button> _noInternetButton;
  std::vector<engine::Ref<engine::GameObject>> _onlineOnlyObjects;

  // The channel every main-menu event is passed to.
  struct Event {
    static engine::Event<const std::string&>& OnEvent();
    static void Trigger(const std::string& name) { OnEvent().Invoke(name); }
  };

  void MainMenuEvents(const std::string& eventName);
  // Whether a player id is stored; without one the log-in state is set.
  bool CheckPlayerIsLoggedIn();
  void SetOfflineMode(bool enable);

 protected:
  void OnAwake() override;
  void OnStart() override;
};
