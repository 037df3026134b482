/*
 * Turns match types and challenge statuses into their wire names, with a fixed name for values
 * outside the enums.
 */
#include "client/api/wire_enums.h"

#include <array>

std::string_view MatchTypeName(MatchType type) {
  // Order follows the enumerators' numbers: tournament is 5, so kNames[5].
  static constexpr std::array<std::string_view, 8> kNames = {
      "oneononeBet", "pwf", "leagueGamePlay", "passandplay", "timeChallenge", "tournament", "pwfLeague", "none"};
  const auto index = static_cast<std::size_t>(type);
  // A negative value casts to a huge index and also gives "none".
  return index < kNames.size() ? kNames[index] : "none";
}

std::string_view ChallengeStatusName(ChallengeStatus status) {
  switch (status) {
    case ChallengeStatus::acceptedByChallenger: return "acceptedByChallenger";
    case ChallengeStatus::accepted: return "accepted";
    case ChallengeStatus::declined: return "declined";
  }
  return "declined";
}
