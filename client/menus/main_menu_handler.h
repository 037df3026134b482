#pragma once
// The main-menu scene's routing: each menu state opens its page or widget. Leaving
// the scene drops every state handler, so each scene registers its own again.

#include "client/services/ui_ids.h"
#include "platform/engine/component.h"

class MainMenuHandler : public engine::Component {
 public:
  static inline MainMenuHandler* singleton = nullptr;

  // Goes to a table page, telling it whether it was opened from elsewhere than the leaderboard.
  void GoToTableMenu(Page_ID menu);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Logout();
  void MainMenu();
  void QuickplaySelection() { GoToTableMenu(Page_ID::OneOnOneMenu); }
  void LeagueSelection() { GoToTableMenu(Page_ID::LeagueMenu); }
  void ChallangeSelection() { GoToTableMenu(Page_ID::PWFMenu); }
  void PWFLeagueSelection() { GoToTableMenu(Page_ID::PWFLeagueTable); }
  void QuickPWFLeagueSelection() { GoToTableMenu(Page_ID::QuickPWFLeagueTable); }
  void SelectFormation();
  void LeaderboardPWFMenu() { GoToTableMenu(Page_ID::LeaderboardPWFMenu); }
  void ShowLeaderBoard();
  void MatchMakingPage() { Go(Page_ID::MatchMaking); }
  void ShowChallengeFriendsScreen();
  void MainMenuOffline();
  void ShowOnlinePLayers() { Go(Page_ID::PlayerOnline); }
  void LiveMenu() { Go(Page_ID::LiveRoom); }
  void ShowTournamentMenu() { Go(Page_ID::ZoneMainMenu); }
  void ShowVerificationMenu() { Go(Page_ID::VerificationPage); }
  void ShowPlayerProfileMenu();
  static void Go(Page_ID page);
};
