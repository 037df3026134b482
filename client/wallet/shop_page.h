#pragma once
// The shop page of the zone menu: the items the page's settings list, each with
// its name, its price and the brand picture of its position.

#include <string>
#include <vector>

#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

struct ShopItem {
  std::string itemName, itemPrice;
  int itemId = 0;
};

// The texts and picture of one item view.
class ItemShopPrefabs : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> itemName, itemPrice;
  engine::Ref<engine::ui::Image> itemSprite;
};

class ShopPage : public Page {
 public:
  engine::Ref<engine::ui::Button> buttonBack;
  engine::Ref<engine::GameObject> shopPrefabs, content;
  std::vector<ShopItem> shopList;

  void LoadItemShop();
  // The views of `shopList` under `content` (made once: showing the page again adds nothing),
  // numbered by position so each takes its own picture.
  void OnLoadItemShop();
  void HandleBackButton();

 protected:
  void OnStart() override;
  void OnToggle(bool on, const StateData& state) override;
  void OnDestroy() override;

 private:
  bool filled_ = false;
};
