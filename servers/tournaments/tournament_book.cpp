/*
 * Keeps the tournaments and carries each from sign-up through its phases to its placing and
 * prizes. The clock and the results drive it: Advance, calls such as SignUp and each counted game
 * reach AdvanceOne, which opens or starts a tournament, settles overdue matches and starts rounds
 * until one must wait for play. Results arrive by room name: OpenRoom ties a room to its match,
 * Settled and Voided find the match through it, and CloseRoom unties it. The tournaments are
 * guarded by mutex_ and the rooms' end times by endsMutex_, which is taken second where both are
 * held.
 */
#include "servers/tournaments/tournament_book.h"

#include <algorithm>
#include <random>

#include "platform/log/log.h"
#include "servers/tournaments/phase_rules.h"

namespace tournamentsrv {

namespace {

// Party codes: six of these (no 0/O or 1/I to misread).
constexpr std::string_view kCodeLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// With 32 letters to choose from, six places give 32^6, about 1.07 billion codes. JoinByCode's
// refusal text names the length too, so the two change together.
constexpr std::size_t kCodeLength = 6;
// What one player may have waiting from them at once (a flood of invitations stops here).
constexpr int kMaxOpenInvitesFrom = 20;

// The distribution includes both its bounds, hence the size less one: 32 letters give picks 0 to
// 31. The letters must not be empty, or that bound would wrap round to a huge index.
std::string RandomText(std::string_view letters, std::size_t length) {
  static thread_local std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += letters[pick(device)];
  return out;
}

Outcome Refuse(std::string code, std::string message) {
  Outcome o;
  o.code = std::move(code);
  o.message = std::move(message);
  return o;
}

// Demands the exact length and compares case as it stands, so a code typed in lower case is
// refused.
bool ValidCode(const std::string& code) {
  return code.size() == kCodeLength && std::all_of(code.begin(), code.end(), [](char c) { return kCodeLetters.find(c) != std::string_view::npos; });
}

}  // namespace

Book::Book(BookOptions options) : options_(std::move(options)) {
  // Hooks left empty get defaults here, so that later code calls them without a test. The purse
  // and the rooms may stay unset and are tested where they are used. Time is in whole unix
  // seconds, like the definition's times.
  if (!options_.now)
    options_.now = [] { return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count(); };
  if (!options_.makeKey) options_.makeKey = [] { return RandomText("0123456789abcdef", 16); };
  if (!options_.makeCode) options_.makeCode = [] { return RandomText(kCodeLetters, kCodeLength); };
  Load();
}

Tournament* Book::Find(std::int64_t id) {
  for (Tournament& t : tournaments_)
    if (t.id == id) return &t;
  return nullptr;
}

// A definition whose key is already known gives back the existing tournament's id and leaves that
// tournament as it is, so seeding again makes no second one. Definitions with an empty key are not
// compared and make a new tournament each time.
std::int64_t Book::Create(const Definition& def) {
  std::lock_guard lock(mutex_);
  if (!def.key.empty())
    for (const Tournament& t : tournaments_)
      if (t.def.key == def.key) return t.id;
  Tournament t;
  t.id = nextTournamentId_++;
  t.def = def;
  // AdvanceOne takes a running tournament to have at least one phase; the default rule is single
  // elimination of every team, one game a match.
  if (t.def.phases.empty()) t.def.phases.push_back(PhaseRule{});
  tournaments_.push_back(std::move(t));
  // Brings the new tournament up to the clock before its id is given out. If its start has passed
  // already, it opens, finds fewer than two teams and is cancelled within this call.
  AdvanceOne(tournaments_.back(), Now());
  Save();
  dflog::Info("tournaments: \"" + def.name + "\" made as tournament " + std::to_string(tournaments_.back().id));
  return tournaments_.back().id;
}

void Book::Advance() {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
}

// The caller holds mutex_. Saving hangs on three signs of change: the status, the number of
// matches and the number of finished ones. A change that shows in none of them, such as a game
// added to an undecided match, must be saved by whoever made it.
void Book::AdvanceLocked(std::int64_t now) {
  bool changed = false;
  for (Tournament& t : tournaments_) {
    const TournamentStatus before = t.status;
    const std::size_t matches = t.matches.size();
    const int decided = static_cast<int>(std::count_if(t.matches.begin(), t.matches.end(), [](const Match& m) { return m.Finished(); }));
    AdvanceOne(t, now);
    const int after = static_cast<int>(std::count_if(t.matches.begin(), t.matches.end(), [](const Match& m) { return m.Finished(); }));
    changed |= before != t.status || matches != t.matches.size() || decided != after;
  }
  if (changed) Save();
}

void Book::AdvanceOne(Tournament& t, std::int64_t now) {
  // The two steps are separate tests, not alternatives, so that one call can take a tournament
  // from not started to running when both times have passed.
  if (t.status == TournamentStatus::NotStarted && now >= t.def.invitationOpensAt) t.status = TournamentStatus::InvitationOpen;
  if (t.status == TournamentStatus::InvitationOpen && now >= t.def.startsAt) Start(t, now);
  if (t.status != TournamentStatus::Running) return;
  // Settling a match changes it in place and adds none, so the loop's references hold; new rounds
  // are made only in the loop below.
  for (Match& m : t.matches)
    if (!m.Finished() && m.phase == t.currentPhase && m.deadline <= now) ResolveAtDeadline(t, m);
  // Rounds follow each other as soon as one is decided; a phase's end starts the next.
  for (int guard = 0; guard < 4096 && t.status == TournamentStatus::Running; ++guard) {
    Phase& phase = t.phases[static_cast<std::size_t>(t.currentPhase - 1)];
    // True means a round was just made, and the next pass looks at it at once, since a round of
    // byes alone is decided already. False means either that matches are still open or that the
    // phase is over; phase.finished tells the two apart.
    if (StartRound(t, phase, now)) continue;
    if (!phase.finished) return;
    // currentPhase counts from 1, so as an index it names the phase after the current one: with 1
    // of 2 under way, def.phases[1] is the second. A ranking of a single team has nobody left to
    // pair and ends the tournament.
    if (t.currentPhase < static_cast<int>(t.def.phases.size()) && phase.ranking.size() > 1) {
      const PhaseRule& next = t.def.phases[static_cast<std::size_t>(t.currentPhase)];
      std::vector<int> onward = phase.ranking;
      // The ranking is best first, so cutting its tail sends the top teams on: of 16 ranked and a
      // limit of 8, the first 8. A limit of 0 sends all.
      if (next.maxTeams > 0 && static_cast<int>(onward.size()) > next.maxTeams) onward.resize(static_cast<std::size_t>(next.maxTeams));
      // This appends to t.phases and may move its elements, so the phase reference is dead
      // afterwards; the next pass fetches it anew.
      StartPhase(t, t.currentPhase, onward, now);
      continue;
    }
    FinishTournament(t);
  }
}

void Book::Start(Tournament& t, std::int64_t now) {
  std::vector<int> teams;
  // Parties that everybody left stay in t.teams with no members and are passed over. The order
  // kept here becomes the seed order of the first phase.
  for (const Team& team : t.teams)
    if (!team.members.empty()) teams.push_back(team.id);
  // Cancelling also returns the fees held, and no phase is made.
  if (teams.size() < 2) return CancelTournament(t, "fewer than two teams signed up");
  t.status = TournamentStatus::Running;
  for (Entry& e : t.entries)
    if (e.status == InviteStatus::Invited) e.status = InviteStatus::Unknown;
  StartPhase(t, 0, teams, now);
  dflog::Info("tournaments: tournament " + std::to_string(t.id) + " started with " + std::to_string(teams.size()) + " teams");
}

// Only sets the phase up, with its round at 0; the first matches come from StartRound in
// AdvanceOne's loop.
void Book::StartPhase(Tournament& t, int phaseIndex, std::vector<int> teams, std::int64_t now) {
  Phase phase;
  phase.id = phaseIndex + 1;
  phase.rule = t.def.phases[static_cast<std::size_t>(phaseIndex)];
  phase.teams = std::move(teams);
  const int groups = phase.rule.type == PhaseType::RoundRobin ? std::max(1, phase.rule.groupCount) : 1;
  // Teams are dealt to the groups in turn, which spreads the seeds: five teams in two groups get
  // 1, 2, 1, 2, 1. Phases other than round robin have the one group.
  for (std::size_t i = 0; i < phase.teams.size(); ++i) phase.groupOf[phase.teams[i]] = 1 + static_cast<int>(i % static_cast<std::size_t>(groups));
  t.phases.push_back(std::move(phase));
  t.currentPhase = phaseIndex + 1;
  (void)now;
}

// Makes the phase's next round once every match so far is finished, or closes the phase with its
// ranking when no pairing is left. A finished phase is left alone, so its ranking is worked out
// once.
bool Book::StartRound(Tournament& t, Phase& phase, std::int64_t now) {
  if (phase.finished) return false;
  const std::vector<const Match*> matches = PhaseMatches(t, phase.id);
  for (const Match* m : matches)
    if (!m->Finished()) return false;
  // The matches list points into t.matches, which the loop below grows and may move. The pairings
  // are values and are complete before the first match is added; the list must not be read after
  // that.
  const std::vector<Pairing> next = NextRound(phase, matches);
  if (next.empty()) {
    phase.finished = true;
    phase.ranking = Ranking(phase, matches);
    return false;
  }
  ++phase.round;
  int number = 0;
  for (const Pairing& p : next) {
    Match m;
    m.id = nextMatchId_++;
    m.phase = phase.id;
    m.round = phase.round;
    m.group = p.group;
    // A pairing without a place follows the one before it: places 0, 0 become 1, 2, and a 3
    // followed by a 0 gives 3, 4.
    number = p.number > 0 ? p.number : number + 1;
    m.number = number;
    m.teams = {p.teamA, p.teamB};
    m.bestOf = std::max(1, phase.rule.bestOf);
    m.bracket = p.bracket;
    // One key serves all games of the match; Room() adds the game count, so the rooms run key_0,
    // key_1 and so on.
    m.sharedKey = options_.makeKey();
    m.startsAt = now;
    // A round lasts at least a minute, whatever the rule says.
    m.deadline = now + std::max(60, phase.rule.roundSeconds);
    // A bye is born finished with side 0 as its winner and gets no room, so it does not hold the
    // round up.
    if (p.teamB == 0) {
      m.status = MatchStatus::MatchFinished;
      m.winnerSide = 0;
      m.endReason = "bye";
    } else {
      m.status = MatchStatus::WaitingForOpponent;
      OpenRoom(m);
    }
    tournamentOfMatch_[m.id] = t.id;
    t.matches.push_back(std::move(m));
  }
  return true;
}

std::vector<const Match*> Book::PhaseMatches(const Tournament& t, int phase) const {
  std::vector<const Match*> out;
  for (const Match& m : t.matches)
    if (m.phase == phase) out.push_back(&m);
  return out;
}

// Gives 0 or 1, or -1 for a player of neither team. A team id that finds no team, such as a bye's
// 0, is skipped.
int Book::SideOf(const Tournament& t, const Match& m, std::int64_t playerId) const {
  for (int side = 0; side < 2; ++side) {
    const Team* team = t.FindTeam(m.teams[static_cast<std::size_t>(side)]);
    if (!team) continue;
    for (const Member& member : team->members)
      if (member.playerId == playerId) return side;
  }
  return -1;
}

// Asks about the room of the current game count only, not the match's earlier rooms. Without a
// room service, or without seats known for the room, nobody counts as present.
bool Book::InRoom(const Match& m, std::int64_t playerId) const {
  if (!options_.rooms) return false;
  const auto seated = options_.rooms->Players(m.Room());
  return seated && ((*seated)[0] == playerId || (*seated)[1] == playerId);
}

// In a best of three, 1:0 at the deadline wins it for side 0, while 1:1 goes on to the question of
// who came.
void Book::ResolveAtDeadline(Tournament& t, Match& m) {
  // More games won decides; else the side that came (to the room, or to the match's hub
  // while its deadline neared: a room is opened only with both sides there); else (nobody, or both
  // there and nothing decided) a knock-out phase keeps the first seed, a table a draw.
  if (m.wins[0] != m.wins[1]) return FinishMatch(t, m, m.wins[0] > m.wins[1] ? 0 : 1, "deadline");
  // One member who came is enough for the whole party to count as present.
  std::array<bool, 2> present{};
  for (int side = 0; side < 2; ++side)
    if (const Team* team = t.FindTeam(m.teams[static_cast<std::size_t>(side)]))
      for (const Member& member : team->members)
        present[static_cast<std::size_t>(side)] = present[static_cast<std::size_t>(side)] || InRoom(m, member.playerId) || CameBefore(m, member.playerId);
  if (present[0] != present[1]) return FinishMatch(t, m, present[0] ? 0 : 1, "walkover");
  const PhaseType type = t.phases[static_cast<std::size_t>(m.phase - 1)].rule.type;
  if (type == PhaseType::RoundRobin || type == PhaseType::Arena) return FinishMatch(t, m, -1, "deadline");
  FinishMatch(t, m, 0, "deadline");
}

// Marks the match decided but neither starts the next round nor saves; that is left to the
// callers. The winner's side is -1 for a draw, which must not be used as an index into the teams,
// hence the test in the log line.
void Book::FinishMatch(Tournament& t, Match& m, int winnerSide, const std::string& reason) {
  CloseRoom(m);
  m.status = MatchStatus::MatchFinished;
  m.winnerSide = winnerSide;
  m.endReason = reason;
  dflog::Info("tournaments: match " + std::to_string(m.id) + " of tournament " + std::to_string(t.id) + " finished (" + reason +
              (winnerSide >= 0 ? ", team " + std::to_string(m.teams[static_cast<std::size_t>(winnerSide)]) + " won)" : ", a draw)"));
}

void Book::Settled(const server::SettledMatch& s) {
  std::lock_guard lock(mutex_);
  // A room is untied once its game is counted or voided, so a second report of the same game finds
  // nothing here and is ignored.
  const auto it = matchOfRoom_.find(s.room);
  if (it == matchOfRoom_.end()) return;
  Tournament* t = Find(tournamentOfMatch_[it->second]);
  Match* m = t ? t->FindMatch(it->second) : nullptr;
  if (!m || m->Finished()) return;
  // The room's two places must hold one member of each side of the match.
  const int first = SideOf(*t, *m, s.players[0]), second = SideOf(*t, *m, s.players[1]);
  if (first < 0 || second < 0 || first == second) {
    dflog::Warning("tournaments: room " + s.room + " was played by " + std::to_string(s.players[0]) + " and " +
                   std::to_string(s.players[1]) + ", not by the match's two sides; the game does not count");
    return;
  }
  // Room slots need not follow the match's sides, so players, goals and winner are turned from
  // slots into sides. If slot 0 holds a player of side 1, then first is 1 and second 0, and a
  // winning slot 0 is recorded as side 1.
  GameRecord g;
  g.room = s.room;
  g.players[static_cast<std::size_t>(first)] = s.players[0];
  g.players[static_cast<std::size_t>(second)] = s.players[1];
  g.goals[static_cast<std::size_t>(first)] = s.goals[0];
  g.goals[static_cast<std::size_t>(second)] = s.goals[1];
  g.winnerSide = s.winnerSlot < 0 ? -1 : s.winnerSlot == 0 ? first : second;
  g.reason = s.reason;
  // The room service ends the game as a time-out two minutes before the match's deadline; an
  // older phone ended it there itself, which the relay takes as its forfeit: a forfeit that late
  // is the deadline's end, not a leaving (whichever phone came first would lose). Either way the
  // game's goals decide it. (A time-out earlier is the game's own clock: a game like any other.)
  const bool late = m->deadline > 0 && Now() >= m->deadline - kGuardSeconds - kGuardSlackSeconds;
  if ((s.reason == "Timeout" || s.reason == "Forfeit") && late) {
    // The goals have been turned to sides by now: 2:1 is side 0's win, and 2:2 a draw that adds to
    // nobody's wins.
    g.winnerSide = g.goals[0] == g.goals[1] ? -1 : g.goals[0] > g.goals[1] ? 0 : 1;
    g.reason = "deadline";
  }
  g.playedAt = Now();
  // The game's length in the room, whoever moved in it.
  g.playSeconds = static_cast<std::int64_t>(s.seconds);
  // The replay is numbered by the game's place in m->games, from 0, so it must be kept before the
  // game is appended. That place can fall behind gameCount, because a voided game raises only the
  // latter.
  g.replayKept = !s.log.empty() && KeepReplay(m->id, m->games.size(), s.log);
  m->games.push_back(g);
  // The room's name is built from gameCount, so the old room must be closed before the count goes
  // up; afterwards Room() names the next one.
  CloseRoom(*m);
  ++m->gameCount;
  if (g.winnerSide >= 0) ++m->wins[static_cast<std::size_t>(g.winnerSide)];
  // More than half of bestOf: 1 of 1, 2 of 3, 3 of 5. Draws add no win, so a match can run to more
  // games than bestOf.
  const int needed = m->bestOf / 2 + 1;
  if (g.winnerSide >= 0 && m->wins[static_cast<std::size_t>(g.winnerSide)] >= needed) {
    FinishMatch(*t, *m, g.winnerSide, "played");
  } else if (g.reason == "deadline") {
    // Every later game would be ended at once by the guards: the match is decided as at its deadline.
    ResolveAtDeadline(*t, *m);
  } else {
    m->status = MatchStatus::GameFinished;
    OpenRoom(*m);
  }
  // This may add matches and move them, so m is not used after it. The save below is still needed:
  // the game was recorded before AdvanceLocked took its counts, so that call does not see it as a
  // change.
  AdvanceLocked(Now());
  Save();
}

// The caller holds mutex_, which guards matchOfRoom_; the end time goes under its own lock so that
// GameSecondsLeft can read it without waiting for the book. A game's end lies kGuardSeconds before
// the match's deadline.
void Book::OpenRoom(const Match& m) {
  matchOfRoom_[m.Room()] = m.id;
  std::lock_guard lock(endsMutex_);
  if (m.deadline > 0) endOfRoom_[m.Room()] = m.deadline - kGuardSeconds;
}

// Closing a room that is not open does nothing, so FinishMatch may call this after Settled has
// closed the played room.
void Book::CloseRoom(const Match& m) {
  matchOfRoom_.erase(m.Room());
  std::lock_guard lock(endsMutex_);
  endOfRoom_.erase(m.Room());
}

// Nothing for a room that is not open or has no deadline. The answer falls to zero and below once
// the end has passed, so callers must expect negative values.
std::optional<std::int64_t> Book::GameSecondsLeft(const std::string& room) const {
  std::int64_t end = 0;
  {
    std::lock_guard lock(endsMutex_);
    const auto it = endOfRoom_.find(room);
    if (it == endOfRoom_.end()) return std::nullopt;
    end = it->second;
  }
  return end - Now();
}

// A void game leaves no record and no win, and the match's deadline stays where it was. Only
// gameCount moves on, which gives the replay a fresh room name: key_0 becomes key_1.
void Book::Voided(const server::VoidedMatch& v) {
  std::lock_guard lock(mutex_);
  const auto it = matchOfRoom_.find(v.room);
  if (it == matchOfRoom_.end()) return;
  Tournament* t = Find(tournamentOfMatch_[it->second]);
  Match* m = t ? t->FindMatch(it->second) : nullptr;
  if (!m || m->Finished()) return;
  const int first = SideOf(*t, *m, v.players[0]), second = SideOf(*t, *m, v.players[1]);
  if (first < 0 || second < 0 || first == second) return;
  // The game is played again in a room of its own.
  CloseRoom(*m);
  ++m->gameCount;
  OpenRoom(*m);
  dflog::Info("tournaments: game in room " + v.room + " is void (" + v.why + "); it is played again in " + m->Room());
  Save();
}

void Book::FinishTournament(Tournament& t) {
  t.status = TournamentStatus::Finished;
  // The last phase's order first, then those who went out in earlier phases, later ones better.
  std::vector<int> placing;
  // A team ranked in several phases keeps its place from the latest. If the first phase ranks 1,
  // 2, 3, 4 and the second 2, 1, the placing is 2, 1, 3, 4.
  for (auto phase = t.phases.rbegin(); phase != t.phases.rend(); ++phase)
    for (int team : phase->ranking)
      if (std::find(placing.begin(), placing.end(), team) == placing.end()) placing.push_back(team);
  t.placing = placing;
  if (!t.prizesPaid && options_.purse) {
    for (std::size_t place = 0; place < placing.size(); ++place) {
      const int p = static_cast<int>(place) + 1;
      // Places count from 1 and both ends of a tier belong to it. The amount is not shared out: a
      // tier for places 3 to 4 pays it in full to each member of both teams.
      for (const PrizeTier& tier : t.def.prizes) {
        if (p < tier.fromPlace || p > tier.toPlace || tier.amount <= 0) continue;
        const Team* team = t.FindTeam(placing[place]);
        for (const Member& member : team ? team->members : std::vector<Member>{})
          options_.purse->Move(member.playerId, tier.amount, "prize",
                               "tournament-prize:" + std::to_string(t.id) + ":" + std::to_string(member.playerId));
      }
    }
  }
  t.prizesPaid = true;
  dflog::Info("tournaments: tournament " + std::to_string(t.id) + " finished; team " + (placing.empty() ? std::string("-") : std::to_string(placing[0])) + " won");
}

// Goes over every entry, not just the confirmed ones; Refund itself passes over those with no fee
// held.
void Book::CancelTournament(Tournament& t, const std::string& why) {
  t.status = TournamentStatus::Cancelled;
  for (Entry& e : t.entries) Refund(t, e);
  dflog::Info("tournaments: tournament " + std::to_string(t.id) + " cancelled: " + why + "; fees returned");
}

// The flag makes a second call harmless. The reference carries the same signUps number as the fee
// it returns, so tournament 7, player 42 and second sign-up give tournament-refund:7:42:2.
void Book::Refund(Tournament& t, Entry& e) {
  if (!e.feeHeld) return;
  if (t.def.entryFee > 0 && options_.purse) {
    const server::PurseAnswer a = options_.purse->Move(
        e.playerId, t.def.entryFee, "refund", "tournament-refund:" + std::to_string(t.id) + ":" + std::to_string(e.playerId) + ":" + std::to_string(e.signUps));
    if (a == server::PurseAnswer::Failed) {
      dflog::Error("tournaments: the fee of player " + std::to_string(e.playerId) + " could not be returned; it stays held");
      return;
    }
  }
  e.feeHeld = false;
}

// Ids are handed out once and serve as seeds too, so a player who leaves a party and gets a new
// one moves behind the teams made before. The reference points into t.teams and holds only until
// another team is added.
Team& Book::SoloTeam(Tournament& t, Entry& e) {
  Team team;
  team.id = t.nextTeamId++;
  team.members.push_back({e.playerId, e.nick});
  team.seed = team.id;
  t.teams.push_back(team);
  e.teamId = team.id;
  return t.teams.back();
}

// The emptied party stays in the list without its code, so nobody can join it by that code. When
// the first member leaves, the next in the list leads.
void Book::LeaveTeam(Tournament& t, Entry& e) {
  if (Team* team = t.FindTeam(e.teamId)) {
    std::erase_if(team->members, [&](const Member& m) { return m.playerId == e.playerId; });
    if (team->members.empty()) team->code.clear();
  }
  e.teamId = 0;
}

Outcome Book::SignUpLocked(Tournament& t, const server::Identity& caller) {
  if (t.status != TournamentStatus::InvitationOpen) return Refuse("regClosed", "Registration is closed");
  Entry* e = t.FindEntry(caller.playerId);
  // Being signed up already is answered as a success and charges nothing, which lets AcceptInvite
  // run through here for a confirmed player too.
  if (e && e->status == InviteStatus::Confirmed) {
    Outcome o;
    o.message = "Already signed up";
    o.data["inviteStatus"] = static_cast<int>(e->status);
    return o;
  }
  if (t.def.invitationOnly && (!e || e->status != InviteStatus::Invited)) return Refuse("notInvited", "Not invited");
  // The limit counts parties that have members, not players.
  if (t.ConfirmedTeams() >= t.def.maxTeams) return Refuse("full", "The tournament is full");
  if (!e) {
    t.entries.push_back(Entry{caller.playerId, caller.userName});
    e = &t.entries.back();
  }
  e->nick = caller.userName;
  // Raised before the payment so that each attempt has a reference of its own: a first try that
  // fails uses number 1 and the next one number 2.
  ++e->signUps;
  if (t.def.entryFee > 0) {
    if (!options_.purse) return Refuse("failed", "Payments are not available");
    const server::PurseAnswer a = options_.purse->Move(
        caller.playerId, -t.def.entryFee, "tournament",
        "tournament-fee:" + std::to_string(t.id) + ":" + std::to_string(caller.playerId) + ":" + std::to_string(e->signUps));
    if (a == server::PurseAnswer::Insufficient || a == server::PurseAnswer::Failed) {
      e->status = InviteStatus::SignUpFailed;
      return Refuse("failed", a == server::PurseAnswer::Insufficient ? "Insufficient balance for the entry fee" : "The entry fee could not be taken");
    }
    e->feeHeld = true;
  }
  e->status = InviteStatus::Confirmed;
  // A new sign-up stands as a party of one until the player joins another.
  if (!t.FindTeam(e->teamId)) SoloTeam(t, *e);
  Outcome o;
  o.message = "Signed up";
  o.data["inviteStatus"] = static_cast<int>(e->status);
  return o;
}

// Does not advance the clock first. An unknown tournament, or an entry in another state such as
// declined or failed, gives false.
bool Book::IsRegistered(std::int64_t playerId, std::int64_t tournamentId) {
  std::lock_guard lock(mutex_);
  Tournament* t = Find(tournamentId);
  const Entry* e = t ? t->FindEntry(playerId) : nullptr;
  return e && e->status == InviteStatus::Confirmed;
}

Outcome Book::SignUp(const server::Identity& caller, std::int64_t tournamentId) {
  std::lock_guard lock(mutex_);
  // Advancing first brings the status up to date, so a sign-up after the start time is refused
  // even if nothing has called Advance since.
  AdvanceLocked(Now());
  Tournament* t = Find(tournamentId);
  if (!t) return Refuse("invalidTid", "No such tournament");
  Outcome o = SignUpLocked(*t, caller);
  // Saved after a refusal too, because a failed payment has already changed the entry's status and
  // its signUps.
  Save();
  return o;
}

Outcome Book::SignOut(const server::Identity& caller, std::int64_t tournamentId) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  Tournament* t = Find(tournamentId);
  if (!t) return Refuse("invalidTid", "No such tournament");
  Entry* e = t->FindEntry(caller.playerId);
  if (!e || e->status != InviteStatus::Confirmed) return Refuse("notSignedUp", "Not signed up");
  if (t->status != TournamentStatus::InvitationOpen) return Refuse("regClosed", "Registration is closed");
  LeaveTeam(*t, *e);
  Refund(*t, *e);
  // The entry is kept rather than erased: its signUps count goes on, so a later sign-up charges
  // its fee under a new number.
  e->status = InviteStatus::Declined;
  Save();
  Outcome o;
  o.message = "Signed out";
  o.data["inviteStatus"] = static_cast<int>(e->status);
  return o;
}

Outcome Book::PartyCode(const server::Identity& caller, std::int64_t tournamentId) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  Tournament* t = Find(tournamentId);
  if (!t) return Refuse("invalidTid", "No such tournament");
  Entry* e = t->FindEntry(caller.playerId);
  if (!e || e->status != InviteStatus::Confirmed) return Refuse("notSignedUp", "Sign up first");
  if (t->status != TournamentStatus::InvitationOpen) return Refuse("regClosed", "Registration is closed");
  if (t->def.partySize < 2) return Refuse("other", "This tournament is played alone");
  Team* team = t->FindTeam(e->teamId);
  if (!team) team = &SoloTeam(*t, *e);
  // A party keeps its first code, so asking again gives the same one.
  if (team->code.empty()) {
    for (int attempt = 0; attempt < 64 && team->code.empty(); ++attempt) {
      // The hook is asked only on the first attempt; if its code is malformed or taken in this
      // tournament, random ones follow. After 64 attempts without a free code the answer carries
      // an empty one.
      std::string code = attempt == 0 ? options_.makeCode() : RandomText(kCodeLetters, kCodeLength);
      if (ValidCode(code) && std::none_of(t->teams.begin(), t->teams.end(), [&](const Team& other) { return other.code == code; })) team->code = code;
    }
    Save();
  }
  Outcome o;
  o.data["code"] = team->code;
  return o;
}

Outcome Book::Join(Tournament& t, Entry& e, Team& team) {
  if (static_cast<int>(team.members.size()) >= t.def.partySize) return Refuse("full", "The party is full");
  if (e.teamId == team.id) return Outcome{};
  Team* mine = t.FindTeam(e.teamId);
  // Only a player alone in a party may move. The party left behind is emptied by LeaveTeam and no
  // longer counts as a team.
  if (mine && mine->members.size() > 1) return Refuse("other", "Leave your party first");
  LeaveTeam(t, e);
  team.members.push_back({e.playerId, e.nick});
  e.teamId = team.id;
  return Outcome{};
}

Outcome Book::JoinByCode(const server::Identity& caller, std::int64_t tournamentId, const std::string& code) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  // This also keeps an empty code out of the search below, where it would match each party that
  // never asked for one.
  if (!ValidCode(code)) return Refuse("malformed", "A party code is six letters or digits");
  Tournament* t = Find(tournamentId);
  if (!t) return Refuse("other", "No such tournament");
  Entry* e = t->FindEntry(caller.playerId);
  if (!e || e->status != InviteStatus::Confirmed) return Refuse("notSignedUp", "Sign up first");
  if (t->status != TournamentStatus::InvitationOpen) return Refuse("regClosed", "Registration is closed");
  Team* team = nullptr;
  for (Team& candidate : t->teams)
    if (candidate.code == code) team = &candidate;
  if (!team) return Refuse("notExist", "No party has this code");
  if (team->members.empty()) return Refuse("gone", "That party is gone");
  Outcome o = Join(*t, *e, *team);
  Save();
  return o;
}

// Removal is not a sign-out: the player stays confirmed, the fee stays held, and a new party of
// one takes him in.
Outcome Book::RemoveFromParty(const server::Identity& caller, std::int64_t tournamentId, std::int64_t playerId) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  Tournament* t = Find(tournamentId);
  if (!t) return Refuse("other", "No such tournament");
  Entry* me = t->FindEntry(caller.playerId);
  if (!me || me->status != InviteStatus::Confirmed) return Refuse("notSignedUp", "Sign up first");
  if (t->status != TournamentStatus::InvitationOpen) return Refuse("regClosed", "Registration is closed");
  Team* team = t->FindTeam(me->teamId);
  Entry* them = t->FindEntry(playerId);
  if (!team || !them || them->teamId != team->id) return Refuse("other", "Not in your party");
  // The leader removes anyone; the others only leave.
  const bool leader = !team->members.empty() && team->members.front().playerId == caller.playerId;
  if (!leader && playerId != caller.playerId) return Refuse("notLeader", "Only the party's leader removes players");
  if (leader && playerId == caller.playerId && team->members.size() > 1) return Refuse("other", "The leader stays with the party");
  LeaveTeam(*t, *them);
  SoloTeam(*t, *them);
  Save();
  return Outcome{};
}

Outcome Book::Invite(const server::Identity& caller, std::int64_t tournamentId, const std::string& nick, std::int64_t hash) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  Tournament* t = Find(tournamentId);
  if (!t) return Refuse("invalidTid", "No such tournament");
  Entry* me = t->FindEntry(caller.playerId);
  if (!me || me->status != InviteStatus::Confirmed) return Refuse("notSignedUp", "Sign up first");
  if (t->status != TournamentStatus::InvitationOpen) return Refuse("regClosed", "Registration is closed");
  // The hash is a player id, the number after the # in the name the caller typed.
  if (hash == caller.playerId) return Refuse("other", "You are in your party already");
  Team* team = t->FindTeam(me->teamId);
  if (!team || static_cast<int>(team->members.size()) >= t->def.partySize) return Refuse("full", "The party is full");
  // "name#id": both must name the same player the service knows.
  std::string known;
  // Looks through the entries of every tournament, so somebody without an entry in any of them
  // cannot be invited. If the nicks differ between entries, the last one found counts.
  for (const Tournament& other : tournaments_)
    for (const Entry& e : other.entries)
      if (e.playerId == hash) known = e.nick;
  if (known.empty() || known != nick) return Refuse("notFound", "No player " + nick + "#" + std::to_string(hash));
  // Only this tournament's invitations count towards the limit, and dismissed ones free their
  // place.
  int open = 0;
  for (const PartyInvite& i : t->invites) open += i.from == caller.playerId && !i.dismissed;
  if (open >= kMaxOpenInvitesFrom) return Refuse("other", "Too many invitations are waiting; wait for answers");
  for (const PartyInvite& i : t->invites)
    if (i.from == caller.playerId && i.to == hash && !i.dismissed) return Outcome{};
  t->invites.push_back(PartyInvite{nextInviteId_++, caller.playerId, hash, team->id, caller.userName, false});
  Save();
  Outcome o;
  o.data["inviteId"] = t->invites.back().id;
  return o;
}

Outcome Book::AcceptInvite(const server::Identity& caller, std::int64_t inviteId) {
  std::lock_guard lock(mutex_);
  AdvanceLocked(Now());
  for (Tournament& t : tournaments_)
    for (PartyInvite& i : t.invites) {
      if (i.id != inviteId) continue;
      // Somebody else's invitation, or one already dismissed, gets the same answer as an id that
      // does not exist.
      if (i.to != caller.playerId || i.dismissed) return Refuse("other", "No such invitation");
      if (t.status != TournamentStatus::InvitationOpen) return Refuse("regClosed", "Registration is closed");
      Team* team = t.FindTeam(i.teamId);
      if (!team || team->members.empty()) return Refuse("gone", "That party is gone");
      if (static_cast<int>(team->members.size()) >= t.def.partySize) return Refuse("full", "The party is full");
      Outcome signedUp = SignUpLocked(t, caller);
      if (!signedUp.Ok()) return signedUp;
      Outcome o = Join(t, *t.FindEntry(caller.playerId), *team);
      if (o.Ok()) i.dismissed = true;
      Save();
      return o;
    }
  return Refuse("other", "No such invitation");
}

// Works whatever the tournament's status, and declining twice succeeds both times. The invitation
// stays in the list, marked dismissed.
Outcome Book::DeclineInvite(const server::Identity& caller, std::int64_t inviteId) {
  std::lock_guard lock(mutex_);
  for (Tournament& t : tournaments_)
    for (PartyInvite& i : t.invites)
      if (i.id == inviteId && i.to == caller.playerId) {
        i.dismissed = true;
        Save();
        return Outcome{};
      }
  return Refuse("other", "No such invitation");
}

// Counts every match made in all phases, byes included; 0 also stands for an unknown tournament.
std::size_t Book::MatchCount(std::int64_t tournamentId) {
  std::lock_guard lock(mutex_);
  Tournament* t = Find(tournamentId);
  return t ? t->matches.size() : 0;
}

}  // namespace tournamentsrv
