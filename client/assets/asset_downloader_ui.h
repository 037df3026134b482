#pragma once
// The view of the start-up download: a container, a filled progress bar, the
// percentage, the sizes ("12.5 MB / 40MB") or the failure, and a retry button.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace LumoraPro::AssetDownloader {

class AssetDownloaderUi : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _uiContainer;
  engine::Ref<engine::ui::Image> _progressDownloadImage;
  engine::Ref<engine::ui::Text> _progressDownloadText;
  engine::Ref<engine::ui::Text> _progressDownloadSizeText;
  engine::Ref<engine::ui::Button> _retryDownloadButton;

  void ShowDownloadUi(bool show);
  void SetProgressPercent(float percentage);
  void SetProgressDownload(float size, float totalSize, const std::string& sizeName);
  void ShowFailed();
  void ShowRetryButton(bool show);
  void SetRetryDownloadAction(std::function<void()> action);
};

// 0.42 -> "42%": the percentage rounded to a whole number.
std::string PercentText(float percentage);
// 12.5, 40, "MB" -> "12.5 MB / 40MB": at most two decimals, no trailing zeros.
std::string SizeText(float size, float totalSize, const std::string& sizeName);
std::string TwoDecimals(float value);

}  // namespace LumoraPro::AssetDownloader
