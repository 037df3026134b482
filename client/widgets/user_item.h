#pragma once
// The base of the labels that show the player's wallet and other items. A refresh
// asks the server once and broadcasts the answer to every live label; each label
// takes the items of its own type.

#include <any>
#include <functional>
#include <string>

#include "client/api/api_records.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"

class UserItem : public engine::Component {
 public:
  Callback::ItemType _itemType = Callback::ItemType::Wallet;

  // For Wallet: asks the server for the balance; the answer goes to every label,
  // then to `onItemUpdated`; failures go to `onFailed`. Other types: nothing.
  static void UpdateItem(Callback::ItemType itemType,
                         std::function<void(const Callback::Item&)> onItemUpdated,
                         std::function<void(const std::string&)> onFailed);
  // Broadcasts an item the caller already holds (an Item, or a Wallet with its balances).
  static void UpdateItem(const Callback::Item& item);
  static void UpdateItem(const Callback::Wallet& wallet);

 protected:
  void Start() override;
  void OnDestroy() override;
  // `item` holds a Callback::Item or, for wallets, a Callback::Wallet.
  virtual void UpdateLocalItem(const std::any& /*item*/) {}

 private:
  static engine::Event<Callback::ItemType, const std::any&>& Broadcast();
  engine::ListenerId listener_ = 0;
};
