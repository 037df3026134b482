/*
 * Turns each backend request into a line in the call log plus a closure that waits in a queue
 * until Poll() runs it. Whether a request is answered, refused or left silent is settled when it
 * is made, while the answer itself mostly reads the test's public data at delivery, so changes
 * made in between show up. Logging in, reporting at a match, leaving it and opening a session also
 * write to that state, which later requests then see.
 */
#include "tests/fake_tournaments/fake_tournament_client.h"

#include <algorithm>

namespace tournaments {

// The call is logged before the silent check, so Count() includes requests that never get an
// answer. An operation named in both sets stays silent, since that check comes first.
void FakeTournamentClient::Queue(const std::string& operation, std::int64_t arg, std::function<void()> answer, std::function<void()> fail) {
  calls.push_back(operation + " " + std::to_string(arg));
  if (silent.contains(operation)) return;
  queued_.push_back(failing.contains(operation) ? std::move(fail) : std::move(answer));
}

// Only "network" gets a readable message; other codes serve as their own message.
Answer FakeTournamentClient::Refusal(const std::string& code) {
  Answer a;
  a.code = code;
  a.message = code == "network" ? "The tournament server cannot be reached" : code;
  return a;
}

void FakeTournamentClient::Poll() {
  std::deque<std::function<void()>> due;
  // Taking the whole queue first lets an answer make new requests safely: they land in the emptied
  // queue and wait for the next Poll().
  due.swap(queued_);
  if (lastFirst) std::reverse(due.begin(), due.end());
  for (auto& answer : due) answer();
}

int FakeTournamentClient::Count(const std::string& operation) const {
  // The trailing space keeps names that share a beginning apart: "LoadMatch " matches "LoadMatch
  // 7" but not "LoadMatchesPage 7".
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(operation + " ", 0) == 0; }));
}

// Both side 0 and side 1 need a connected user, so two connected users of one team are not enough.
// A finished match or a bye never opens.
bool FakeTournamentClient::SessionWouldOpen(const Match& m) const {
  if (m.Finished() || m.bye) return false;
  for (int side = 0; side < 2; ++side)
    if (std::none_of(m.users.begin(), m.users.end(), [side](const MatchUser& u) { return u.team == side && u.connected; })) return false;
  return true;
}

// A refused call leaves the initialized flag as it was, and IsLoggedIn() stays false without that
// flag even after a login.
void FakeTournamentClient::Initialize(Settings, std::function<void(bool)> done) {
  Queue("Initialize", 0, [this, done] {
    initialized_ = true;
    done(true);
  }, [done] { done(false); });
}

// Two kinds of failure reach the caller: no result at all when the operation is set to fail, and a
// result carrying "refused" when the backend holds no user.
void FakeTournamentClient::LoginCustom(bool, std::string, std::map<std::string, std::string>, std::function<void(std::optional<LoginResult>)> done) {
  Queue("LoginCustom", 0, [this, done] {
    loggedIn_ = user.has_value();
    done(LoginResult{!user, user ? "" : "refused", "{}"});
  },
        [done] { done(std::nullopt); });
}

// The completion runs on both paths, so a caller learns of a failure only from the nick being
// unchanged.
void FakeTournamentClient::ChangeNickname(std::string nick, std::function<void()> done) {
  Queue("ChangeNickname", 0, [this, nick, done] {
    if (user) user->nick = nick;
    done();
  }, done);
}

void FakeTournamentClient::Logout(std::function<void()> done) {
  // Takes effect at once, before any Poll(), and holds even if the operation is failing or silent.
  loggedIn_ = false;
  Queue("Logout", 0, done, done);
}

void FakeTournamentClient::LoadTournamentList(std::function<void(bool)> done) {
  Queue("LoadTournamentList", 0, [done] { done(true); }, [done] { done(false); });
}

void FakeTournamentClient::LoadTournament(std::int64_t id, std::function<void(bool)> done) {
  // Only reports whether the id exists at delivery; the data itself is read through
  // FindTournament(), which needs no load first.
  Queue("LoadTournament", id, [this, id, done] { done(FindTournament(id) != nullptr); }, [done] { done(false); });
}

// The pointer leads into the public vector, so adding or removing tournaments can invalidate it.
const Tournament* FakeTournamentClient::FindTournament(std::int64_t id) const {
  for (const Tournament& t : tournaments)
    if (t.id == id) return &t;
  return nullptr;
}

void FakeTournamentClient::LoadMatchesPage(MatchQuery q, std::function<void(Page<Match>)> done) {
  Queue("LoadMatchesPage", q.tournamentId, [this, q, done] {
    Page<Match> p;
    p.perPage = q.perPage;
    p.page = q.page;
    std::vector<Match> all;
    // A round bound of 0 leaves that end open: fromRound 0 and toRound 2 takes every round up to
    // 2. Matches come out in the order of their map keys.
    for (const auto& [id, m] : matches)
      if (m.tournamentId == q.tournamentId && m.phase == q.phaseId && (q.fromRound == 0 || m.round >= q.fromRound) &&
          (q.toRound == 0 || m.round <= q.toRound))
        all.push_back(m);
    // The total counts all matches that pass the filter, not just those on this page.
    p.total = static_cast<int>(all.size());
    // Pages count from 0: page 1 with 10 per page starts at index 10. A negative page is read as 0
    // and a page size below 1 as 1; a page past the end comes back empty but is no error.
    const std::size_t from = static_cast<std::size_t>(std::max(0, q.page) * std::max(1, q.perPage));
    for (std::size_t i = from; i < all.size() && i < from + static_cast<std::size_t>(std::max(1, q.perPage)); ++i) p.items.push_back(all[i]);
    done(p);
  }, [done] {
    Page<Match> p;
    p.isError = true;
    p.error = "Load Matches Failed";
    done(p);
  });
}

void FakeTournamentClient::LoadMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) {
  Queue("LoadMatch", matchId, [this, matchId, done] {
    const auto it = matches.find(matchId);
    done(it == matches.end() ? std::nullopt : std::optional<Match>(it->second));
  }, [done] { done(std::nullopt); });
}

void FakeTournamentClient::LoadGameSessions(std::int64_t matchId, std::function<void(std::optional<std::vector<GameSession>>)> done) {
  Queue("LoadGameSessions", matchId, [this, matchId, done] {
    const auto it = matches.find(matchId);
    done(it == matches.end() ? std::nullopt : std::optional<std::vector<GameSession>>(it->second.games));
  }, [done] { done(std::nullopt); });
}

void FakeTournamentClient::DownloadReplay(std::int64_t, const GameSession& session, std::function<void(bool)> done) {
  // The id is copied because the session is passed by reference and may be gone by the time Poll()
  // runs the answer.
  const std::int64_t id = session.id;
  Queue("DownloadReplay", id, [this, id, done] {
    const auto it = replays.find(id);
    if (it == replays.end()) return done(false);
    // Replay() looks only in this map, so a replay becomes visible once its download has been
    // delivered.
    downloaded[id] = it->second;
    done(true);
  }, [done] { done(false); });
}

const std::vector<std::uint8_t>* FakeTournamentClient::Replay(std::int64_t sessionId) const {
  const auto it = downloaded.find(sessionId);
  return it == downloaded.end() ? nullptr : &it->second;
}

// Marks the current user as connected and hands back the updated match. An unknown match, no user,
// a user who is not in the match or a finished match all give an empty result and change nothing.
void FakeTournamentClient::ReportAtMatch(std::int64_t matchId, std::function<void(std::optional<Match>)> done) {
  Queue("ReportAtMatch", matchId, [this, matchId, done] {
    const auto it = matches.find(matchId);
    const bool mine = it != matches.end() && user &&
                      std::any_of(it->second.users.begin(), it->second.users.end(), [this](const MatchUser& u) { return u.id == user->id; });
    // The order matters: the iterator is only followed once the first test has shown that the
    // match exists.
    if (!mine || it->second.Finished()) return done(std::nullopt);
    for (MatchUser& u : it->second.users) u.connected = u.connected || u.id == user->id;
    done(it->second);
  }, [done] { done(std::nullopt); });
}

void FakeTournamentClient::LeaveMatch(std::int64_t matchId, std::function<void()> done) {
  Queue("LeaveMatch", matchId, [this, matchId, done] {
    const auto it = matches.find(matchId);
    if (it != matches.end() && user)
      for (MatchUser& u : it->second.users) u.connected = u.connected && u.id != user->id;
    if (done) done();
  }, [done] { if (done) done(); });
}

// The address does not reach the call log, where each of these reads "LoadImage 0". The bytes are
// lent as a pointer into the images map, null when the address is unknown.
void FakeTournamentClient::LoadImage(const std::string& address, std::function<void(const std::vector<std::uint8_t>*)> done) {
  Queue("LoadImage", 0, [this, address, done] {
    const auto it = images.find(address);
    done(it == images.end() ? nullptr : &it->second);
  }, [done] { done(nullptr); });
}

void FakeTournamentClient::CreateGameSession(std::int64_t matchId, std::function<void(Answer, std::optional<GameSession>)> done) {
  Queue("CreateGameSession", matchId, [this, matchId, done] {
    const auto it = matches.find(matchId);
    if (it == matches.end()) return done(Refusal("invalidMatch"), std::nullopt);
    // Anything that stops a session other than a finished match, a bye included, is reported as
    // "opponentAbsent".
    if (!SessionWouldOpen(it->second)) return done(Refusal(it->second.Finished() ? "matchOver" : "opponentAbsent"), std::nullopt);
    it->second.sessionOpen = true;
    GameSession s;
    // Built from match and game, so asking again for the same game gives the same id: match 7,
    // game 2 gives 702.
    s.id = it->second.id * 100 + it->second.curGame;
    s.matchId = it->second.id;
    s.game = it->second.curGame;
    s.room = it->second.sharedKey + "_" + std::to_string(it->second.curGame);
    Answer ok;
    ok.ok = true;
    ok.code = "ok";
    done(ok, s);
  }, [done] { done(Refusal("network"), std::nullopt); });
}

void FakeTournamentClient::LoadScoresPage(std::int64_t tournamentId, int, int perPage, int page, int, std::function<void(Page<Score>)> done) {
  // A successful answer is an empty page that echoes the requested page and size.
  Queue("LoadScoresPage", tournamentId, [perPage, page, done] {
    Page<Score> p;
    p.perPage = perPage;
    p.page = page;
    done(p);
  }, [done] {
    Page<Score> p;
    p.isError = true;
    p.error = "Load Scores Failed";
    done(p);
  });
}

// Defines one method per use: the operation name comes from the macro argument, and the parameters
// before the callback are given as bare types because they go unused. A success answers "ok"
// without changing any state.
#define DF_FAKE_ACT(Name, ...)                                                                                                  \
  void FakeTournamentClient::Name(__VA_ARGS__, std::function<void(Answer)> done) {                                            \
    Queue(#Name, 0, [done] {                                                                                                    \
      Answer a;                                                                                                                 \
      a.ok = true;                                                                                                              \
      a.code = "ok";                                                                                                            \
      done(a);                                                                                                                  \
    }, [done] { done(Refusal("network")); });                                                                                   \
  }
// The argument is logged as 0 for all of these, so SignUp(5, done) appears as "SignUp 0".
DF_FAKE_ACT(SignUp, std::int64_t)
DF_FAKE_ACT(SignOut, std::int64_t)
DF_FAKE_ACT(CreatePartyCode, std::int64_t)
DF_FAKE_ACT(AcceptPartyCode, std::int64_t, std::string)
DF_FAKE_ACT(RemovePartyUser, std::int64_t, std::int64_t)
DF_FAKE_ACT(CreateInvite, std::int64_t, std::string, std::int64_t)
DF_FAKE_ACT(AcceptInvite, std::int64_t)
DF_FAKE_ACT(DeclineInvite, std::int64_t)
#undef DF_FAKE_ACT

void FakeTournamentClient::LoadNotifications(std::function<void(std::vector<Notification>)> done) {
  // Failure and success both give an empty list, so the caller cannot tell them apart.
  Queue("LoadNotifications", 0, [done] { done({}); }, [done] { done({}); });
}

void FakeTournamentClient::CurrentSeason(std::function<void(std::optional<int>)> done) {
  // The season is a fixed number and does not follow the fake's clock.
  Queue("CurrentSeason", 0, [done] { done(2030); }, [done] { done(std::nullopt); });
}

void FakeTournamentClient::LoadSeasonProfile(int season, std::function<void(std::optional<SeasonProfile>)> done) {
  // Any season gets the same default profile; the number asked for shows only in the call log.
  Queue("LoadSeasonProfile", season, [done] { done(SeasonProfile{}); }, [done] { done(std::nullopt); });
}

}  // namespace tournaments
