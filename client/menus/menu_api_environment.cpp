/*
 * Answers the API client's calls by passing them on to the client's UI manager, game states,
 * player settings, game manager and asset downloader. It keeps no copy of what it reads, so an
 * answer reflects those owners at the moment of the call. The UI manager, runtime, game manager
 * and downloader may be absent; queries then give an empty or false answer, and UI requests do
 * nothing beyond a possible log line. Timed calls need the host component to be alive when they
 * are made.
 */
#include "client/menus/menu_api_environment.h"

#include "client/assets/asset_downloader.h"
#include "client/match/game_manager.h"
#include "client/phone_services/push_messaging_handler.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "client/widgets/information_widget.h"
#include "client/widgets/loading_widget.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// The callback is taken by value so that the coroutine holds its own copy during the wait; a
// reference could dangle once After has returned.
engine::Routine Later(double seconds, std::function<void()> then) {
  co_await engine::WaitForSecondsRealtime(seconds);
  then();
}

// Can be null, so callers test the result before using it.
UI_Manager* Ui() { return UI_Manager::Instance(); }

}  // namespace

// Without a UI manager the title and text go to the log instead, and the box's onButton is not
// run.
void MenuApiEnvironment::ShowInformation(InformationBox box) {
  InformationWidget::Info info;
  info.title = box.title;
  info.content = box.text;
  info.okLable = box.button;
  info.onClickOk = box.onButton;
  if (UI_Manager* ui = Ui())
    ui->AddWidget(Widget_ID::Information, info);
  else
    dflog::Warning(box.title + ": " + box.text);
}

void MenuApiEnvironment::RemoveInformation() {
  if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::Information, {});
}

// The cast carries over only the number, so LoadingType and LoadingWidget::LoadingType must give
// the same values to the same kinds.
void MenuApiEnvironment::ShowLoading(const std::string& key, LoadingType type, const std::string& tag) {
  if (UI_Manager* ui = Ui())
    ui->AddWidget(Widget_ID::LoadingOverlay,
                  LoadingWidget::LoadingData{key, static_cast<LoadingWidget::LoadingType>(type), tag});
}

// The tag travels as the removal's data; it should be the one given to ShowLoading.
void MenuApiEnvironment::RemoveLoading(const std::string& tag) {
  if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::LoadingOverlay, tag);
}

// Needs no tag: it goes to the open loading widget itself rather than through RemoveWidget.
void MenuApiEnvironment::ForceCloseLoading() {
  if (UI_Manager* ui = Ui())
    if (auto* loading = ui->GetWidget<LoadingWidget>()) loading->ForceClose();
}

void MenuApiEnvironment::ClearWidgets() {
  if (UI_Manager* ui = Ui()) ui->ClearAllWidgets();
}

bool MenuApiEnvironment::IsNoInternetShowing() const {
  UI_Manager* ui = Ui();
  return ui && ui->OpenWidgets.count(Widget_ID::NoInternetPopUp) > 0;
}

void MenuApiEnvironment::OpenLoginPage() {
  if (UI_Manager* ui = Ui()) ui->GoToPage(Page_ID::LoginMenu, {});
}

std::string MenuApiEnvironment::ActiveSceneName() const {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime ? runtime->ActiveScene().Name() : "";
}

// The state crosses this interface as the plain number of its GAME_STATE value, and SetGameState
// casts it back without a range check. Both sides therefore depend on the numbering of that enum.
int MenuApiEnvironment::CurrentGameState() const { return static_cast<int>(GameStates::currentState); }

void MenuApiEnvironment::SetGameState(int state) {
  // Goes through the hub rather than assigning currentState, because the change is what makes the
  // menu's routing open the matching screen.
  GameStates::SetCurrent_State_TO(static_cast<GAME_STATE>(state));
}

void MenuApiEnvironment::LogOutOnNextLoginState() {
  // The main-menu scene already routes TAVRINLOGIN to the game manager's log-out.
}

// The user name and the player id are one stored value: LocalPlayerId reads the same setting.
std::string MenuApiEnvironment::StoredUserName() const { return PlayerSettings::LocalPlayerID(); }
std::string MenuApiEnvironment::StoredPassword() const { return PlayerSettings::Password(); }
std::string MenuApiEnvironment::StoredPushToken() const { return PlayerSettings::FCMToken(); }
bool MenuApiEnvironment::StoredGuest() const { return PlayerSettings::IsGuest(); }
int MenuApiEnvironment::LoginCount() const { return PlayerSettings::LoginCount(); }

void MenuApiEnvironment::StoreLogin(const std::string& userName, const std::string& password) {
  PlayerSettings::Login(userName, password);
}

void MenuApiEnvironment::StoreCountry(const std::string& country) { PlayerSettings::SetCountry(country); }
void MenuApiEnvironment::StoreOffline(bool offline) { PlayerSettings::SetIsOffline(offline); }

std::string MenuApiEnvironment::LocalPlayerId() const { return PlayerSettings::LocalPlayerID(); }

// Empty when there is no game manager, so callers must accept "" as "no match"; CurrentRoomName
// follows the same rule.
std::string MenuApiEnvironment::CurrentMatchId() const {
  GameManager* gm = GameManager::Existing();
  return gm ? gm->recentMatch.matchId : "";
}

std::string MenuApiEnvironment::CurrentRoomName() const {
  GameManager* gm = GameManager::Existing();
  return gm ? gm->recentMatch.roomName : "";
}

// False both when no downloader exists and while one has not finished.
bool MenuApiEnvironment::AssetsDownloaded() const {
  AssetDownloader* d = AssetDownloader::Existing();
  return d && d->isDownloadComplete;
}

// The callback runs inside this call if the assets are already there, and otherwise later from the
// downloader's list. A caller must therefore have everything the callback uses ready before
// calling.
void MenuApiEnvironment::WhenAssetsDownloaded(std::function<void()> then) {
  if (AssetsDownloaded()) {
    then();
    return;
  }
  AssetDownloader::Instance()->OnAssetDownloadComplete.push_back(std::move(then));
}

void MenuApiEnvironment::SubscribeTopic(const std::string& eventName) { PushMessagingHandler::Subscribe(eventName); }

// The host is looked up when the call is made; if it is gone, the callback never runs and only an
// error is logged.
void MenuApiEnvironment::After(double seconds, std::function<void()> then) {
  if (engine::Component* host = host_.Get())
    host->StartRoutine(Later(seconds, std::move(then)));
  else
    dflog::Error("a timed call was dropped: its host is gone");
}

// The folder that holds the protected storage's data file, not the file itself.
std::string MenuApiEnvironment::PersistentDataPath() const {
  return engine::ProtectedStorage::DefaultDataFile().parent_path().string();
}
