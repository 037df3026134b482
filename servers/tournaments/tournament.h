#pragma once
// A tournament as the tournament service keeps it: what its definition says (from
// the seed data or the admin command), who signed up and in which party, the
// phases with their matches, and how it ended. The numbers of the statuses and
// types are the ones the game's client reads.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace tournamentsrv {

enum class TournamentStatus : int { Unknown = -1, NotStarted = 0, InvitationOpen = 1, InvitationClosed = 2, Finished = 3, Cancelled = 4, Running = 5 };
enum class PhaseType : int { Arena = 1, SingleElimination = 2, RoundRobin = 3, DoubleElimination = 4, DynamicBrackets = 5 };
enum class InviteStatus : int {
  Unknown = -1, Invited = 0, Confirmed = 1, Declined = 2, PartyNotFull = 3, ProcessingSignUp = 4,
  SignUpFailed = 5, ProcessingSignOut = 6, SignOutFailed = 7, KickedOutByAdmin = 8,
};
enum class MatchStatus : int {
  Unknown = -1, Created = 0, WaitingForOpponent = 1, GameReady = 2, GameInProgress = 3, GameFinished = 4, MatchFinished = 5, Closed = 8,
};

struct PhaseRule {
  PhaseType type = PhaseType::SingleElimination;
  int maxTeams = 0;      // 0: every team of the phase before
  int maxLosses = 1;     // elimination by losses (double elimination: 2)
  int rounds = 0;        // the arena's rounds (the others follow from the teams)
  int bestOf = 1;        // games of a match
  int groupCount = 1;    // round robin groups
  int roundSeconds = 900;
};

struct PrizeTier {
  int fromPlace = 1, toPlace = 1;
  std::int64_t amount = 0;  // minor units, to each member of a team in these places
};

struct Definition {
  std::string key;  // the seed's own name for it: a seed entry is made once
  std::string name, description, image;
  std::int64_t invitationOpensAt = 0, startsAt = 0;  // unix seconds
  int maxTeams = 64, partySize = 1;
  bool invitationOnly = false;
  std::int64_t entryFee = 0;  // minor units of the wallet's currency
  std::string currency = "KES";
  std::vector<PrizeTier> prizes;
  std::map<std::string, std::string> properties, requirements;
  std::vector<PhaseRule> phases;
};

struct Member {
  std::int64_t playerId = 0;
  std::string nick;
};

// A party: the team that plays. Its first member leads it.
struct Team {
  int id = 0;
  std::vector<Member> members;
  std::string code;  // the party code, once asked for
  int seed = 0;      // the order of sign-up, from 1
};

struct Entry {
  std::int64_t playerId = 0;
  std::string nick;
  InviteStatus status = InviteStatus::Unknown;
  int teamId = 0;
  int signUps = 0;     // names each sign-up's fee, so that a fee is charged once per sign-up
  bool feeHeld = false;  // the fee of the last sign-up is taken and not given back
};

struct PartyInvite {
  std::int64_t id = 0;
  std::int64_t from = 0, to = 0;
  int teamId = 0;
  std::string fromNick;
  bool dismissed = false;
};

struct GameRecord {
  std::string room;
  int winnerSide = -1;  // -1: a draw (the game is played again)
  std::array<std::int32_t, 2> goals{};
  std::array<std::int64_t, 2> players{};  // who played it for each side
  std::string reason;
  std::int64_t playedAt = 0;
  std::int64_t playSeconds = 0;
  bool replayKept = false;  // the input log the referee replayed is kept to be watched again
};

struct Match {
  std::int64_t id = 0;
  int phase = 1, round = 1, group = 1, number = 1;
  std::array<int, 2> teams{};  // team ids; 0 while not known
  std::array<int, 2> wins{};
  int gameCount = 0;  // games decided so far; the room of the next is "{sharedKey}_{gameCount}"
  int bestOf = 1;
  MatchStatus status = MatchStatus::Created;
  int winnerSide = -1;  // once finished: -1 a draw (round robin, arena)
  std::string sharedKey;
  std::string bracket = "W";  // W winners, L losers (elimination by losses), F the final
  std::string endReason;     // "played", "deadline", "walkover", "bye"
  std::int64_t startsAt = 0, deadline = 0;
  std::vector<GameRecord> games;
  // The hub: when each of the match's players last said he is at it (server clock;
  // kept in memory only, a restart asks everyone again), and the game whose session
  // was opened (-1: none yet).
  std::map<std::int64_t, std::int64_t> atHub;
  std::set<std::int64_t> leftHub;  // said he left since he was last heard
  int sessionGame = -1;

  bool Finished() const { return status == MatchStatus::MatchFinished || status == MatchStatus::Closed; }
  std::string Room() const { return sharedKey + "_" + std::to_string(gameCount); }
};

struct Phase {
  int id = 1;
  PhaseRule rule;
  std::vector<int> teams;          // in seed order
  std::map<int, int> groupOf;      // team id -> group (from 1)
  int round = 0;                   // the round under way (0 before the first)
  bool finished = false;
  std::vector<int> ranking;        // team ids, best first, once finished
};

struct Tournament {
  std::int64_t id = 0;
  Definition def;
  TournamentStatus status = TournamentStatus::NotStarted;
  std::vector<Entry> entries;
  std::vector<Team> teams;
  std::vector<PartyInvite> invites;
  std::vector<Phase> phases;
  int currentPhase = 0;  // from 1; 0 before the start
  std::vector<Match> matches;
  std::vector<int> placing;  // team ids, the winner first, once finished
  bool prizesPaid = false;
  int nextTeamId = 1;

  Entry* FindEntry(std::int64_t playerId);
  Team* FindTeam(int teamId);
  const Team* FindTeam(int teamId) const;
  Match* FindMatch(std::int64_t matchId);
  int ConfirmedTeams() const;
};

// A phase's standing of one team (round robin and arena order by it; every phase shows it).
struct Score {
  int teamId = 0;
  int points = 0, matchesWon = 0, matchesLost = 0, matchesDrawn = 0, gamesWon = 0, gamesLost = 0;
  std::int32_t goalsFor = 0, goalsAgainst = 0;
  int losses = 0, roundsPlayed = 0, seed = 0;
};

}  // namespace tournamentsrv
