// What the routes answer: the tournament, its matches and standings as the player
// asking may see them (a match's room only to its own players).
#include <algorithm>
#include <ctime>
#include <map>

#include "servers/tournaments/phase_rules.h"
#include "servers/tournaments/tournament_book.h"

namespace tournamentsrv {

namespace {

// Builds the JSON and figures that answer questions about tournaments, matches, standings and a
// player's season. The methods that read the book's state for a caller take mutex_ themselves, and
// all of them but Notifications then run AdvanceLocked, so that the answer reflects the present
// time. TeamJson, MatchJson and TournamentJson take no lock and must be called with it held; the
// full tournament view nests the other two. Lists are filtered first, then cut by Slice and
// wrapped with the total. What a match view reveals depends on whether the caller plays in it or
// is a confirmed entrant.
Json Page(const Json& items, int perPage, int page, std::size_t total) {
  return Json{{"items", items}, {"perPage", perPage}, {"page", page}, {"total", total}};
}

// The items of page `page` (from 0) of `perPage` (1..100) out of `total`.
std::pair<std::size_t, std::size_t> Slice(std::size_t total, int perPage, int page) {
  // Out-of-range requests are clamped, not refused. With 45 items and 20 a page, page 2 gives 40
  // to 45, and page 9 gives 45 to 45, an empty range.
  const std::size_t per = static_cast<std::size_t>(std::clamp(perPage, 1, 100));
  const std::size_t from = std::min(total, per * static_cast<std::size_t>(std::max(0, page)));
  return {from, std::min(total, from + per)};
}

// A team has shown up in the phase once it played a game of it or won a match of it
// without playing (a bye, or a walkover because the other side stayed away).
bool ShownUp(const std::vector<const Match*>& matches, int team) {
  // A side of -1 means the team is not in this match. The loser of a walkover without games does
  // not count as shown up from that match, while its opponent does.
  for (const Match* m : matches) {
    if (!m->Finished()) continue;
    const int side = m->teams[0] == team ? 0 : m->teams[1] == team ? 1 : -1;
    if (side >= 0 && (!m->games.empty() || m->winnerSide == side)) return true;
  }
  return false;
}

}  // namespace

// An unknown team id still gives a complete object, with no users and seed 0. The code is left
// blank for every reader; TournamentJson fills it in for the caller's own party only. The first
// member is the leader, so the order of members matters.
Json Book::TeamJson(const Tournament& t, int teamId) const {
  Json users = Json::array();
  const Team* team = t.FindTeam(teamId);
  if (team)
    for (std::size_t i = 0; i < team->members.size(); ++i)
      users.push_back({{"id", team->members[i].playerId}, {"nick", team->members[i].nick}, {"leader", i == 0}});
  return Json{{"id", teamId}, {"users", users}, {"code", ""}, {"seed", team ? team->seed : 0}};
}

Json Book::MatchJson(const Tournament& t, const Match& m, const server::Identity& caller) const {
  Json users = Json::array();
  // Negative when the caller is on neither side; this decides at the end whether the room is
  // disclosed.
  const int mySide = SideOf(t, m, caller.playerId);
  for (int side = 0; side < 2; ++side) {
    const Team* team = t.FindTeam(m.teams[static_cast<std::size_t>(side)]);
    // A side without a team, as in a bye, adds no users, so it can never count as checked in.
    if (!team) continue;
    for (const Member& member : team->members) {
      // Presence is reported only while the match is open; once it is finished these flags read
      // false, whatever the room still holds.
      const bool here = !m.Finished() && InRoom(m, member.playerId);
      users.push_back({{"id", member.playerId}, {"nick", member.nick}, {"team", side}, {"teamId", team->id},
                       {"checkedIn", here}, {"connected", !m.Finished() && AtHub(m, member.playerId)},
                       {"cameToHub", !m.Finished() && m.atHub.contains(member.playerId)},
                       {"winner", m.Finished() && m.winnerSide == side},
                       {"teamPoints", m.wins[static_cast<std::size_t>(side)]}});
    }
  }
  // The games' replays are the tournament's players' to watch, once the match is over.
  const bool entrant = std::any_of(t.entries.begin(), t.entries.end(), [&](const Entry& e) {
    // Wider than mySide: a confirmed entrant who is not in this match may watch its replays too.
    return e.playerId == caller.playerId && e.status == InviteStatus::Confirmed;
  });
  Json games = Json::array();
  for (std::size_t i = 0; i < m.games.size(); ++i) {
    const GameRecord& g = m.games[i];
    // Someone who is not an entrant gets 0 even when a replay is kept, and an entrant gets 1 until
    // the match is over, in step with the refusals in GameReplay.
    const int replay = !g.replayKept || !entrant ? 0 : m.Finished() ? 2 : 1;  // unavailable, processing, ready
    // The game id is the match id times 100 plus the game's index: the third game of match 42 is
    // 4202. PlayedMatches builds lastGameId with the same formula, so the two must change
    // together.
    games.push_back({{"id", static_cast<std::int64_t>(m.id * 100 + static_cast<std::int64_t>(i))}, {"matchId", m.id},
                     {"game", i}, {"winnerSide", g.winnerSide}, {"goals", g.goals}, {"reason", g.reason},
                     {"playDate", g.playedAt}, {"playTime", g.playSeconds}, {"replayStatus", replay}});
  }
  // One member in the room is enough for a side, and each side adds at most one, so the count runs
  // from 0 to 2 whatever the party size.
  int checkedInTeams = 0;
  for (int side = 0; side < 2; ++side) {
    bool any = false;
    for (const Json& u : users) any = any || (u["team"] == side && u["checkedIn"].get<bool>());
    checkedInTeams += any;
  }
  MatchStatus status = m.status;
  // For an open match the stored status is replaced by one worked out from who is in the room now;
  // a finished match keeps its stored status.
  if (!m.Finished()) status = checkedInTeams == 2 ? MatchStatus::GameReady : MatchStatus::WaitingForOpponent;
  Json j{{"id", m.id}, {"tournamentId", t.id}, {"phase", m.phase}, {"round", m.round}, {"group", m.group},
         {"numberInRound", m.number}, {"status", static_cast<int>(status)}, {"deadline", m.deadline},
         {"startsAt", m.startsAt}, {"nextGameFinish", m.deadline}, {"maxGames", m.bestOf}, {"curGame", m.gameCount},
         {"teams", m.teams}, {"wins", m.wins}, {"winnerSide", m.winnerSide}, {"bracket", m.bracket}, {"endReason", m.endReason},
         {"users", users}, {"games", games}, {"checkedInTeams", checkedInTeams}, {"bye", m.teams[1] == 0},
         {"sessionOpen", !m.Finished() && m.sessionGame == m.gameCount}};
  // Only the match's own players are told where it is played.
  if (mySide >= 0 && !m.Finished()) {
    // For everyone else, and after the match, these two keys are absent from the object, not
    // blank.
    j["sharedKey"] = m.sharedKey;
    j["room"] = m.Room();
  }
  return j;
}

// The short form serves the list; the full form adds the phases, the time of the next phase and
// the caller's matches.
Json Book::TournamentJson(const Tournament& t, const server::Identity& caller, bool full) const {
  int signUps = 0;
  for (const Entry& e : t.entries) signUps += e.status == InviteStatus::Confirmed;
  Json prizes = Json::array();
  for (const PrizeTier& p : t.def.prizes)
    prizes.push_back({{"fromPlace", p.fromPlace}, {"toPlace", p.toPlace}, {"items", Json::array({{{"amount", p.amount}, {"currency", t.def.currency}}})}});
  Json j{{"id", t.id}, {"name", t.def.name}, {"description", t.def.description}, {"image", ImageAddress(t)},
         {"status", static_cast<int>(t.status)}, {"startsAt", t.def.startsAt}, {"invitationOpensAt", t.def.invitationOpensAt},
         {"invitationOnly", t.def.invitationOnly}, {"signUps", signUps}, {"maxTeams", t.def.maxTeams},
         {"partySize", t.def.partySize}, {"phaseCount", t.def.phases.size()}, {"currentPhaseId", t.currentPhase},
         {"entryFee", Json::array()}, {"prizes", prizes}, {"customProperties", t.def.properties},
         {"customRequirements", t.def.requirements}, {"serverNow", Now()}};
  // A free tournament keeps the empty array, so readers see a list in both cases.
  if (t.def.entryFee > 0) j["entryFee"].push_back({{"amount", t.def.entryFee}, {"currency", t.def.currency}});
  const Tournament& tt = t;
  Json invite = nullptr;
  Json party = nullptr;
  for (const Entry& e : tt.entries)
    if (e.playerId == caller.playerId) {
      // Filled for an entry of any status, unlike the party below. The final place stays 0 until
      // the tournament is finished, then is the index in placing plus one: a team at index 2 gets
      // 3.
      invite = {{"status", static_cast<int>(e.status)}, {"feeHeld", e.feeHeld}, {"finalPlace", 0}, {"prizeDelivered", t.prizesPaid}};
      if (t.status == TournamentStatus::Finished)
        for (std::size_t place = 0; place < t.placing.size(); ++place)
          if (e.teamId && t.placing[place] == e.teamId) invite["finalPlace"] = place + 1;
      // An entry can exist without a team, whose id is then 0, and such a caller has no party.
      if (e.status == InviteStatus::Confirmed && e.teamId) {
        party = TeamJson(tt, e.teamId);
        const Team* team = tt.FindTeam(e.teamId);
        party["code"] = team ? team->code : "";
        party["isLeader"] = team && !team->members.empty() && team->members.front().playerId == caller.playerId;
      }
    }
  j["invite"] = invite;
  j["party"] = party;
  Json winners = Json::array();
  for (std::size_t place = 0; place < t.placing.size() && place < 3; ++place) {
    Json w = TeamJson(t, t.placing[place]);
    w["place"] = place + 1;
    winners.push_back(w);
  }
  j["winners"] = winners;
  if (!full) return j;
  Json phases = Json::array();
  // Stays 0 for a caller without a confirmed entry; takesPart below then decides whether any
  // figures are shown.
  int myTeam = 0;
  for (const Entry& e : t.entries)
    if (e.playerId == caller.playerId && e.status == InviteStatus::Confirmed) myTeam = e.teamId;
  // A phase's size: its teams once started, else what its rule lets in (all of the phase before for 0).
  int size = t.def.maxTeams;
  for (std::size_t i = 0; i < t.def.phases.size(); ++i) {
    const PhaseRule& rule = t.def.phases[i];
    // The losses that put a team out as the phase applies them: none in a table or an arena.
    const int lossLimit = rule.type == PhaseType::SingleElimination   ? 1
                          : rule.type == PhaseType::DoubleElimination ? 2
                          : rule.type == PhaseType::DynamicBrackets   ? std::max(1, rule.maxLosses)
                                                                      : 0;
    Json p{{"id", i + 1}, {"type", static_cast<int>(rule.type)}, {"maxTeams", rule.maxTeams}, {"maxLosses", lossLimit},
           {"bestOf", rule.bestOf}, {"groupCount", rule.type == PhaseType::RoundRobin ? std::max(1, rule.groupCount) : 1},
           {"roundSeconds", rule.roundSeconds}, {"started", false}, {"finished", false}, {"round", 0}, {"rounds", Json::array()},
           {"userGroup", 0}, {"participates", false}, {"positionTop", 0}, {"positionBottom", 0}, {"losses", 0}, {"points", 0},
           {"roundsPlayed", 0}, {"teamsPerMatch", 2}};
    // The size carries over from one phase to the next. With 64 teams at most, a first phase
    // capped at 16 and an uncapped second both show 16; if the first has started with 11 teams,
    // both show 11.
    if (rule.maxTeams > 0) size = std::min(size, rule.maxTeams);
    if (i < t.phases.size()) size = static_cast<int>(t.phases[i].teams.size());
    p["teams"] = size;
    p["maxPlayers"] = size * t.def.partySize;
    if (i < t.phases.size()) {
      const Phase& phase = t.phases[i];
      // The caller's own figures, from the phase's settled matches only.
      const TeamFigures mine = FiguresOf(phase, PhaseMatches(t, phase.id), myTeam);
      // Without this the zeros set above stand, so a position of 0 means the caller has no place
      // in the phase.
      if (mine.takesPart) {
        p["positionTop"] = mine.top;
        p["positionBottom"] = mine.bottom;
        p["losses"] = mine.losses;
        p["points"] = mine.points;
        p["roundsPlayed"] = mine.rounds;
      }
      p["started"] = true;
      p["finished"] = phase.finished;
      p["round"] = phase.round;
      // Finds the size of the largest group by counting, for each team, the teams that share its
      // group: groups 1, 1, 1, 2, 2 give 3.
      int groupTeams = 0;
      for (const auto& [team, group] : phase.groupOf) groupTeams = std::max(groupTeams, static_cast<int>(std::count_if(
          phase.groupOf.begin(), phase.groupOf.end(), [g = group](const auto& e) { return e.second == g; })));
      // The round reached is a lower bound: if 4 rounds were planned and the phase is in round 5,
      // five are listed, so the current round always has an entry.
      const int planned = std::max(PlannedRounds(rule, static_cast<int>(phase.teams.size()), groupTeams), phase.round);
      for (int r = 1; r <= planned; ++r) p["rounds"].push_back({{"id", r}, {"maxGames", rule.bestOf}});
      for (const Entry& e : t.entries)
        if (e.playerId == caller.playerId)
          if (const auto it = phase.groupOf.find(e.teamId); it != phase.groupOf.end()) {
            p["userGroup"] = it->second;
            p["participates"] = true;
          }
    }
    phases.push_back(p);
  }
  j["phases"] = phases;
  // When the next phase begins at the latest: the current round's deadline and the phase's rounds after it.
  j["nextPhaseAt"] = 0;
  // Stays 0 in the last phase, which has none after it. The comparison with t.phases guards the
  // index just below.
  if (t.status == TournamentStatus::Running && t.currentPhase >= 1 && t.currentPhase < static_cast<int>(t.def.phases.size()) &&
      t.currentPhase <= static_cast<int>(t.phases.size())) {
    const Phase& phase = t.phases[static_cast<std::size_t>(t.currentPhase - 1)];
    // The latest deadline among open matches is the base, or the present time if that is later or
    // no match is open.
    std::int64_t deadline = Now();
    for (const Match& m : t.matches)
      if (m.phase == phase.id && !m.Finished()) deadline = std::max(deadline, m.deadline);
    // Reads back the rounds listed above, so this block must come after the phases are built; ids
    // start at 1, hence the minus one.
    const int planned = phases[static_cast<std::size_t>(phase.id - 1)]["rounds"].size();
    // With deadline 10000, 4 rounds planned, round 2 under way and 600 seconds a round, two rounds
    // remain and the result is 11200.
    j["nextPhaseAt"] = deadline + static_cast<std::int64_t>(std::max(0, planned - phase.round)) * std::max(60, phase.rule.roundSeconds);
  }
  // The player's match under way, if any.
  j["activeMatch"] = nullptr;
  // There is no break, so if the player has several open matches the last in stored order is the
  // one shown.
  for (const Match& m : t.matches)
    if (!m.Finished() && SideOf(t, m, caller.playerId) >= 0) j["activeMatch"] = MatchJson(t, m, caller);
  // Finished matches are included here, unlike in activeMatch.
  Json mine = Json::array();
  for (const Match& m : t.matches)
    if (SideOf(t, m, caller.playerId) >= 0) mine.push_back(m.id);
  j["userMatches"] = mine;
  return j;
}

Json Book::List(const server::Identity& caller) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  Json out = Json::array();
  for (const Tournament& t : tournaments_) out.push_back(TournamentJson(t, caller, false));
  return out;
}

// An empty result means the tournament does not exist; a caller who is not signed up still gets
// the view.
std::optional<Json> Book::Get(const server::Identity& caller, std::int64_t tournamentId) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  const Tournament* t = Find(tournamentId);
  if (!t) return std::nullopt;
  return TournamentJson(*t, caller, true);
}

// The phase must match exactly, while a round bound or group of 0 or less sets no limit.
std::optional<Json> Book::MatchesPage(const server::Identity& caller, std::int64_t tournamentId, int phase, int fromRound, int toRound,
                                      int perPage, int page, bool onlyInProgress, int group) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  const Tournament* t = Find(tournamentId);
  if (!t) return std::nullopt;
  // These point into the tournament's own matches, so they hold only under the lock and are
  // gathered after AdvanceLocked has run.
  std::vector<const Match*> chosen;
  for (const Match& m : t->matches) {
    if (m.phase != phase || (fromRound > 0 && m.round < fromRound) || (toRound > 0 && m.round > toRound)) continue;
    if ((group > 0 && m.group != group) || (onlyInProgress && m.Finished())) continue;
    chosen.push_back(&m);
  }
  const auto [from, to] = Slice(chosen.size(), perPage, page);
  Json items = Json::array();
  for (std::size_t i = from; i < to; ++i) items.push_back(MatchJson(*t, *chosen[i], caller));
  // The size sent back is the one Slice used, and the total counts the matches left after
  // filtering, so a reader can work out the number of pages.
  return Page(items, std::clamp(perPage, 1, 100), page, chosen.size());
}

std::optional<Json> Book::ScoresPage(const server::Identity& caller, std::int64_t tournamentId, int phase, int perPage, int page, int group) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  (void)caller;
  const Tournament* t = Find(tournamentId);
  // Only phases present in t->phases have a table; one that is merely defined gives an empty
  // result, where MatchesPage would give an empty page.
  if (!t || phase < 1 || phase > static_cast<int>(t->phases.size())) return std::nullopt;
  const std::vector<const Match*> matches = PhaseMatches(*t, phase);
  const std::vector<Score> table = Standings(t->phases[static_cast<std::size_t>(phase - 1)], matches, group);
  const auto [from, to] = Slice(table.size(), perPage, page);
  Json items = Json::array();
  for (std::size_t i = from; i < to; ++i) {
    const Score& s = table[i];
    Json row = TeamJson(*t, s.teamId);
    // Counted over the whole table and not the page: with 20 a page, page 1 begins at position 21.
    row["position"] = i + 1;
    row["points"] = s.points;
    row["matchesWon"] = s.matchesWon;
    row["matchesLost"] = s.matchesLost;
    row["matchesDrawn"] = s.matchesDrawn;
    row["gamesWon"] = s.gamesWon;
    row["gamesLost"] = s.gamesLost;
    row["goalsFor"] = s.goalsFor;
    row["goalsAgainst"] = s.goalsAgainst;
    row["losses"] = s.losses;
    row["rounds"] = s.roundsPlayed;
    // Here the flag means the team has shown up in the phase at some time, not that it is in a
    // room now as in MatchJson.
    row["checkedIn"] = ShownUp(matches, s.teamId);
    row["stat1Sum"] = s.goalsFor;
    row["stat2Sum"] = s.goalsAgainst;
    row["loseWeight"] = s.losses;
    items.push_back(row);
  }
  return Page(items, std::clamp(perPage, 1, 100), page, table.size());
}

// Any caller may look up any match; MatchJson holds back the room from those who do not play in
// it.
std::optional<Json> Book::GetMatch(const server::Identity& caller, std::int64_t matchId) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  const auto it = tournamentOfMatch_.find(matchId);
  if (it == tournamentOfMatch_.end()) return std::nullopt;
  Tournament* t = Find(it->second);
  Match* m = t ? t->FindMatch(matchId) : nullptr;
  if (!m) return std::nullopt;
  return MatchJson(*t, *m, caller);
}

// Dismissed invites are skipped, which is why the flag sent is always false.
Json Book::Notifications(const server::Identity& caller) {
  std::lock_guard lock(mutex_);
  Json out = Json::array();
  for (const Tournament& t : tournaments_)
    for (const PartyInvite& i : t.invites)
      if (i.to == caller.playerId && !i.dismissed)
        out.push_back({{"type", "partyInvite"}, {"tournamentId", t.id}, {"tournamentName", t.def.name}, {"inviteId", i.id},
                       {"from", i.from}, {"fromNick", i.fromNick}, {"dismissed", false}});
  return out;
}

// The season is the calendar year in UTC: 1735689600 is the first second of 2025, and one second
// less falls in 2024. tm_year counts from 1900.
int Book::SeasonOf(std::int64_t unix) {
  const std::time_t t = static_cast<std::time_t>(unix);
  std::tm utc{};
  gmtime_r(&t, &utc);
  return utc.tm_year + 1900;
}

std::optional<Json> Book::SeasonProfile(const server::Identity& caller, int season) {
  if (season < 2000 || season > 9999) return std::nullopt;
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  const std::int64_t me = caller.playerId;
  int played = 0, won = 0, games = 0, goals = 0;
  Json winnings = Json::array();
  for (const Tournament& t : tournaments_) {
    // The start decides the season, so a tournament that begins on 31 December and ends in January
    // belongs wholly to the earlier year.
    if (SeasonOf(t.def.startsAt) != season) continue;
    if (t.status != TournamentStatus::Running && t.status != TournamentStatus::Finished) continue;
    const auto entry = std::find_if(t.entries.begin(), t.entries.end(), [&](const Entry& e) { return e.playerId == me; });
    if (entry == t.entries.end() || entry->status != InviteStatus::Confirmed) continue;
    ++played;
    for (const Match& m : t.matches)
      for (const GameRecord& g : m.games)
        for (std::size_t side = 0; side < 2; ++side)
          if (g.players[side] == me) {
            // Counted by who played on the side, so a teammate's games do not add to this player's
            // figures.
            ++games;
            goals += g.goals[side];
          }
    // A tournament still running counts as played and adds its games and goals, but no win or
    // prize yet.
    if (t.status != TournamentStatus::Finished) continue;
    for (std::size_t place = 0; place < t.placing.size(); ++place) {
      if (t.placing[place] != entry->teamId) continue;
      won += place == 0;
      // Places in tiers start at 1, so index 2 is place 3 and falls in a tier from 2 to 4. Tiers
      // that overlap each add their own prize.
      const int p = static_cast<int>(place) + 1;
      for (const PrizeTier& tier : t.def.prizes)
        if (p >= tier.fromPlace && p <= tier.toPlace && tier.amount > 0)
          winnings.push_back({{"itemType", 1}, {"itemId", t.id}, {"externalId", t.def.currency}, {"amount", tier.amount}});
    }
  }
  return Json{{"season", season},
              {"tournamentsPlayed", played},
              {"tournamentsWon", won},
              {"sessionCounts", Json::array({{{"type", 0}, {"total", games}}})},
              {"valueStats", Json::array({{{"type", 0}, {"statId", 1}, {"total", goals}}})},
              {"winnings", winnings}};
}

// Empty for an unknown tournament, false when it exists but the player has nothing to play. A bye
// does not count, as it has no opponent.
std::optional<bool> Book::HasMatchToPlay(std::int64_t tournamentId, std::int64_t playerId) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  const Tournament* t = Find(tournamentId);
  if (!t) return std::nullopt;
  for (const Match& m : t->matches)
    if (!m.Finished() && m.teams[1] != 0 && SideOf(*t, m, playerId) >= 0) return true;
  return false;
}

bool Book::PlaysRoom(std::int64_t tournamentId, const std::string& room, std::int64_t one, std::int64_t two) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  const auto it = matchOfRoom_.find(room);
  // The end of tournamentOfMatch_ stands for both misses, an unknown room and a match without an
  // owner, so one test below covers them.
  const auto owner = it == matchOfRoom_.end() ? tournamentOfMatch_.end() : tournamentOfMatch_.find(it->second);
  if (owner == tournamentOfMatch_.end() || owner->second != tournamentId) return false;
  Tournament* t = Find(tournamentId);
  const Match* m = t ? t->FindMatch(it->second) : nullptr;
  // An entry in the room index is not enough: the match must still be open and name this very room
  // as its current one.
  if (!m || m->Finished() || m->Room() != room) return false;
  const int a = SideOf(*t, *m, one), b = SideOf(*t, *m, two);
  // Both players must be in the match on opposite sides: 0 and 1 pass, 1 and 1 are teammates and
  // fail.
  return a >= 0 && b >= 0 && a != b;
}

std::optional<std::vector<server::TournamentMatchFigures>> Book::PlayedMatches(std::int64_t tournamentId) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  const Tournament* t = Find(tournamentId);
  if (!t) return std::nullopt;
  // Gives an empty name when the player is not among the team's members.
  const auto nickOf = [t](const Match& m, std::size_t side, std::int64_t playerId) {
    if (const Team* team = t->FindTeam(m.teams[side]))
      for (const Member& member : team->members)
        if (member.playerId == playerId) return member.nick;
    return std::string();
  };
  std::vector<server::TournamentMatchFigures> out;
  for (const Match& m : t->matches) {
    // Byes and walkovers without a game are left out; this also keeps size() - 1 below from
    // wrapping around.
    if (m.games.empty()) continue;
    server::TournamentMatchFigures f;
    f.matchId = m.id;
    f.finished = m.Finished();
    f.reason = m.Finished() ? m.endReason : "";
    f.lastGameId = m.id * 100 + static_cast<std::int64_t>(m.games.size() - 1);
    for (std::size_t side = 0; side < 2; ++side)
      if (const Team* team = t->FindTeam(m.teams[side]); team && !team->members.empty()) f.names[side] = team->members.front().nick;
    // Each side's players in the order they first played a game of it.
    std::vector<std::pair<std::int64_t, std::size_t>> order;
    // The map is ordered by player id, so the separate list remembers who appeared first.
    std::map<std::int64_t, server::PlayerMatchFigures> figures;
    for (const GameRecord& g : m.games)
      for (std::size_t side = 0; side < 2; ++side) {
        f.goals[side] += g.goals[side];
        const std::int64_t id = g.players[side];
        if (!figures.contains(id)) {
          order.push_back({id, side});
          figures[id].name = nickOf(m, side, id);
        }
        server::PlayerMatchFigures& p = figures[id];
        p.goalsFor += g.goals[side];
        p.goalsAgainst += g.goals[1 - side];
        // Three points for a won game, one for a draw, which is a negative winnerSide, and none
        // for a loss: a win, a draw and a loss make 4.
        p.points += g.winnerSide < 0 ? 1 : g.winnerSide == static_cast<int>(side) ? 3 : 0;
        p.seconds += g.playSeconds;
      }
    // The sort must be stable to keep first appearance within a side: A on side 0, B on side 1, C
    // on side 0 become A, C, B.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [id, side] : order) f.players.push_back(figures[id]);
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace tournamentsrv
