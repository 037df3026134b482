/*
 * Ties game states to the screens of the main menu scene. Awake registers a handler for each state
 * in a table; when the state is entered, its handler opens a page, adds a widget or, for the
 * log-in state, logs the player out. Handlers hold a pointer to this object, so they must not
 * outlive it. The UI manager may be absent, in which case page changes are skipped.
 */
#include "client/menus/main_menu_handler.h"

#include <string>

#include "client/api/wire_enums.h"
#include "client/assets/asset_holder_manager.h"
#include "client/match/game_manager.h"
#include "client/match_play/formation_widget_mode.h"
#include "client/menus/main_menu_page.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/log/log.h"

namespace {

struct Route {
  GAME_STATE state;
  void (MainMenuHandler::*handler)();
};

}  // namespace

void MainMenuHandler::Awake() {
  singleton = this;
  LumoraVessaAssetHolderManager::ResetToDefault();
  using H = MainMenuHandler;
  // In this order: a state with two handlers runs them in it.
  const Route routes[] = {
      {GAME_STATE::TAVRINLOGIN, &H::Logout},
      {GAME_STATE::MAIN_MENU, &H::MainMenu},
      {GAME_STATE::QUICKPLAY, &H::QuickplaySelection},
      {GAME_STATE::LEAGUEPLAY, &H::LeagueSelection},
      {GAME_STATE::CHALLENGEPLAY, &H::ChallangeSelection},
      {GAME_STATE::PWFLEAGUE, &H::PWFLeagueSelection},
      {GAME_STATE::QUICKPWFLEAGUE, &H::QuickPWFLeagueSelection},
      {GAME_STATE::CHALLENGEGLOBAL, &H::ChallangeSelection},
      {GAME_STATE::SELECTFORMATION, &H::SelectFormation},
      {GAME_STATE::SEASONLEADERBOARD, &H::LeaderboardPWFMenu},
      {GAME_STATE::LEADERBOARD, &H::ShowLeaderBoard},
      {GAME_STATE::MATCHMAKING, &H::MatchMakingPage},
      {GAME_STATE::CHALLENGEFRIENDS, &H::ShowChallengeFriendsScreen},
      {GAME_STATE::MAIN_MENU_OFFLINE, &H::MainMenuOffline},
      {GAME_STATE::SELECTFORMATIONPASSANDPLAYMODE, &H::SelectFormation},
      {GAME_STATE::CHOOSEOPPONENT, &H::ShowOnlinePLayers},
      {GAME_STATE::LIVEROOM, &H::LiveMenu},
      {GAME_STATE::TOURNAMENTMENU, &H::ShowTournamentMenu},
      {GAME_STATE::UPGRADE, &H::ShowVerificationMenu},
      {GAME_STATE::PROFILE, &H::ShowPlayerProfileMenu},
  };
  for (const Route& r : routes) GameStates::RegisterStates(r.state, CurrentState(this, r.handler));
}

void MainMenuHandler::OnDestroy() {
  // A newer handler may already have taken the slot in its own Awake; then it is left alone.
  if (singleton == this) singleton = nullptr;
  GameStates::Reset();
}

void MainMenuHandler::Go(Page_ID page) {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(page, {});
}

void MainMenuHandler::GoToTableMenu(Page_ID menu) {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  dflog::Info("PREV PAGE TARGET:" + NameOf(ui->OpenPage));
  // The flag is worked out before the page changes: coming from the main menu it is true, coming
  // from the leaderboard false.
  ui->GoToPage(menu, ui->OpenPage != Page_ID::Leaderboard);
}

// Runs on entering TAVRINLOGIN, so sending the player to that state is also a log-out.
void MainMenuHandler::Logout() { GameManager::Instance()->Logout(); }

void MainMenuHandler::MainMenu() { Go(Page_ID::MainMenu); }

// Serves both formation states. The picker is a widget, so the page before stays open under it.
void MainMenuHandler::SelectFormation() {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Formation, FormationButtonMode::All);
}

void MainMenuHandler::ShowLeaderBoard() {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  // The leaderboard's own request shows the loading overlay while it waits and
  // closes it with its answer; an overlay opened here had nothing to close it.
  ui->GoToPage(Page_ID::Leaderboard, {});
}

void MainMenuHandler::ShowChallengeFriendsScreen() {
  dflog::Info("ShowChallengeFriendsScreen");
  Go(Page_ID::FriendsMenu);
}

void MainMenuHandler::MainMenuOffline() {
  // The event switches the page to its offline look without changing the state, so this handler is
  // not entered again.
  Go(Page_ID::MainMenu);
  if (UI_Manager* ui = UI_Manager::Instance())
    if (auto* page = ui->GetPage<MainMenuPage>()) page->MainMenuEvents("offline");
}

void MainMenuHandler::ShowPlayerProfileMenu() {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::PlayerProfile, MatchType::leagueGamePlay);
}
