/*
 * Ties two game states to what the start-up scene does: Start registers a handler for each, and
 * OnDestroy takes both back. The end of the asset download sets INITIALIZED, which leads to the
 * stored log-in.
 */
#include "client/menus/scene_handler_splash.h"

#include "client/api/auth_manager.h"
#include "client/api/player_data.h"
#include "client/assets/asset_downloader.h"
#include "client/assets/asset_holder_manager.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/log/log.h"

void SceneHandler_Splash::Awake() {
  // A reference, so the default is written to the shared static itself; a label that is already
  // set is kept and logged.
  std::string& label = LumoraVessaAssetHolderManager::CurrentAssetLabel;
  if (label.empty())
    label = "Default";
  else
    dflog::Info("asset label: " + label);
}

void SceneHandler_Splash::Start() {
  GameStates::RegisterStates(GAME_STATE::TAVRINLOGIN, CurrentState(this, &SceneHandler_Splash::ShowLogin));
  GameStates::RegisterStates(GAME_STATE::INITIALIZED, CurrentState(this, &SceneHandler_Splash::AutoLogin));
  // The stored account signs in once the assets are there, unless the player has signed in
  // on the log-in page meanwhile: a second log-in would replace the session her services use.
  AssetDownloader::Instance()->OnAssetDownloadComplete.push_back([] {
    // Both conditions are needed: a player authenticated in another state still moves on to
    // INITIALIZED, and so does a log-in page where nobody has signed in.
    if (GameStates::currentState == GAME_STATE::TAVRINLOGIN && MainUser::Authenticated()) return;
    GameStates::SetCurrent_State_TO(GAME_STATE::INITIALIZED);
  });
}

// Names the same state, object and method as each registration in Start, so a handler added there
// needs its counterpart here.
void SceneHandler_Splash::OnDestroy() {
  GameStates::UnregisterStates(GAME_STATE::TAVRINLOGIN, CurrentState(this, &SceneHandler_Splash::ShowLogin));
  GameStates::UnregisterStates(GAME_STATE::INITIALIZED, CurrentState(this, &SceneHandler_Splash::AutoLogin));
}

void SceneHandler_Splash::ShowLogin() {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::LoginMenu, {});
}

void SceneHandler_Splash::AutoLogin() {
  if (AuthManager* auth = AuthManager::Instance())
    auth->AutoLogin();
  else
    dflog::Error("no authentication manager to log in with");
}
