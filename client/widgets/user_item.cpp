/*
 * Passes item updates to the widgets that show them. The static UpdateItem functions fetch an item
 * or send one through a shared event; each instance listens from Start to OnDestroy and takes the
 * updates of its own _itemType.
 */
#include "client/widgets/user_item.h"

#include "client/api/api_manager.h"
#include "client/services/localized_text.h"

engine::Event<Callback::ItemType, const std::any&>& UserItem::Broadcast() {
  static engine::Event<Callback::ItemType, const std::any&> onItemUpdated;
  return onItemUpdated;
}

void UserItem::UpdateItem(Callback::ItemType itemType,
                          std::function<void(const Callback::Item&)> onItemUpdated,
                          std::function<void(const std::string&)> onFailed) {
  if (itemType != Callback::ItemType::Wallet) return;
  APIManager* api = APIManager::Instance();
  if (!api) {
    if (onFailed) onFailed(Localize("Ui.NoGameServer"));
    return;
  }
  api->GetBalance(
      [onItemUpdated](const Callback::Wallet& wallet) {
        Callback::Wallet item = wallet;
        // Listeners filter by this type, so it is set before the broadcast.
        item.itemType = Callback::ItemType::Wallet;
        UpdateItem(item);
        if (onItemUpdated) onItemUpdated(item);
      },
      [onFailed](const std::string& error) {
        if (onFailed) onFailed(error);
      });
}

void UserItem::UpdateItem(const Callback::Item& item) { Broadcast().Invoke(item.itemType, std::any(item)); }
// The any holds exactly the type named here, so a listener must cast to Callback::Wallet, not to
// Callback::Item.
void UserItem::UpdateItem(const Callback::Wallet& wallet) { Broadcast().Invoke(wallet.itemType, std::any(wallet)); }

void UserItem::Start() {
  listener_ = Broadcast().AddListener([this](Callback::ItemType type, const std::any& item) {
    if (type == _itemType) UpdateLocalItem(item);
  });
}

// The listener captures this, so it must not outlive the object.
void UserItem::OnDestroy() { Broadcast().RemoveListener(listener_); }
