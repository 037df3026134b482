/*
 * Formats download progress as text and shows it on the bound widgets. Each method skips a widget
 * that is not bound, so a layout may leave some out.
 */
#include "client/assets/asset_downloader_ui.h"
#include "client/services/localized_text.h"

#include <cmath>
#include <cstdio>

namespace LumoraPro::AssetDownloader {

std::string TwoDecimals(float value) {
  char buffer[64];
  // Two decimals guarantee a point, which stops the zero stripping: "100.00" becomes "100." and
  // then "100", not "1". The longest float fits the buffer.
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  std::string s = buffer;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0".
  return s == "-0" ? "0" : s;
}

// The value is not clamped: 1.25 gives "125%".
std::string PercentText(float percentage) {
  // Rounded half away from zero, as the number format does.
  const double p = std::round(static_cast<double>(percentage) * 100.0);
  return std::to_string(static_cast<long long>(p)) + "%";
}

std::string SizeText(float size, float totalSize, const std::string& sizeName) {
  return TwoDecimals(size) + " " + sizeName + " / " + TwoDecimals(totalSize) + sizeName;
}

void AssetDownloaderUi::ShowDownloadUi(bool show) {
  if (engine::GameObject* c = _uiContainer.Get()) c->SetActive(show);
}

void AssetDownloaderUi::SetProgressPercent(float percentage) {
  if (auto* bar = _progressDownloadImage.Get()) bar->SetFillAmount(percentage);
  if (auto* text = _progressDownloadText.Get()) text->SetText(PercentText(percentage));
}

void AssetDownloaderUi::SetProgressDownload(float size, float totalSize, const std::string& sizeName) {
  if (auto* text = _progressDownloadSizeText.Get()) text->SetText(SizeText(size, totalSize, sizeName));
}

void AssetDownloaderUi::ShowFailed() {
  // Uses the size field, so the next SetProgressDownload replaces the message.
  if (auto* text = _progressDownloadSizeText.Get()) text->SetText(Localize("Ui.DownloadFailed"));
}

void AssetDownloaderUi::ShowRetryButton(bool show) {
  if (auto* b = _retryDownloadButton.Get()) b->Owner().SetActive(show);
}

void AssetDownloaderUi::SetRetryDownloadAction(std::function<void()> action) {
  // Adds a listener instead of replacing one, so a second call would leave both actions attached.
  if (auto* b = _retryDownloadButton.Get()) b->onClick.AddListener(std::move(action));
}

}  // namespace LumoraPro::AssetDownloader
