#pragma once
// The data of a match card (league, one-on-one or play-with-friends) as the help
// pop-up reads it.

#include <cstdint>
#include <string>

#include "client/match/match_records.h"

struct BaseCard {
  std::string BrandID;  // the sponsoring brand
  std::uint8_t GoalsToWin = 0;
  MatchInfo matchInfo;
};
