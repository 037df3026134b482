/*
 * Fetches the content of one label in steps, each started by the completion of the one before: a
 * size query, a download if anything is missing, then the load of the label's sprites into
 * typeData. While the download runs, Update shows its progress. A failure at a step ends the chain
 * in Failed and leaves loaded false, so LoadPreload can be called again. SpriteLoader is separate
 * and loads a single sprite into an image.
 */
#include "client/assets/label_preloader.h"

#include "client/assets/asset_tasks.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
#include "platform/engine/assets/asset_system.h"
#include "platform/engine/game_object.h"
#include "platform/log/log.h"

namespace Senvara::Projects {

using engine::assets::AssetSystem;
using engine::assets::OperationStatus;

// The cast truncates, so 0.425 gives "42"; a negative fraction shows as 0, while values above 1
// are not capped.
std::string DownloadingUpdatesText(float percentComplete) {
  const int whole = static_cast<int>(percentComplete * 100.0f);
  return FormatText(Localize("Ui.DownloadingUpdates"), {std::to_string(whole < 0 ? 0 : whole)});
}

// Does nothing once loaded or while a query, download or sprite load is running, so repeated calls
// cannot start a second chain.
void AddressableDownloader::LoadPreload() {
  if (loaded || asking_ || Downloading()) return;
  AssetSystem* system = AssetSystem::Current();
  if (!system) return Failed("no asset system");
  asking_ = true;
  auto size = system->GetDownloadSizeAsync(preLoadLable);
  auto token = Token();
  size->OnCompleted([this, token, size = size.get()] {
    if (!*token) return;
    asking_ = false;
    // A failed query is no "nothing to download": the label may well be missing.
    if (size->Status() != OperationStatus::Succeeded) return Failed(size->Exception().message);
    // Zero bytes means the content is already here, so the download and its progress display are
    // skipped.
    if (size->Result().value_or(0) <= 0) {
      StartRoutine(LoadAllAssets());
      return;
    }
    DownloadUpdate();
  });
}

void AddressableDownloader::DownloadUpdate() {
  AssetSystem* system = AssetSystem::Current();
  if (!system) return Failed("no asset system");
  dflog::Error("start updating");
  if (auto* slider = _slider.Get()) slider->SetValueWithoutNotify(0);
  if (auto* obj = _updateObj.Get()) obj->SetActive(true);
  preloadOp = system->DownloadDependenciesAsync(preLoadLable, false);
  auto token = Token();
  // The callback holds a plain pointer to its own operation, so it does not keep that operation
  // alive.
  preloadOp->OnCompleted([this, token, op = preloadOp.get()] {
    if (*token) OnPreLoadComplete(*op);
  });
}

void AddressableDownloader::Update() {
  if (!Downloading()) return;
  const float percent = preloadOp->PercentComplete();
  if (auto* text = loadingText.Get()) text->SetText(DownloadingUpdatesText(percent));
  if (auto* slider = _slider.Get()) slider->SetValueWithoutNotify(percent);
}

void AddressableDownloader::OnPreLoadComplete(const engine::assets::Operation& handle) {
  // The handle's done flag and status decide, never a progress figure reaching 1.
  const bool succeeded = handle.Status() == OperationStatus::Succeeded;
  // Status and message are copied out first because handle refers to the operation in preloadOp,
  // which is released and dropped next.
  const std::string failure = handle.Exception().message;
  if (auto* system = AssetSystem::Current()) system->Release(preloadOp);
  // Makes Downloading() false, so Update no longer writes a percentage over the final text and a
  // later LoadPreload is not turned away.
  preloadOp.reset();
  if (auto* obj = _updateObj.Get()) obj->SetActive(false);
  if (!succeeded) return Failed(failure);
  if (auto* text = loadingText.Get()) text->SetText(Localize("Ui.Completed"));
  dflog::Error("DownloadCompleted");
  StartRoutine(LoadAllAssets());
}

engine::Routine AddressableDownloader::LoadAllAssets() {
  AssetSystem* system = AssetSystem::Current();
  if (!system) co_return;
  // Set again because the size query's callback cleared it; it holds off LoadPreload until the
  // sprites are in.
  asking_ = true;
  auto token = Token();
  auto all = system->LoadSpritesAsync(preLoadLable, [this, token](const engine::assets::Sprite& sprite) {
    if (*token) typeData.push_back(sprite);
  });
  std::shared_ptr<engine::AsyncOperation> whole = all;
  co_await whole;
  asking_ = false;
  if (all->Status() != OperationStatus::Succeeded) {
    Failed(all->Exception().message);
    co_return;
  }
  loaded = true;
}

void AddressableDownloader::Failed(const std::string& what) {
  // Nothing is marked loaded, so the next LoadPreload asks again.
  dflog::Error("preload of " + preLoadLable + " failed: " + what);
  if (auto* text = loadingText.Get()) text->SetText(Localize("Ui.DownloadFailed"));
}

void SpriteLoader::LoadPreload() {
  auto load = LoadAddress<engine::assets::Sprite>(address);
  auto token = Token();
  load->OnCompleted([this, token, load = load.get()] {
    if (*token) SpriteLoaded(*load);
  });
}

// A failed load leaves the image with the picture it had.
void SpriteLoader::SpriteLoaded(const engine::assets::ResultOperation<engine::assets::Sprite>& handle) {
  if (handle.Status() == OperationStatus::Failed) {
    dflog::Error("Sprite load failed.");
    return;
  }
  if (handle.Status() == OperationStatus::Succeeded && handle.Result())
    if (auto* image = _placeHolder.Get()) image->sprite = handle.Result()->file;
}

}  // namespace Senvara::Projects
