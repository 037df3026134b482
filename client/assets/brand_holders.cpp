/*
 * Switches the loading overlay that brackets a batch of brand loads, and starts an item's batch
 * from the current label and its number.
 */
#include "client/assets/brand_holders.h"

#include "client/assets/asset_holder_manager.h"
#include "client/services/ui_manager.h"

namespace Senvara::Middleware {

void ShowLoadingOverlay(bool show) {
  UI_Manager* ui = UI_Manager::Instance();
  if (!ui) return;
  if (show) ui->AddWidget(Widget_ID::LoadingOverlay, {});
  else ui->RemoveWidget(Widget_ID::LoadingOverlay, {});
}

}  // namespace Senvara::Middleware

namespace Senvara::Asset {

// The base call is qualified because this overload hides the one taking a label.
void ItemAssetHolder::LoadAssets() {
  BrandAssetHolderManager::LoadAssets(LumoraVessaAssetHolderManager::CurrentAssetLabel + "[" + std::to_string(nomor) + "]");
}

}  // namespace Senvara::Asset
