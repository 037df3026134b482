#pragma once
// How a menu turns a table record into a card: the card's values, its closed and
// upcoming marks, and the match rules the simulation gets.

#include <optional>
#include <string_view>

#include "client/lobby/goal_rules.h"
#include "client/menu_pages/card_data.h"
#include "client/service_pages/base_card.h"

namespace card_rules {

using ::GameplayNamed;
// The card's values from the record, and its marks for a closed or upcoming game.
void FillCard(BaseCard& card, const CardData& record, MatchType matchType);
// The rules: the card's game and goals; its gameplay, `fallback` when none is named
// (an unknown name counts as the fallback too); the timers in seconds of the match clock.
GameplayConfig Config(BaseCard& card, std::string_view fallback, int matchTimer, int extraTime);

}  // namespace card_rules
