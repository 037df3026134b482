#pragma once
// The tournament backend's records as the client reads them. The numbers of the
// statuses and types are the backend's.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tournaments {

enum class TournamentStatus : int { Unknown = -1, NotStarted = 0, InvitationOpen = 1, InvitationClosed = 2, Finished = 3, Cancelled = 4, Running = 5 };
enum class PhaseType : int { Arena = 1, SingleElimination = 2, RoundRobin = 3, DoubleElimination = 4, DynamicBrackets = 5 };
enum class InviteStatus : int {
  Unknown = -1, Invited = 0, Confirmed = 1, Declined = 2, PartyNotFull = 3, ProcessingSignUp = 4,
  SignUpFailed = 5, ProcessingSignOut = 6, SignOutFailed = 7, KickedOutByAdmin = 8,
};
enum class MatchStatus : int {
  Unknown = -1, Created = 0, WaitingForOpponent = 1, GameReady = 2, GameInProgress = 3, GameFinished = 4, MatchFinished = 5, Closed = 8,
};

struct User {
  std::int64_t id = 0;
  std::string nick;
  // "#<id>": with the nick it names the player for an invitation ("ann#12").
  std::string NickHash() const { return "#" + std::to_string(id); }
};

struct PartyUser {
  std::int64_t id = 0;
  std::string nick;
  bool leader = false;
};

struct Party {
  int id = 0;
  bool isLeader = false;
  std::string code;
  std::vector<PartyUser> users;
};

struct Round {
  int id = 0, maxGames = 1;
};

struct Phase {
  int id = 0;
  PhaseType type = PhaseType::SingleElimination;
  int maxTeams = 0, maxLosses = 1, bestOf = 1, groupCount = 1, round = 0, userGroup = 0;
  bool started = false, finished = false, participates = false;
  // Its size in teams and players (its teams once started), and the teams a match has.
  int teams = 0, maxPlayers = 0, teamsPerMatch = 2;
  // The player's own figures, by the backend from the phase's settled matches: the places
  // he can still end in, his points and losses, the last round he played through.
  int positionTop = 0, positionBottom = 0, points = 0, losses = 0, roundsPlayed = 0;
  std::vector<Round> rounds;
};

struct MatchUser {
  std::int64_t id = 0;
  std::string nick;
  int team = 0;
  int teamId = 0;
  bool checkedIn = false, winner = false;
  int teamPoints = 0;
  bool connected = false;  // at the match's hub, by the backend's word
  bool cameToHub = false;  // has been at the match's hub (and may have left it since)
};

struct GameSession {
  std::int64_t id = 0, matchId = 0;
  int winnerSide = -1;
  std::array<int, 2> goals{};
  std::int64_t playDate = 0, playTime = 0;  // unix seconds; seconds
  std::string reason;
  int replayStatus = 0;  // 0 unavailable, 1 processing, 2 ready, 3 expired
  bool replayLoaded = false;
  int game = 0;      // the game of the match it is (from 0)
  std::string room;  // where that game is played (a session just opened)
};

struct Match {
  std::int64_t id = 0, tournamentId = 0;
  int phase = 1, round = 1, group = 1, numberInRound = 1;
  MatchStatus status = MatchStatus::Unknown;
  std::int64_t startsAt = 0, deadline = 0, nextGameFinish = 0;
  int maxGames = 1, curGame = 0, winnerSide = -1, checkedInTeams = 0;
  std::array<int, 2> teams{}, wins{};
  std::string bracket, endReason;
  std::string sharedKey, room;  // only for the match's own players
  bool bye = false;
  bool sessionOpen = false;  // the next game's session is open
  std::vector<MatchUser> users;
  std::vector<GameSession> games;

  bool Finished() const { return status == MatchStatus::MatchFinished || status == MatchStatus::Closed; }
};

struct Money {
  std::int64_t amount = 0;  // minor units
  std::string currency;
};

struct PrizeTier {
  int fromPlace = 1, toPlace = 1;
  std::vector<Money> items;
};

struct Winner {
  int place = 0;
  std::vector<PartyUser> users;
};

struct Tournament {
  std::int64_t id = 0;
  std::string name, description, image;
  TournamentStatus status = TournamentStatus::Unknown;
  std::int64_t startsAt = 0, invitationOpensAt = 0, serverNow = 0;
  bool invitationOnly = false, allDataLoaded = false, isAdmin = false;
  int signUps = 0, maxTeams = 0, partySize = 1, phaseCount = 0, currentPhaseId = 0;
  std::vector<Money> entryFee;
  std::vector<PrizeTier> prizes;
  std::map<std::string, std::string> customProperties, customRequirements;
  std::optional<InviteStatus> invite;
  int finalPlace = 0;           // the player's place once the tournament is over (0 until then)
  bool prizeDelivered = false;  // the prizes are paid out
  std::int64_t nextPhaseAt = 0;  // when the next phase begins at the latest (0: no next phase)
  std::optional<Party> party;
  std::vector<Phase> phases;
  std::optional<Match> activeMatch;
  std::vector<std::int64_t> userMatches;
  std::vector<Winner> winners;

  bool Confirmed() const { return invite && *invite == InviteStatus::Confirmed; }
  const Phase* FindPhase(int phaseId) const;
};

struct Score {
  int position = 0, teamId = 0, points = 0, matchesWon = 0, matchesLost = 0, matchesDrawn = 0, gamesWon = 0, gamesLost = 0;
  int goalsFor = 0, goalsAgainst = 0, losses = 0, rounds = 0;
  // The party has shown up in the phase (been in a match's room or won without playing).
  bool checkedIn = false;
  // The two summed statistics of the phase and the weight of the losses (how the table breaks ties).
  double stat1Sum = 0, stat2Sum = 0;
  int loseWeight = 0;
  std::vector<PartyUser> users;
};

template <class T>
struct Page {
  bool isError = false;
  std::string error;
  std::vector<T> items;
  int perPage = 100, page = 0, total = 0;
};

struct Notification {
  std::string type;  // "partyInvite"
  std::int64_t tournamentId = 0, inviteId = 0, from = 0;
  std::string tournamentName, fromNick;
  bool dismissed = false, processing = false;
};

// A player's record of one season of the backend.
struct SeasonPrize {
  int itemType = 0;  // 1 currency, 2 store item, 10 external currency, 11 external item
  std::int64_t itemId = 0;
  std::string externalId;
  std::int64_t amount = 0;  // minor units for a currency
};
struct SeasonCount {
  int type = 0, statId = 0;
  std::int64_t total = 0;
};
struct SeasonProfile {
  int season = 0, tournamentsPlayed = 0, tournamentsWon = 0;
  std::vector<SeasonCount> sessionCounts, valueStats;
  std::vector<SeasonPrize> winnings;
};

// A request's answer: ok, or the backend's word for the refusal and its text.
struct Answer {
  bool ok = false;
  std::string code;  // "ok", "malformed", "notExist", "full", "gone", "regClosed", "notSignedUp", "notLeader", "failed", ...
  std::string message;
  nlohmann::json data;
};

// Readers of the backend's JSON (missing fields keep their defaults).
Tournament ReadTournament(const nlohmann::json& j);
Match ReadMatch(const nlohmann::json& j);
GameSession ReadGameSession(const nlohmann::json& j);
Score ReadScore(const nlohmann::json& j);
Notification ReadNotification(const nlohmann::json& j);
SeasonProfile ReadSeasonProfile(const nlohmann::json& j);

}  // namespace tournaments
