#include "client/friends/challenge_rules.h"

#include "client/lobby/goal_rules.h"

namespace challenge_rules {

GameplayConfig TableRules(const CardInfo& table) { return GoalRules(table._id, table.numberOfGoalsToWin, 0, 0); }

std::optional<std::string> Refusal(const ChallengeContent& claimed, const CardInfo& table) {
  if (table._id.empty() || table._id != claimed.game) return std::string("No such table");
  if (table.betType != "pwf") return std::string("Not a play-with-friends table");
  if (table.status == "closed" || table.status == "ended") return std::string("Table is closed");
  if (claimed.amount != std::to_string(table.entryFee)) return std::string(kOfferMismatch);
  const GameplayConfig rules = TableRules(table);
  const GameplayConfig& c = claimed.gameConfig;
  if (c.Gameplay != rules.Gameplay || c.goalToWin != rules.goalToWin || c.MatchTimerDuration != rules.MatchTimerDuration ||
      c.MatchExtraTimeDuration != rules.MatchExtraTimeDuration)
    return std::string(kOfferMismatch);
  return std::nullopt;
}

ChallengeContent OnTable(const ChallengeContent& claimed, const CardInfo& table) {
  ChallengeContent c = claimed;
  c.game = table._id;
  c.amount = std::to_string(table.entryFee);
  c.gameConfig = TableRules(table);
  c.maxChallenge = table.maxChallenge;
  c.matchType = MatchType::pwf;
  c.source = ChallengeSource::Private;
  return c;
}

Step AfterAvailability(const MatchInfo& answer) {
  return answer.remaining > 0 || answer.freeBets > 0 ? Step::Start : Step::Buy;
}

}  // namespace challenge_rules
