// Matches: creation (for the two players who hold a room's places, each with an
// entry), progress reports, the players' results (matched to the server's own
// settlement, never taken as it), the last match's details and the history.
#include <array>
#include <charconv>
#include <chrono>
#include <string_view>
#include <thread>

#include "platform/log/log.h"
#include "servers/game/accounts.h"
#include "servers/game/friends_league.h"
#include "servers/game/input.h"
#include "servers/game/match_rows.h"
#include "servers/game/routes.h"
#include "servers/game/tournament_games.h"

namespace game {

namespace {

std::optional<std::int64_t> PlayerId(Connection& c, const std::string& name) { return PlayerByName(c, name); }

std::int64_t MatchIdFrom(const std::string& text) {
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0) throw BadRequest("matchId is not a match of this server");
  return id;
}

// The record the client reads as its recent match. A match the server could not settle is
// "invalid" to the client (its entries went back), whatever row status keeps it out of the tallies.
Json RecentMatch(const MatchRow& m) {
  Json r;
  r["matchStatus"] = m.status == "finished" && !m.valid ? "invalid" : m.status;
  r["isGameValid"] = m.valid;
  r["winnerName"] = m.winner;
  r["playerOneGoal"] = std::to_string(m.p1Goal);
  r["playerTwoGoal"] = std::to_string(m.p2Goal);
  r["playerOneMatchDuration"] = m.p1Duration;
  r["playerTwoMatchDuration"] = static_cast<std::int64_t>(m.p2Duration);
  r["matchDuration"] = m.duration;
  r["_id"] = std::to_string(m.id);
  r["playerOneUserName"] = m.p1;
  r["playerTwoUserName"] = m.p2;
  r["roomName"] = m.room;
  r["isRematch"] = m.rematch;
  r["matchType"] = m.type;
  r["oneonone"] = m.card;
  r["bettingCompanyId"] = "";
  r["secretID"] = m.secret;
  r["senderId"] = std::to_string(m.createdBy);
  r["updatedBysenderId"] = m.resultBy ? std::to_string(m.resultBy) : "";
  r["playerOneAmount"] = 0;
  r["playerTwoAmount"] = 0;
  r["reason"] = m.reason;
  r["state"] = m.state;
  r["turn"] = m.turn;
  return r;
}

const std::array kCreateFields{
    Field{"playerOneUserName", Kind::Text, true, 32}, Field{"playerTwoUserName", Kind::Text, true, 32},
    Field{"roomName", Kind::Text, false, 128},        Field{"isRematch", Kind::Bool, false},
    Field{"matchType", Kind::Text, false, 32},        Field{"senderId", Kind::Text, false, 64},
    Field{"leagueId", Kind::Text, false, 64},         Field{"oneonone", Kind::Text, false, 64},
    Field{"secretID", Kind::Text, false, 128},
};

// An unused entry of the player for the card, if it has one.
std::optional<std::int64_t> FreeTicket(Connection& c, std::int64_t player, const std::string& card) {
  Statement s = c.Prepare("SELECT id FROM tickets WHERE player_id = ?1 AND card_id = ?2 AND match_id IS NULL ORDER BY id LIMIT 1");
  s.Bind(1, player).Bind(2, card);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

// A match is made only for the two accounts that hold the room's two places (player one in
// the first), each with an entry when the table asks one; both entries go into it.
server::Response Create(Backend& backend, const server::ModuleContext& context, const server::Request& r, const Player& p) {
  const Input in = Input::Read(r, kCreateFields);
  const std::string one = in.Text("playerOneUserName"), two = in.Text("playerTwoUserName");
  const std::string card = in.Has("leagueId") ? in.Text("leagueId") : in.Text("oneonone");
  const std::string room = in.Text("roomName");
  if (room.empty()) return Refusal("A match is played in a room: roomName is missing");
  auto c = backend.Db().Acquire();
  Transaction t(*c);
  const auto oneId = PlayerId(*c, one), twoId = PlayerId(*c, two);
  if (oneId != p.id && twoId != p.id) return Refusal("A match is made by one of its players", 403);
  if (!oneId || !twoId || *oneId == *twoId) return Refusal("A match is for two players of this server", 403);
  if (const auto league = ReadFriendsLeague(*c, card))
    if (const std::string refused = MatchRefusal(*c, *league, card, *oneId, *twoId, backend.Now()); !refused.empty())
      return Refusal(refused, 403);
  const auto rooms = context.GetMatchRooms();
  const auto seated = rooms ? rooms->Players(room) : std::nullopt;
  if (!seated || (*seated)[0] != *oneId || (*seated)[1] != *twoId) {
    dflog::Warning("a match for room " + room + " refused to player " + std::to_string(p.id) + ": players " + std::to_string(*oneId) +
                   " and " + std::to_string(*twoId) + " do not hold its places");
    return Refusal("A match is made for the two players in its room", 403);
  }
  // Asked again (a retry, the other player): the match under way, no more entries taken.
  {
    Statement s = c->Prepare("SELECT id, card_id FROM matches WHERE status = 'pending' AND room_name = ?1 AND player_one_id = ?2 "
                             "AND player_two_id = ?3 ORDER BY id DESC LIMIT 1");
    s.Bind(1, room).Bind(2, *oneId).Bind(3, *twoId);
    if (s.Step() && s.Text(1) == card) return Envelope({{"_id", std::to_string(s.Int(0))}, {"playerOneAmount", 0}, {"playerTwoAmount", 0}});
  }
  std::int64_t fee = 0;
  if (const auto tournament = TournamentOfGame(card)) {
    // A tournament's game: the sign-up's fee was its entry; the match is its two players' own.
    const auto figures = context.GetTournamentFigures();
    if (!figures || !figures->PlaysRoom(*tournament, room, *oneId, *twoId))
      return Refusal("A tournament's match is made only for its two players in its room", 403);
  } else if (!card.empty()) {
    Statement s = c->Prepare("SELECT entry_fee FROM cards WHERE id = ?1");
    s.Bind(1, card);
    if (!s.Step()) return Refusal("No such game " + card, 404);
    fee = s.Int(0);
  }
  std::array<std::optional<std::int64_t>, 2> tickets;
  if (fee > 0) {
    tickets = {FreeTicket(*c, *oneId, card), FreeTicket(*c, *twoId, card)};
    if (!tickets[0] || !tickets[1]) return Refusal(tickets[0] || tickets[1] ? "Both players need an entry for this game" : "Buy an entry for this game first");
  }
  Statement insert = c->Prepare(
      "INSERT INTO matches (player_one, player_two, player_one_id, player_two_id, room_name, match_type, card_id, "
      "secret_id, is_rematch, created_by, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
  insert.Bind(1, one).Bind(2, two).Bind(3, *oneId).Bind(4, *twoId);
  insert.Bind(5, room).Bind(6, in.Text("matchType")).Bind(7, card).Bind(8, in.Text("secretID"));
  insert.Bind(9, in.Bool("isRematch") ? 1 : 0).Bind(10, p.id).Bind(11, backend.Now());
  insert.Run();
  const std::int64_t id = c->LastInsertId();
  for (const auto& ticket : tickets)
    if (ticket) c->Prepare("UPDATE tickets SET match_id = ?2 WHERE id = ?1").Bind(1, *ticket).Bind(2, id).Run();
  t.Commit();
  return Envelope({{"_id", std::to_string(id)}, {"playerOneAmount", Major(fee)}, {"playerTwoAmount", Major(fee)}});
}

const std::array kStateFields{
    Field{"matchId", Kind::Text, true, 32},      Field{"senderId", Kind::Text, false, 64},
    Field{"p1Goal", Kind::Int, false},           Field{"p2Goal", Kind::Int, false},
    Field{"p1Duration", Kind::Number, false},    Field{"p2Duration", Kind::Number, false},
    Field{"matchDuration", Kind::Number, false}, Field{"state", Kind::Int, false},
    Field{"turn", Kind::Int, false},
};

server::Response UpdateState(Backend& backend, const server::Request& r, const Player& p) {
  const Input in = Input::Read(r, kStateFields);
  const std::int64_t id = MatchIdFrom(in.Text("matchId"));
  auto c = backend.Db().Acquire();
  Transaction t(*c);
  const auto m = FindMatch(*c, id);
  if (!m) return Refusal("No such match", 404);
  if (!m->Has(p.id)) return Refusal("This match is not yours", 403);
  if (m->status != "pending") return Envelope({{"matchId", std::to_string(id)}, {"matchStatus", m->status}});
  c->Prepare("UPDATE matches SET state = ?2, turn = ?3, p1_goal = ?4, p2_goal = ?5 WHERE id = ?1")
      .Bind(1, id)
      .Bind(2, in.Int("state"))
      .Bind(3, in.Int("turn"))
      .Bind(4, in.Int("p1Goal"))
      .Bind(5, in.Int("p2Goal"))
      .Run();
  t.Commit();
  return Envelope({{"matchId", std::to_string(id)}, {"matchStatus", "pending"}});
}

const std::array kResultFields{
    Field{"roomName", Kind::Text, false, 128},       Field{"matchId", Kind::Text, true, 32},
    Field{"winnerName", Kind::Text, false, 32},      Field{"playerOneUserName", Kind::Text, false, 32},
    Field{"playerTwoUserName", Kind::Text, false, 32}, Field{"senderId", Kind::Text, false, 64},
    Field{"playerOneGoal", Kind::Int, false},        Field{"playerTwoGoal", Kind::Int, false},
    Field{"matchDuration", Kind::Number, false},     Field{"playerOneMatchDuration", Kind::Number, false},
    Field{"playerTwoMatchDuration", Kind::Number, false}, Field{"isGameValid", Kind::Bool, false},
    Field{"leagueId", Kind::Text, false, 64},        Field{"oneonone", Kind::Text, false, 64},
    Field{"reason", Kind::Text, false, 256},         Field{"ExtraGameplay", Kind::Bool, false},
    Field{"playerOneKeelsonId", Kind::Int, false},   Field{"playerTwoKeelsonId", Kind::Int, false},
};

// The longest a match's clock can say, in seconds: a log holds at most an hour of steps.
constexpr double kLongestMatchSeconds = 3600;
// How long a report waits for the settlement of a match that is just ending.
constexpr int kSettlementWaits = 40;
constexpr std::chrono::milliseconds kSettlementPause{50};

// A player's result is a report, never the result: the server settles the match from the
// room's own inputs. A report that agrees (or a repeat) is answered with the settled result;
// one that does not is refused and logged; one sent before the settlement waits (it is
// refused for now, and the client sends it again).
server::Response Result(Backend& backend, const server::ModuleContext& context, const server::Request& r, const Player& p) {
  const Input in = Input::Read(r, kResultFields);
  const std::int64_t id = MatchIdFrom(in.Text("matchId"));
  const std::int64_t p1Goal = in.Int("playerOneGoal"), p2Goal = in.Int("playerTwoGoal");
  if (p1Goal < 0 || p2Goal < 0 || p1Goal > 99 || p2Goal > 99) throw BadRequest("goals must be between 0 and 99");
  for (const char* field : {"matchDuration", "playerOneMatchDuration", "playerTwoMatchDuration"}) {
    const double v = in.Number(field);
    if (!(v >= 0 && v <= 2 * kLongestMatchSeconds)) throw BadRequest(std::string(field) + " is not a match's length");
  }
  std::optional<MatchRow> m;
  {
    auto c = backend.Db().Acquire();
    m = FindMatch(*c, id);
  }
  if (!m) return Refusal("No such match", 404);
  if (!m->Has(p.id)) return Refusal("This match is not yours", 403);
  const std::string winner = in.Text("winnerName");
  if (!winner.empty() && winner != m->p1 && winner != m->p2 && winner != "DRAW") throw BadRequest("winnerName is not a player of this match");
  const std::string byGoals = p1Goal > p2Goal ? m->p1 : p2Goal > p1Goal ? m->p2 : "DRAW";
  // A forfeit (or a disconnect) gives the match to a player whatever the score; otherwise the goals say who won.
  const std::string reason = in.Text("reason");
  if (!winner.empty() && winner != byGoals && (reason.empty() || reason == "Normal")) throw BadRequest("winnerName contradicts the goals");
  // A copy that gave up a match before it began (the opponent never joined it) reports it void:
  // nothing of it was played, so it is void now, entries back, as the room's end would void it.
  if (m->status == "pending" && !in.Bool("isGameValid", true)) {
    const auto rooms = context.GetMatchRooms();
    const auto ledger = context.GetMatchLedger();
    if (rooms && ledger && !rooms->Begun(m->room)) {
      ledger->VoidUnplayed(m->room, "given up by a player before it began");
      auto c = backend.Db().Acquire();
      m = FindMatch(*c, id);
      if (!m) return Refusal("No such match", 404);
    }
  }
  // A report sent right as the match ends waits a moment for the settlement.
  for (int tries = 0; m && m->status == "pending" && tries < kSettlementWaits; ++tries) {
    std::this_thread::sleep_for(kSettlementPause);
    auto c = backend.Db().Acquire();
    m = FindMatch(*c, id);
  }
  if (!m) return Refusal("No such match", 404);
  if (m->status == "pending") return Refusal("The match is being settled; send the result again later");
  const Json settled{{"matchId", std::to_string(id)}, {"matchStatus", "finished"}, {"winnerName", m->winner},
                     {"playerOneGoal", m->p1Goal}, {"playerTwoGoal", m->p2Goal}, {"isGameValid", m->valid}};
  if (!m->valid) {
    // The stored reason of a void match begins "void: " (the record's own mark); the answer says it once.
    std::string_view why = m->reason;
    if (why.starts_with("void: ")) why.remove_prefix(6);
    return Envelope(settled, "The match was void: " + std::string(why));
  }
  // A player's copy that gave the match up (it could not go on) reports it void: a report like
  // any other, answered with what the server settled.
  if (!in.Bool("isGameValid", true)) return Envelope(settled, "The match was settled by the server");
  if (winner == m->winner && p1Goal == m->p1Goal && p2Goal == m->p2Goal) return Envelope(settled, "Result stored");
  dflog::Warning("match " + std::to_string(id) + ": player " + std::to_string(p.id) + " reported " + std::to_string(p1Goal) + "-" +
                 std::to_string(p2Goal) + " (" + (winner.empty() ? "no winner" : winner) + "), the settled result is " +
                 std::to_string(m->p1Goal) + "-" + std::to_string(m->p2Goal) + " (" + m->winner + "); players " +
                 std::to_string(m->p1Id) + " and " + std::to_string(m->p2Id) + "; refused");
  return Refusal("The result differs from the settled match", 409);
}

server::Response LastMatch(Backend& backend, const server::Request& r, const Player& p) {
  static constexpr std::array kFields{Field{"matchId", Kind::Text, true, 32}, Field{"tableId", Kind::Text, false, 64}};
  const Input in = Input::Read(r, kFields);
  const std::int64_t id = MatchIdFrom(in.Text("matchId"));
  auto c = backend.Db().Acquire();
  const auto m = FindMatch(*c, id);
  if (!m) return Refusal("No such match", 404);
  if (!m->Has(p.id)) return Refusal("This match is not yours", 403);
  return Envelope(RecentMatch(*m));
}

server::Response History(Backend& backend, const server::Request& r, const Player&) {
  static constexpr std::array kFields{Field{"gameID", Kind::Text, false, 64}, Field{"playerName", Kind::Text, false, 32},
                                      Field{"page", Kind::Int, false}, Field{"limit", Kind::Int, false}};
  const Input in = Input::Read(r, kFields, From::Query);
  const std::int64_t limit = std::clamp<std::int64_t>(in.Int("limit", 20), 1, 100);
  const std::int64_t page = std::max<std::int64_t>(0, in.Int("page", 0));
  const std::string card = in.Text("gameID"), name = in.Text("playerName");
  // One text per filter, each read from its index: a player's own matches are the newest
  // the indexes of the two names give down to the page's end, never a walk through all.
  const std::string cardFilter = card.empty() ? "" : " AND card_id = ?1";
  std::string where = " FROM matches WHERE ";
  where += name.empty() ? "status = 'finished'" + cardFilter
                        : "id IN (SELECT id FROM (SELECT id FROM matches WHERE status = 'finished' AND player_one = ?2" + cardFilter +
                              " ORDER BY id DESC LIMIT ?5) UNION SELECT id FROM (SELECT id FROM matches WHERE status = 'finished' "
                              "AND player_two = ?2" + cardFilter + " ORDER BY id DESC LIMIT ?5))";
  const std::int64_t offset = PageOffset(page, limit);
  auto c = backend.Db().Acquire();
  Statement s = c->Prepare(std::string("SELECT ") + std::string(kMatchColumns) + where + " ORDER BY id DESC LIMIT ?3 OFFSET ?4");
  if (!card.empty()) s.Bind(1, card);
  if (!name.empty()) s.Bind(2, name).Bind(5, offset > INT64_MAX - limit ? INT64_MAX : offset + limit);
  s.Bind(3, limit).Bind(4, offset);
  Json list = Json::array();
  while (s.Step()) {
    const MatchRow m = ReadMatch(s);
    Json entry = RecentMatch(m);
    // A finished, valid result is the one the leaderboard counted.
    entry["isLeaderboardCalculated"] = m.valid;
    list.push_back(std::move(entry));
  }
  // Counted as each match finished, never by reading them all.
  Statement total = c->Prepare("SELECT finished FROM history_counts WHERE card_id = ?1 AND player_name = ?2");
  total.Bind(1, card).Bind(2, name);
  Json answer;
  answer["data"] = std::move(list);
  answer["count"] = total.Step() ? total.Int(0) : 0;
  return Envelope(answer);
}

}  // namespace

void AddMatchRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context) {
  auto add = [&](const char* method, const char* path, server::Response (*f)(Backend&, const server::Request&, const Player&)) {
    routes.Add(method, path, ForPlayer(backend, [&backend, f](const server::Request& r, const Player& p) { return f(backend, r, p); }));
  };
  routes.Add("POST", "/api/createNewMatch", ForPlayer(backend, [&backend, &context](const server::Request& r, const Player& p) {
               return Create(backend, context, r, p);
             }));
  add("POST", "/api/UpdateMatchState", UpdateState);
  routes.Add("POST", "/api/updateoneononmatch", ForPlayer(backend, [&backend, &context](const server::Request& r, const Player& p) {
               return Result(backend, context, r, p);
             }));
  add("POST", "/api/getLastPlayedMatchDetails", LastMatch);
  add("GET", "/api/getGameHistory", History);
}

}  // namespace game
