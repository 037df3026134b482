/*
 * Start makes the first update check and Update repeats it on a timer, until CheckForUpdate sees
 * the match state and returns false, which clears checking_.
 */
#include "client/api/app_handler.h"

#include "client/api/api.h"
#include "client/api/api_manager.h"
#include "platform/engine/runtime.h"

void AppHandler::Awake() {
  if (!environment)
    if (APIManager* api = APIManager::Existing()) environment = &api->Environment();
  if (environment) environment->OnGameState(api_state::MAIN_MENU, [this] { OnMainMenu(); });
  GetRuntime().DontDestroyOnLoad(&Owner());
}

void AppHandler::Start() { checking_ = CheckForUpdate(); }

void AppHandler::Update() {
  if (!checking_) return;
  sinceCheck_ += engine::Time::DeltaTime();
  // The small margin absorbs rounding: thirty steps of 0.1 can add up to slightly under 3 and
  // would otherwise wait one more frame.
  if (sinceCheck_ + 1e-9 < kUpdateCheckSeconds) return;
  sinceCheck_ = 0;
  checking_ = CheckForUpdate();
}

void AppHandler::OnMainMenu() {
  if (updateItem) updateItem(Callback::ItemType::Wallet);
}

bool AppHandler::CheckForUpdate() {
  if (environment && environment->CurrentGameState() == api_state::INGAME) return false;
  if (checkForNewRelease) checkForNewRelease();
  return true;
}

void AppHandler::GoToHomepage() {
  if (openBrowser) openBrowser(GlobalSettings::Instance().playerLoginPage);
}
