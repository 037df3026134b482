/*
 * Derives a table's terms from the server's record and holds a received challenge against them.
 * TableRules and TableAmount work out rules and fee; Refusal compares them with the claim, and
 * OnTable writes the same results over the claim, so the terms checked are the terms played.
 */
#include "client/friends/challenge_rules.h"

#include "client/lobby/goal_rules.h"

namespace challenge_rules {

namespace {

bool IsLeague(const CardInfo& table) { return table.betType == "pwfLeague"; }

}  // namespace

GameplayConfig TableRules(const CardInfo& table) {
  // A league game is played on the league's gameplay with its clock; a friends' table to its goals.
  if (IsLeague(table))
    return TableGameRules(table._id, table.gamePlay, table.numberOfGoalsToWin > 0 ? table.numberOfGoalsToWin : 3,
                          kLeagueTimerSeconds, kLeagueExtraSeconds);
  return GoalRules(table._id, table.numberOfGoalsToWin, 0, 0);
}

std::string TableAmount(const CardInfo& table, const std::string& currency) {
  // A league game costs nothing of its own: the season's ticket pays for it.
  return IsLeague(table) ? "0" + currency : std::to_string(table.entryFee);
}

std::optional<std::string> Refusal(const ChallengeContent& claimed, const CardInfo& table) {
  // The empty id is tested on its own, because a claim with an empty game would otherwise equal
  // it.
  if (table._id.empty() || table._id != claimed.game) return std::string("No such table");
  if (table.betType != "pwf" && !IsLeague(table)) return std::string("Not a play-with-friends table");
  if (table.status == "closed" || table.status == "ended") return std::string("Table is closed");
  // Compared as text: a fee of 20 matches "20" but not "20.0". For a league the currency comes
  // from the claim itself, so "KES" expects "0KES".
  if (claimed.amount != TableAmount(table, claimed.currency)) return std::string(kOfferMismatch);
  const GameplayConfig rules = TableRules(table);
  const GameplayConfig& c = claimed.gameConfig;
  if (c.Gameplay != rules.Gameplay || c.goalToWin != rules.goalToWin || c.MatchTimerDuration != rules.MatchTimerDuration ||
      c.MatchExtraTimeDuration != rules.MatchExtraTimeDuration)
    return std::string(kOfferMismatch);
  return std::nullopt;
}

ChallengeContent OnTable(const ChallengeContent& claimed, const CardInfo& table) {
  // Starts from the claim, so what is not overwritten below, such as the currency, stays the
  // challenger's.
  ChallengeContent c = claimed;
  c.game = table._id;
  c.amount = TableAmount(table, claimed.currency);
  c.gameConfig = TableRules(table);
  c.maxChallenge = table.maxChallenge;
  c.matchType = IsLeague(table) ? MatchType::pwfLeague : MatchType::pwf;
  c.source = ChallengeSource::Private;
  return c;
}

Step AfterAvailability(const MatchInfo& answer) {
  return answer.remaining > 0 || answer.freeBets > 0 ? Step::Start : Step::Buy;
}

}  // namespace challenge_rules
