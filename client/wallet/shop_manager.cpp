/*
 * Asks the API manager for the current brand's shop items and turns an answer into BrandItem
 * values. Results are only logged: the ids on success, the message on failure.
 */
#include "client/wallet/shop_manager.h"

#include "client/api/api_manager.h"
#include "client/assets/asset_holder_manager.h"
#include "platform/log/log.h"

void ShopManager::LoadShopItem() {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<ShopManager> self(this);
  api->GetShopItem(
      LumoraVessaAssetHolderManager::CurrentAssetLabel,
      [self](const JSONNode& answer) {
        // An answer that is not an array is dropped without calling OnGetDataFailed.
        if (!self || !answer.IsArray()) return;
        std::vector<BrandItem> items;
        for (const JSONNode& item : answer.Items()) items.push_back({item["id"].Value(), item["brand"].Value(), 0, 0});
        self->OnGetData(items);
      },
      [self](const std::string& message) { if (self) self->OnGetDataFailed(message); });
}

void ShopManager::OnGetData(const std::vector<BrandItem>& items) {
  for (const BrandItem& item : items) dflog::Info(item.id);
}

void ShopManager::OnGetDataFailed(const std::string& message) { dflog::Error("cant get shop data because : " + message); }
