#pragma once
// The start-up content downloader of the splash scene. Before the player logs in
// it makes sure everything under the start-up label is here: it asks the asset
// system how much is missing, downloads it with a progress bar and size text, and
// on a failure (of the size query too) shows "Download Failed" and a retry button.
// When nothing is missing, or no asset system is installed, it completes at once.
// It also loads the next scene once the log-in has chosen one: "Tutorial" on the
// first log-in, else "MainMenu".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/api/api_records.h"
#include "client/assets/asset_downloader_ui.h"
#include "client/services/client_context.h"
#include "client/services/singleton.h"
#include "platform/engine/assets/asset_operation.h"
#include "platform/engine/routine.h"

class AssetDownloader : public Singleton<AssetDownloader> {
 public:
  static constexpr std::string_view kObjectName = "AssetDownloader";

  struct State {
    std::string TargetVersion = "1";
    std::optional<BuildData> BuildDataInfo;
  };
  static inline std::string& TargetVersion = ClientContext::Part<State>().TargetVersion;
  std::string _assetLable = "Startup";
  engine::Ref<LumoraPro::AssetDownloader::AssetDownloaderUi> _assetDownloaderUi;
  bool _cleanPreviousVersion = false;
  bool _forceClean = false;
  bool isDownloadComplete = false;
  bool loaded = false;
  bool _isSetInitializeSize = false;
  float _initialSize = 0;  // megabytes of the first size query of the run
  std::vector<std::function<void()>> OnAssetDownloadComplete;
  static inline std::optional<BuildData>& BuildDataInfo = ClientContext::Part<State>().BuildDataInfo;

  void LoadAsset();
  void SetInitializeDownloadSize(float size);
  // Drops the asset system's "invalid key" failures; logs every other.
  static void CustomExceptionHandler(const engine::assets::Operation& handle,
                                     const engine::assets::OperationException& exception);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StartUp();
  engine::Routine DownloadAsset();
  void Failed();
  void OnInitComplete();
  void LoadSceneAssets();
  bool asking_ = false;
};
