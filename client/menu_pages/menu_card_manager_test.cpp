// The card theme event: subscribers hear every trigger; ChangeCard always says "Brand".

#include "client/menu_pages/menu_card_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MenuCardEvent, TriggersReachSubscribersAndChangeCardSaysBrand) {
  MenuCardManager::CardEvent::Trigger("nobody listens");  // no subscriber: nothing happens
  std::vector<std::string> heard;
  const auto id = MenuCardManager::CardEvent::Register([&](const std::string& n) { heard.push_back(n); });
  MenuCardManager::CardEvent::Trigger("test");
  MenuCardManager manager;
  manager.ChangeCard("Tusker");
  MenuCardManager::CardEvent::Unregister(id);
  MenuCardManager::CardEvent::Trigger("after");
  EXPECT_EQ(heard, (std::vector<std::string>{"test", "Brand"}));
}

}  // namespace
