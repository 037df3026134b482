#pragma once
// The main menu: the hub from which the player picks a mode and opens the wallet,
// settings, profile and leaderboards; it shows the player's name, country and
// balance. Named events (from its buttons, cards and the session) become the next
// match's type and a game state. It also switches between online and offline mode.

#include <functional>
#include <string>
#include <vector>

#include "client/services/page.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class MainMenuPage : public Page {
 public:
  engine::Ref<engine::ui::Text> _usernameText;
  engine::Ref<engine::ui::Text> _countryText;
  engine::Ref<engine::ui::Text> _userCurrencyText;
  engine::Ref<engine::GameObject> _currencyPanel;
  engine::Ref<engine::ui::Image> _countryFlagImage;
  engine::Ref<engine::ui::Button> _settingsButton;
  engine::Ref<engine::ui::Button> _chatButton;  // opens the chat window
  engine::Ref<engine::ui::Button> _noInternetButton;
  engine::Ref<engine::ui::Button> _walletButton, _verificationButton, _tournamentButton, _liveButton, _oneOnOneButton,
      _virtualLeagueButton, _playWithFriendsButton, _pwfLeagueButton, _localVsButton, _playWithAIButton,
      _leaderboardButton, _infoButton, _profileButton, quickChallengeButton, _streamMenuButton,
      _playerLobbyButton;
  // The players' messaging group and the group of the player's country (links of the client settings).
  engine::Ref<engine::ui::Button> _waButton, _waLocalButton;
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
  void SetUserName(const std::string& name);
  void SetCountry(const std::string& country);
  void SetUserCurrency(const std::string& currency, double balance);
  // Asks the server for the wallet and shows its balance.
  void RefreshBalance();
  void HandleLeaderboardButton();
  void HandleTournamentButton();

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnToggle(bool on, const StateData& state) override;

 private:
  engine::ListenerId sessionEvents_ = 0;
};
