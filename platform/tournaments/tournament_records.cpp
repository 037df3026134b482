/*
 * Turns the backend's JSON into plain records that own their data and keep no tie to the JSON.
 * Each reader starts from a default record and fills it field by field through Get, which swaps a
 * missing, null or mistyped value for a fallback. ReadTournament hands its active match to
 * ReadMatch, which hands each game to ReadGameSession; Users and MoneyList read the lists that
 * several records have in common. Some fallbacks are taken from fields read earlier in the same
 * record, so the order of the assignments matters. There is no shared state between calls.
 */
#include "platform/tournaments/tournament_records.h"

#include <algorithm>

namespace tournaments {

namespace {

using Json = nlohmann::json;

// T is named at each call, so the fallback converts to it and the JSON value must too. A flag sent
// as 1 is not a JSON boolean and reads as the fallback.
template <class T>
T Get(const Json& j, const char* key, T fallback) {
  // find on a value that is not an object gives end(), but the early return also makes Get usable
  // on list entries of any type without a check by the caller.
  if (!j.is_object()) return fallback;
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  try {
    // The conversion is all or nothing, also for containers. For a pair of ints, [3] throws on the
    // absent second element and gives the fallback, not {3, 0}.
    return it->get<T>();
  } catch (const Json::exception&) {
    return fallback;
  }
}

// An entry that is not an object still adds a user, with id 0 and an empty nick, so the result is
// as long as the JSON list. Anything but an array gives an empty list.
std::vector<PartyUser> Users(const Json& j) {
  std::vector<PartyUser> out;
  if (!j.is_array()) return out;
  for (const Json& u : j) out.push_back({Get<std::int64_t>(u, "id", 0), Get<std::string>(u, "nick", ""), Get<bool>(u, "leader", false)});
  return out;
}

std::vector<Money> MoneyList(const Json& j) {
  std::vector<Money> out;
  if (!j.is_array()) return out;
  for (const Json& m : j) out.push_back({Get<std::int64_t>(m, "amount", 0), Get<std::string>(m, "currency", "")});
  return out;
}

}  // namespace

// Gives the first phase with this id, or nullptr. The pointer goes into the tournament's own
// vector, so it is valid only while the tournament lives and its phases are not changed.
const Phase* Tournament::FindPhase(int phaseId) const {
  for (const Phase& p : phases)
    if (p.id == phaseId) return &p;
  return nullptr;
}

Match ReadMatch(const Json& j) {
  Match m;
  if (!j.is_object()) return m;
  m.id = Get<std::int64_t>(j, "id", 0);
  m.tournamentId = Get<std::int64_t>(j, "tournamentId", 0);
  m.phase = Get<int>(j, "phase", 1);
  m.round = Get<int>(j, "round", 1);
  m.group = Get<int>(j, "group", 1);
  m.numberInRound = Get<int>(j, "numberInRound", 1);
  // The enum is built on int, so a number without an enumerator is kept as it came; only a missing
  // or mistyped status becomes Unknown.
  m.status = static_cast<MatchStatus>(Get<int>(j, "status", -1));
  m.startsAt = Get<std::int64_t>(j, "startsAt", 0);
  m.deadline = Get<std::int64_t>(j, "deadline", 0);
  // Falls back to the match's deadline, which must therefore be read first.
  m.nextGameFinish = Get<std::int64_t>(j, "nextGameFinish", m.deadline);
  m.maxGames = Get<int>(j, "maxGames", 1);
  m.curGame = Get<int>(j, "curGame", 0);
  m.winnerSide = Get<int>(j, "winnerSide", -1);
  m.checkedInTeams = Get<int>(j, "checkedInTeams", 0);
  m.teams = Get<std::array<int, 2>>(j, "teams", {});
  m.wins = Get<std::array<int, 2>>(j, "wins", {});
  m.bracket = Get<std::string>(j, "bracket", "");
  m.endReason = Get<std::string>(j, "endReason", "");
  m.sharedKey = Get<std::string>(j, "sharedKey", "");
  m.room = Get<std::string>(j, "room", "");
  m.bye = Get<bool>(j, "bye", false);
  // The key is checked before the const operator[], which must not be used for a key that is
  // absent.
  if (j.contains("users") && j["users"].is_array())
    for (const Json& u : j["users"])
      m.users.push_back({Get<std::int64_t>(u, "id", 0), Get<std::string>(u, "nick", ""), Get<int>(u, "team", 0), Get<int>(u, "teamId", 0),
                         Get<bool>(u, "checkedIn", false), Get<bool>(u, "winner", false), Get<int>(u, "teamPoints", 0),
                         Get<bool>(u, "connected", false), Get<bool>(u, "cameToHub", false)});
  m.sessionOpen = Get<bool>(j, "sessionOpen", false);
  if (j.contains("games") && j["games"].is_array())
    for (const Json& g : j["games"]) {
      GameSession s = ReadGameSession(g);
      // A game nested in a match may leave out its matchId; it then gets the id of the match
      // around it, read above. A game read on its own keeps 0.
      if (s.matchId == 0) s.matchId = m.id;
      m.games.push_back(std::move(s));
    }
  return m;
}

GameSession ReadGameSession(const Json& g) {
  GameSession s;
  if (!g.is_object()) return s;
  s.id = Get<std::int64_t>(g, "id", 0);
  s.matchId = Get<std::int64_t>(g, "matchId", 0);
  s.winnerSide = Get<int>(g, "winnerSide", -1);
  s.goals = Get<std::array<int, 2>>(g, "goals", {});
  s.playDate = Get<std::int64_t>(g, "playDate", 0);
  s.playTime = Get<std::int64_t>(g, "playTime", 0);
  s.reason = Get<std::string>(g, "reason", "");
  s.replayStatus = Get<int>(g, "replayStatus", 0);
  s.game = Get<int>(g, "game", 0);
  s.room = Get<std::string>(g, "room", "");
  return s;
}

Tournament ReadTournament(const Json& j) {
  Tournament t;
  if (!j.is_object()) return t;
  t.id = Get<std::int64_t>(j, "id", 0);
  t.name = Get<std::string>(j, "name", "");
  t.description = Get<std::string>(j, "description", "");
  t.image = Get<std::string>(j, "image", "");
  t.status = static_cast<TournamentStatus>(Get<int>(j, "status", -1));
  t.startsAt = Get<std::int64_t>(j, "startsAt", 0);
  t.invitationOpensAt = Get<std::int64_t>(j, "invitationOpensAt", 0);
  t.serverNow = Get<std::int64_t>(j, "serverNow", 0);
  t.invitationOnly = Get<bool>(j, "invitationOnly", false);
  t.isAdmin = Get<bool>(j, "isAdmin", false);
  t.signUps = Get<int>(j, "signUps", 0);
  t.maxTeams = Get<int>(j, "maxTeams", 0);
  t.partySize = Get<int>(j, "partySize", 1);
  t.phaseCount = Get<int>(j, "phaseCount", 0);
  t.currentPhaseId = Get<int>(j, "currentPhaseId", 0);
  // value() gives the empty array only when the key is absent. A null or a text comes through as
  // it is, and MoneyList turns that into an empty list.
  t.entryFee = MoneyList(j.value("entryFee", Json::array()));
  if (j.contains("prizes") && j["prizes"].is_array())
    for (const Json& p : j["prizes"]) t.prizes.push_back({Get<int>(p, "fromPlace", 1), Get<int>(p, "toPlace", 1), MoneyList(p.value("items", Json::array()))});
  // One value that is not a string empties the whole map: {"mode": "GoalToWin", "goals": 5} reads
  // as no properties.
  t.customProperties = Get<std::map<std::string, std::string>>(j, "customProperties", {});
  t.customRequirements = Get<std::map<std::string, std::string>>(j, "customRequirements", {});
  // Without an invite object the optional stays empty, which is distinct from an invite whose
  // status can't be read: that one is set, to Unknown. Confirmed() is false for both.
  if (j.contains("invite") && j["invite"].is_object()) {
    t.invite = static_cast<InviteStatus>(Get<int>(j["invite"], "status", -1));
    t.finalPlace = std::max(0, Get<int>(j["invite"], "finalPlace", 0));
    t.prizeDelivered = Get<bool>(j["invite"], "prizeDelivered", false);
  }
  t.nextPhaseAt = Get<std::int64_t>(j, "nextPhaseAt", 0);
  if (j.contains("party") && j["party"].is_object()) {
    const Json& p = j["party"];
    t.party = Party{Get<int>(p, "id", 0), Get<bool>(p, "isLeader", false), Get<std::string>(p, "code", ""), Users(p.value("users", Json::array()))};
  }
  // The mere presence of the key marks the full record. An empty list or a null counts as loaded
  // with no phases, while an answer without the key leaves the flag false.
  t.allDataLoaded = j.contains("phases");
  if (t.allDataLoaded && j["phases"].is_array())
    for (const Json& p : j["phases"]) {
      Phase ph;
      ph.id = Get<int>(p, "id", 0);
      // A phase without a type is read as 2, SingleElimination, the same as the record's own
      // default.
      ph.type = static_cast<PhaseType>(Get<int>(p, "type", 2));
      ph.maxTeams = Get<int>(p, "maxTeams", 0);
      ph.maxLosses = Get<int>(p, "maxLosses", 1);
      ph.bestOf = Get<int>(p, "bestOf", 1);
      ph.groupCount = Get<int>(p, "groupCount", 1);
      ph.round = Get<int>(p, "round", 0);
      ph.userGroup = Get<int>(p, "userGroup", 0);
      ph.started = Get<bool>(p, "started", false);
      ph.finished = Get<bool>(p, "finished", false);
      ph.participates = Get<bool>(p, "participates", false);
      // The team count falls back to maxTeams, and the player count below to teams times the party
      // size, so both must already be read. With maxTeams 8 and partySize 2 alone this gives 8
      // teams and 16 players.
      ph.teams = std::max(0, Get<int>(p, "teams", ph.maxTeams));
      ph.maxPlayers = std::max(0, Get<int>(p, "maxPlayers", ph.teams * t.partySize));
      ph.teamsPerMatch = std::max(2, Get<int>(p, "teamsPerMatch", 2));
      ph.positionTop = std::max(0, Get<int>(p, "positionTop", 0));
      // The bottom place is at least the top one, already clamped: top 7 with bottom 3 gives 7 to
      // 7, and top -1 with bottom -9 gives 0 to 0.
      ph.positionBottom = std::max(ph.positionTop, Get<int>(p, "positionBottom", ph.positionTop));
      // Unlike the figures around it, points are not clamped, so a negative total is kept.
      ph.points = Get<int>(p, "points", 0);
      ph.losses = std::max(0, Get<int>(p, "losses", 0));
      ph.roundsPlayed = std::max(0, Get<int>(p, "roundsPlayed", 0));
      if (p.contains("rounds") && p["rounds"].is_array())
        for (const Json& r : p["rounds"]) ph.rounds.push_back({Get<int>(r, "id", 0), Get<int>(r, "maxGames", 1)});
      t.phases.push_back(ph);
    }
  if (j.contains("activeMatch") && j["activeMatch"].is_object()) t.activeMatch = ReadMatch(j["activeMatch"]);
  // As with the maps, a single entry that is not a number drops the whole list, not just itself.
  t.userMatches = Get<std::vector<std::int64_t>>(j, "userMatches", {});
  if (j.contains("winners") && j["winners"].is_array())
    for (const Json& w : j["winners"]) t.winners.push_back({Get<int>(w, "place", 0), Users(w.value("users", Json::array()))});
  return t;
}

Score ReadScore(const Json& j) {
  Score s;
  if (!j.is_object()) return s;
  s.position = Get<int>(j, "position", 0);
  // The score's "id" in the JSON is the team's id.
  s.teamId = Get<int>(j, "id", 0);
  s.points = Get<int>(j, "points", 0);
  s.matchesWon = Get<int>(j, "matchesWon", 0);
  s.matchesLost = Get<int>(j, "matchesLost", 0);
  s.matchesDrawn = Get<int>(j, "matchesDrawn", 0);
  s.gamesWon = Get<int>(j, "gamesWon", 0);
  s.gamesLost = Get<int>(j, "gamesLost", 0);
  s.goalsFor = Get<int>(j, "goalsFor", 0);
  s.goalsAgainst = Get<int>(j, "goalsAgainst", 0);
  s.losses = Get<int>(j, "losses", 0);
  s.rounds = Get<int>(j, "rounds", 0);
  s.checkedIn = Get<bool>(j, "checkedIn", false);
  s.stat1Sum = Get<double>(j, "stat1Sum", 0);
  s.stat2Sum = Get<double>(j, "stat2Sum", 0);
  s.loseWeight = Get<int>(j, "loseWeight", 0);
  s.users = Users(j.value("users", Json::array()));
  return s;
}

SeasonProfile ReadSeasonProfile(const Json& j) {
  SeasonProfile p;
  if (!j.is_object()) return p;
  p.season = Get<int>(j, "season", 0);
  p.tournamentsPlayed = Get<int>(j, "tournamentsPlayed", 0);
  p.tournamentsWon = Get<int>(j, "tournamentsWon", 0);
  // Reads one list of counts by its key, as both lists have the same form. The array check is
  // needed even with the default, because a key that holds null or another type is returned as it
  // is.
  const auto counts = [&](const char* key) {
    std::vector<SeasonCount> out;
    const Json list = j.value(key, Json::array());
    if (list.is_array())
      for (const Json& c : list) out.push_back({Get<int>(c, "type", 0), Get<int>(c, "statId", 0), Get<std::int64_t>(c, "total", 0)});
    return out;
  };
  p.sessionCounts = counts("sessionCounts");
  p.valueStats = counts("valueStats");
  const Json prizes = j.value("winnings", Json::array());
  if (prizes.is_array())
    for (const Json& w : prizes)
      p.winnings.push_back({Get<int>(w, "itemType", 0), Get<std::int64_t>(w, "itemId", 0), Get<std::string>(w, "externalId", ""),
                            Get<std::int64_t>(w, "amount", 0)});
  return p;
}

// Needs no object check of its own: for any other JSON each Get gives its fallback. The processing
// flag is not read from the backend and starts false.
Notification ReadNotification(const Json& j) {
  Notification n;
  n.type = Get<std::string>(j, "type", "");
  n.tournamentId = Get<std::int64_t>(j, "tournamentId", 0);
  n.inviteId = Get<std::int64_t>(j, "inviteId", 0);
  n.from = Get<std::int64_t>(j, "from", 0);
  n.tournamentName = Get<std::string>(j, "tournamentName", "");
  n.fromNick = Get<std::string>(j, "fromNick", "");
  n.dismissed = Get<bool>(j, "dismissed", false);
  return n;
}

}  // namespace tournaments
