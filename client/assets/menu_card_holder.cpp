/*
 * Finds out whether a card's address can be located, and loads the keyed cards under a controller
 * as one task for a label.
 */
#include "client/assets/menu_card_holder.h"

#include "client/assets/asset_holder_manager.h"
#include "platform/engine/assets/asset_system.h"

std::shared_ptr<engine::assets::ResultOperation<CardLocations>> LookUpCardAddress(const std::string& address) {
  auto out = std::make_shared<engine::assets::ResultOperation<CardLocations>>();
  auto* system = engine::assets::AssetSystem::Current();
  if (!system) {
    // The result is set before Finish so that listeners can read it; valid is false here, which
    // makes the card loads end without trying the address.
    out->SetResult({});
    out->Finish(engine::assets::OperationStatus::Failed);
    return out;
  }
  auto lookUp = system->LoadResourceLocationsAsync({address}, engine::assets::MergeMode::Union);
  lookUp->OnCompleted([out, lookUp = lookUp.get()] {
    out->SetResult({lookUp->Result() ? lookUp->Result()->size() : 0, lookUp->IsValid()});
    out->Finish(lookUp->Status());
  });
  return out;
}

void MenuCardHolder::LoadAssets(const std::string& lable) {
  dflog::Info("<color=green> LoadAssets BRAND CARD: " + lable + "</color>");
  // Qualified to reach the base version; a plain call would come back to this override without
  // end.
  CardHolder::LoadAssets(lable);
}

void MenuCardHolder::MenuChanged(const std::string& menu) { Owner().SetActive(menu == "online"); }

namespace Senvara::Projects {

// A card with key "[OneOnOneCard]" under label "Default" loads "Default[OneOnOneCard]". Cards
// without a key are left to their menu, and with no keyed card the task has already ended on
// return.
Task MenuCardsController::LoadAllAssets(const std::string& label, const std::vector<std::any>&) {
  std::vector<Task> loads;
  for (MenuCardHolder* card : Owner().GetComponentsInChildren<MenuCardHolder>(true))
    if (!card->cardKey.empty()) loads.push_back(card->LoadAssets(label, card->cardKey));
  return WhenAll(loads);
}

void MenuCardsController::RefreshToCurrentLable() { LoadAllAssets(LumoraVessaAssetHolderManager::CurrentAssetLabel, {}); }

}  // namespace Senvara::Projects
