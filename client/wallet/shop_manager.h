#pragma once
// Asks the game server for the shop items of the current brand. The server
// serves no shop items yet: the request is not sent and nothing answers, so the
// shop page shows the items of its own settings.

#include <string>
#include <vector>

#include "client/assets/brand.h"
#include "platform/engine/component.h"

class ShopManager : public engine::Component {
 public:
  void LoadShopItem();
  void OnGetData(const std::vector<BrandItem>& items);
  void OnGetDataFailed(const std::string& message);
};
