#include "client/assets/asset_downloader.h"

#include "client/api/global_settings.h"
#include "client/services/game_states.h"
#include "client/services/scene_loading.h"
#include "client/services/ui_manager.h"
#include "platform/log/log.h"

void AssetDownloader::Awake() {
  Singleton<AssetDownloader>::Awake();
  GameStates::RegisterStates(GAME_STATE::TUTORIAL, CurrentState(this, &AssetDownloader::LoadSceneAssets));
  GameStates::RegisterStates(GAME_STATE::LOGINCOMPLETE, CurrentState(this, &AssetDownloader::LoadSceneAssets));
}

void AssetDownloader::OnDestroy() {
  GameStates::UnregisterStates(GAME_STATE::TUTORIAL, CurrentState(this, &AssetDownloader::LoadSceneAssets));
  GameStates::UnregisterStates(GAME_STATE::LOGINCOMPLETE, CurrentState(this, &AssetDownloader::LoadSceneAssets));
}

void AssetDownloader::Start() { Complete(); }

void AssetDownloader::Complete() {
  if (!GlobalSettings::Initialize(GlobalSettings::DefaultFilePath(), TargetVersion))
    dflog::Warning("AssetDownloader: the client settings could not be read; built-in values stay");
  isDownloadComplete = true;
  const auto callbacks = OnAssetDownloadComplete;
  for (const auto& callback : callbacks)
    if (callback) callback();
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::LoginMenu, {});
}

void AssetDownloader::LoadSceneAssets() {
  if (GameStates::currentState == GAME_STATE::TUTORIAL) {
    if (LoadGameScene("Tutorial", true)) return;
    // Until the tutorial scene exists a first log-in goes on to the main menu.
    dflog::Warning("no tutorial scene: going on to the main menu");
  }
  LoadGameScene("MainMenu", true);
}
