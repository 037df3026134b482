/*
 * Fills a card from a table record and later derives the match rules from that card. FillCard has
 * to run first, because Config reads the game id, the goals and the gameplay name that it stored.
 * Config may also write to the card, when the gameplay name is empty.
 */
#include "client/menu_pages/card_rules.h"

#include <string>

#include "platform/log/log.h"

namespace card_rules {

namespace {

// Walks all descendants depth first and switches every one of that exact name, not just the first.
// The starting object itself is not tested, and a name that is not found changes nothing.
void SetMark(engine::GameObject* object, const char* name, bool on) {
  for (engine::GameObject* o : object->Children()) {
    if (o->Name() == name) o->SetActive(on);
    SetMark(o, name, on);
  }
}

}  // namespace

void FillCard(BaseCard& card, const CardData& record, MatchType matchType) {
  card.matchType = matchType;
  card.GameName = record.gameName;
  card.Type = record.gameRegionType;
  card.Status = record.status;
  engine::GameObject* view = &card.Owner();
  // Only these statuses touch the marks; with any other, such as "active", they stay as they were.
  if (record.status == "closed" || record.status == "ended") {
    SetMark(view, "Closed", true);
    SetMark(view, "ClosedImage", false);
  } else if (record.status == "upcoming") {
    SetMark(view, "Upcoming", true);
    SetMark(view, "ClosedImage", true);
  }
  // substr from position 0 accepts a shorter or empty text and returns what there is.
  card.Start_Date = record.startDate.substr(0, 10);
  card.End_Date = record.endDate.substr(0, 10);
  card.BrandID = record.brandId;
  card.GameID = record._id;
  card.GoalsToWin = static_cast<std::uint8_t>(record.numberOfGoalsToWin);
  card.GameCount = record.gameCount;
  card.FreeBets = record.freeBets;
  card.StadiumID = record.stadiumId;
  card.SetCurrency(record.gameCurrency);
  card.EntryFee = std::to_string(record.entryFee);
  card.Gameplay = record.gamePlay;
  card.BrandRefID = record.brandRefId;
  card.WalletType = record.walletType;
  card.RemainingChallenges = record.remainingChallenges;
  card.WebviewURL = record.paperFormWebView;
  card.MaxChallenge = record.maxChallenge;
}

GameplayConfig Config(BaseCard& card, std::string_view fallback, int matchTimer, int extraTime) {
  // The fallback is stored in the card, so later readers see the name in use. An unknown name is
  // left there and only replaced in the config.
  if (card.Gameplay.empty()) card.Gameplay = std::string(fallback);
  auto gameplay = GameplayNamed(card.Gameplay);
  if (!gameplay) {
    dflog::Error("unknown gameplay \"" + card.Gameplay + "\"; " + std::string(fallback) + " is used");
    gameplay = GameplayNamed(fallback);
  }
  GameplayConfig config;
  config.gameID = card.GameID;
  // If the fallback's name is unknown as well, GoalToWin is used, so the config always gets a
  // gameplay.
  config.Gameplay = static_cast<std::uint8_t>(gameplay.value_or(Gameplay::GoalToWin));
  config.goalToWin = card.GoalsToWin;
  config.MatchTimerDuration = Fixed::FromInt(matchTimer);
  config.MatchExtraTimeDuration = Fixed::FromInt(extraTime);
  return config;
}

}  // namespace card_rules
