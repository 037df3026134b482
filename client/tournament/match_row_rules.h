#pragma once
// How a tournament match reads in its rows: the title by the match's state, its
// teams (numbered from 1) with their members or "TBD" places, a team's "WIN" or
// "LOSE", a member's nick colour by check-in and connection, and a played game's
// line with its time of day and length.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/match/match_answers.h"
#include "platform/tournaments/tournament_records.h"

namespace tournament_rules {

// "BO{N} | Not started" / "BO{N} | Game {c+1}" / "BO{N} | Finished"; nothing for a
// status the table does not know (the title stays as it was).
std::optional<std::string> MatchStatusTitle(const tournaments::Match& m);

// The team a match user plays in, from 1 (the backend numbers the sides from 0).
int TeamNumber(const tournaments::MatchUser& u);
// The team numbers a match row lists: 1..teamsPerMatch.
std::vector<int> TeamNumbers(int teamsPerMatch);

struct MemberEntry {
  std::optional<tournaments::MatchUser> user;  // none: a place not filled yet
  bool isConnected = true, isReady = false;
  std::optional<MatchStats> matchStats;  // the player's figures in the match, once the server has some
};
struct TeamView {
  std::vector<MemberEntry> members;
  // "WIN" / "LOSE" by the first member once the match is over, the games it won before
  // that, "0" while the team is not known.
  std::string points;
  bool winner = false;
};
// Connection and readiness of a user in the match being followed; none: everyone
// checked in counts as connected and nobody as ready. A member's statistics are the
// first of `stats` whose player name is his nick, exactly.
using PresenceQuery = std::function<bool(std::int64_t userId)>;
TeamView TeamOf(const tournaments::Match* m, int team, int partySize, const PresenceQuery& connected = {},
                const PresenceQuery& ready = {}, const std::vector<MatchStats>& stats = {});

// Who is at the match's hub as the match's data says (heard there lately), and ready
// there while the match is open: what the team rows of the hub, the match lists, the
// match detail and the bracket show beside each member.
struct HubPresence {
  PresenceQuery connected, ready;
};
HubPresence PresenceOf(const tournaments::Match& m);

enum class NickColour { NotCheckedIn, Connected, Disconnected };
struct MemberView {
  std::string nick;  // escaped for rich text; "TBD" for an open place
  NickColour colour = NickColour::NotCheckedIn;
  bool disconnectShown = false, readyShown = false;
  // With statistics: the goals scored as a whole number and the points per minute with
  // five decimals; none hides them.
  std::optional<std::string> goals, pointsPerMinute;
};
MemberView MemberOf(const MemberEntry& e);

// "<b>Game 1</b> <size=24>(15:09 | 2m:05s)</size>": the game's number, the time of day it
// was played (as `clock` writes it) and its length in whole minutes and seconds.
std::string GameInfo(int index, const tournaments::GameSession& s, const std::function<std::string(std::int64_t)>& clock);
// What the game row says of the game's replay ("" when it is ready).
std::string ReplayStatus(int replayStatus);

}  // namespace tournament_rules
