#pragma once
// The start-up content downloader of the splash scene. Until downloadable content
// exists it has nothing to fetch: on its first frame it reads the client settings,
// reports the download complete and opens the log-in page. It also loads the next
// scene once the log-in has chosen one: "Tutorial" on the first log-in, else "MainMenu".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/api/api_records.h"
#include "client/services/singleton.h"

class AssetDownloader : public Singleton<AssetDownloader> {
 public:
  static constexpr std::string_view kObjectName = "AssetDownloader";

  bool isDownloadComplete = false;
  std::vector<std::function<void()>> OnAssetDownloadComplete;
  static inline std::optional<BuildData> BuildDataInfo;
  static inline std::string TargetVersion = "1";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Complete();
  void LoadSceneAssets();
};
