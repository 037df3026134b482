/*
 * Checks how much start-up content is missing, downloads it and reports completion, then loads the
 * scene that the log-in state calls for. Awake prepares stored settings, state handlers and the
 * view; Start runs StartUp, which ends in LoadAsset. From there control goes to OnInitComplete
 * when nothing is missing, or to DownloadAsset, which ends in OnInitComplete or Failed. The retry
 * button leads back to LoadAsset.
 */
#include "client/assets/asset_downloader.h"

#include "client/api/global_settings.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/services/scene_loading.h"
#include "client/services/ui_manager.h"
#include "platform/engine/assets/asset_system.h"
#include "platform/engine/stored_settings.h"
#include "platform/log/log.h"

using engine::assets::AssetSystem;
using engine::assets::OperationStatus;

void AssetDownloader::Awake() {
  Singleton<AssetDownloader>::Awake();
  if (!BuildDataInfo) BuildDataInfo = BuildData{};
  engine::StoredSettings& stored = engine::StoredSettings::Default();
  const int buildCode = BuildDataInfo->buildCode;
  // With _cleanPreviousVersion set, a build code of 7 against a stored 6 wipes the settings. A
  // missing version reads as 0. The order matters: DeleteAll also removes "version", so the new
  // code is written last, or the wipe would repeat at the next start.
  if (_forceClean || (_cleanPreviousVersion && stored.GetInt("version", 0) != buildCode)) {
    stored.DeleteAll();
    PlayerSettings::SetDefaults();
    stored.SetInt("version", buildCode);
  }
  GameStates::RegisterStates(GAME_STATE::TUTORIAL, CurrentState(this, &AssetDownloader::LoadSceneAssets));
  GameStates::RegisterStates(GAME_STATE::LOGINCOMPLETE, CurrentState(this, &AssetDownloader::LoadSceneAssets));
  if (!_assetDownloaderUi) _assetDownloaderUi = GetComponent<LumoraPro::AssetDownloader::AssetDownloaderUi>();
  if (auto* ui = _assetDownloaderUi.Get()) {
    ui->ShowDownloadUi(false);
    ui->ShowRetryButton(false);
    // The button is hidden before the new attempt; Failed shows it again if that attempt fails
    // too.
    ui->SetRetryDownloadAction([this] {
      if (auto* view = _assetDownloaderUi.Get()) view->ShowRetryButton(false);
      LoadAsset();
    });
  }
}

void AssetDownloader::OnDestroy() {
  // Takes back the registrations of Awake with the same object and method, so a state change does
  // not call a destroyed downloader.
  GameStates::UnregisterStates(GAME_STATE::TUTORIAL, CurrentState(this, &AssetDownloader::LoadSceneAssets));
  GameStates::UnregisterStates(GAME_STATE::LOGINCOMPLETE, CurrentState(this, &AssetDownloader::LoadSceneAssets));
}

void AssetDownloader::Start() { StartRoutine(StartUp()); }

void AssetDownloader::CustomExceptionHandler(const engine::assets::Operation& handle,
                                             const engine::assets::OperationException& exception) {
  if (exception.kind == engine::assets::ErrorKind::InvalidKey) return;
  AssetSystem::LogException(handle, exception);
}

engine::Routine AssetDownloader::StartUp() {
  // Installed before LoadAsset so that failures of the first size query already pass through it.
  AssetSystem::SetExceptionHandler(&AssetDownloader::CustomExceptionHandler);
  if (!GlobalSettings::Initialize(GlobalSettings::DefaultFilePath(), TargetVersion))
    dflog::Warning("AssetDownloader: the client settings could not be read; built-in values stay");
  dflog::Info("server is : " + GlobalSettings::Instance().DEV_SERVER_BASEURL);
  LoadAsset();
  co_return;
}

void AssetDownloader::SetInitializeDownloadSize(float size) {
  _initialSize = size;
  _isSetInitializeSize = true;
}

void AssetDownloader::LoadAsset() {
  // asking_ stops a second size query while one is out; loaded stops a repeat after a successful
  // download.
  if (loaded || asking_) return;
  AssetSystem* system = AssetSystem::Current();
  if (!system) return OnInitComplete();  // nothing is downloadable in this build
  asking_ = true;
  auto size = system->GetDownloadSizeAsync(_assetLable);
  auto token = Token();
  size->OnCompleted([this, token, size = size.get()] {
    // The answer can arrive after this object is gone, so the token is tested before any member is
    // touched.
    if (!*token) return;
    asking_ = false;
    // A size query that failed is a failed download, never a complete one.
    if (size->Status() != OperationStatus::Succeeded) return Failed();
    const std::int64_t bytes = size->Result().value_or(0);
    if (bytes <= 0) return OnInitComplete();
    // Set by the first query only, so after a retry the bar still measures against the original
    // total.
    if (!_isSetInitializeSize) SetInitializeDownloadSize(static_cast<float>(static_cast<double>(bytes) / 1e6));
    StartRoutine(DownloadAsset());
  });
}

engine::Routine AssetDownloader::DownloadAsset() {
  auto* ui = _assetDownloaderUi.Get();
  if (ui) ui->ShowDownloadUi(true);
  auto op = AssetSystem::Current()->DownloadDependenciesAsync(_assetLable, false);
  while (!op->IsDone()) {
    const auto status = op->GetDownloadStatus();
    const float remaining = static_cast<float>(static_cast<double>(status.TotalBytes) / 1e6);
    if (remaining > 0 && (ui = _assetDownloaderUi.Get())) {
      // TotalBytes covers this attempt alone. With 40 MB at first, 30 MB left on a retry and 5 MB
      // of those fetched, done is 40 - 30 + 5 = 15, shown as 38% and "15 MB / 40MB".
      const float done = _initialSize - remaining + static_cast<float>(static_cast<double>(status.DownloadedBytes) / 1e6);
      ui->SetProgressPercent(_initialSize > 0 ? done / _initialSize : 0);
      ui->SetProgressDownload(done, _initialSize, "MB");
    }
    // The view may go away between frames, which is why the loop fetches it again on each use.
    co_await engine::WaitForEndOfFrame();
    if (op->Status() == OperationStatus::Failed) break;
  }
  if (op->Status() != OperationStatus::Succeeded) {
    Failed();
    co_return;
  }
  loaded = true;
  if ((ui = _assetDownloaderUi.Get())) ui->ShowDownloadUi(false);
  OnInitComplete();
}

void AssetDownloader::Failed() {
  loaded = false;
  if (auto* ui = _assetDownloaderUi.Get()) {
    ui->ShowDownloadUi(true);
    ui->ShowFailed();
    ui->ShowRetryButton(true);
  }
}

void AssetDownloader::OnInitComplete() {
  isDownloadComplete = true;
  // Iterates over a copy, so a callback may change OnAssetDownloadComplete without breaking the
  // loop.
  const auto callbacks = OnAssetDownloadComplete;
  for (const auto& callback : callbacks)
    if (callback) callback();
  if (UI_Manager* ui = UI_Manager::Instance()) ui->GoToPage(Page_ID::LoginMenu, {});
}

// Handler for both registered states; anything but TUTORIAL goes straight to the main menu.
void AssetDownloader::LoadSceneAssets() {
  if (GameStates::currentState == GAME_STATE::TUTORIAL) {
    if (LoadGameScene("Tutorial", true)) return;
    // A build without the tutorial's scene goes on to the main menu.
    dflog::Warning("no tutorial scene: going on to the main menu");
  }
  LoadGameScene("MainMenu", true);
}
