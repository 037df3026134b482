/*
 * Takes the label's text from the league's loaded card, or from lobbyName while there is none, and
 * checks it again on every update.
 */
#include "client/league/league_lobby_name.h"

#include "client/league/league_lobby.h"

std::string SetLeagueLobbyName::GetLobbyName() const {
  const SceneHandler_PWFLeague* lobby = SceneHandler_PWFLeague::singleton.Get();
  if (lobby && lobby->GetCardInfo() && !lobby->GetCardInfo()->gameName.empty()) return lobby->GetCardInfo()->gameName;
  return lobbyName;
}

void SetLeagueLobbyName::Update() {
  ShowLobbyName::Update();
  // The league's name arrives with its card, maybe after the label started.
  if (ShowsLoss() || !lobbyNameTxt) return;
  const std::string name = GetLobbyName();
  // Only a difference redraws the label, so a settled name is left alone.
  if (lobbyNameTxt->GetText() != name) ShowLobbyname(ShowsName(), name);
}

void RegisterLeagueLobbyNameType() { RegisterLobbyNameType<SetLeagueLobbyName>("SetLeagueLobbyName"); }
