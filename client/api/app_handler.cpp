#include "client/api/app_handler.h"

#include "client/api/api.h"
#include "client/api/api_manager.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"

namespace {
engine::Routine UpdateChecks(AppHandler& handler) {
  while (handler.CheckForUpdate()) co_await engine::WaitForSeconds(AppHandler::kUpdateCheckSeconds);
}
}  // namespace

void AppHandler::Awake() {
  if (!environment)
    if (APIManager* api = APIManager::Existing()) environment = &api->Environment();
  if (environment) environment->OnGameState(api_state::MAIN_MENU, [this] { OnMainMenu(); });
  GetRuntime().DontDestroyOnLoad(&Owner());
}

void AppHandler::Start() { StartRoutine(UpdateChecks(*this)); }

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
