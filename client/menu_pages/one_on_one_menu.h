#pragma once
// The menu of one-on-one games (state QUICKPLAY): the server's "1vs1" tables as
// one-on-one cards, each with its match rules; coming back after a game of one of
// them offers its next leg.

#include <vector>

#include "client/menu_pages/game_menu_page.h"

class OneOnOneMenu : public GameMenuPage {
 public:
  static constexpr int kMatchTimer = 20;
  static constexpr int kExtraTime = 10;

  void RequestData() override;
  void ApplyCardData(const std::vector<CardData>& cardDatas) override;
};
