// Matches: creation, progress reports, the result (stored once, paid once),
// the last match's details and the history.
#include <array>
#include <charconv>

#include "platform/log/log.h"
#include "servers/game/input.h"
#include "servers/game/routes.h"

namespace game {

namespace {

std::optional<std::int64_t> PlayerId(Connection& c, const std::string& name) {
  Statement s = c.Prepare("SELECT id FROM players WHERE user_name = ?1");
  s.Bind(1, name);
  if (!s.Step()) return std::nullopt;
  return s.Int(0);
}

std::int64_t MatchIdFrom(const std::string& text) {
  std::int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (ec != std::errc() || end != text.data() + text.size() || id <= 0) throw BadRequest("matchId is not a match of this server");
  return id;
}

constexpr std::string_view kMatchColumns =
    "id, status, winner_name, p1_goal, p2_goal, p1_duration, p2_duration, duration, player_one, player_two, room_name, "
    "is_rematch, match_type, card_id, secret_id, created_by, result_by, player_one_id, player_two_id, reason";

struct MatchRow {
  std::int64_t id = 0;
  std::string status, winner, p1, p2, room, type, card, secret, reason;
  std::int64_t p1Goal = 0, p2Goal = 0, createdBy = 0, resultBy = 0, p1Id = 0, p2Id = 0;
  double p1Duration = 0, p2Duration = 0, duration = 0;
  bool rematch = false;

  bool Has(std::int64_t player) const { return player == p1Id || player == p2Id || player == createdBy; }
};

MatchRow ReadMatch(const Statement& s) {
  MatchRow m;
  m.id = s.Int(0);
  m.status = s.Text(1);
  m.winner = s.Text(2);
  m.p1Goal = s.Int(3);
  m.p2Goal = s.Int(4);
  m.p1Duration = std::stod(s.Text(5).empty() ? "0" : s.Text(5));
  m.p2Duration = std::stod(s.Text(6).empty() ? "0" : s.Text(6));
  m.duration = std::stod(s.Text(7).empty() ? "0" : s.Text(7));
  m.p1 = s.Text(8);
  m.p2 = s.Text(9);
  m.room = s.Text(10);
  m.rematch = s.Int(11) != 0;
  m.type = s.Text(12);
  m.card = s.Text(13);
  m.secret = s.Text(14);
  m.createdBy = s.Int(15);
  m.resultBy = s.Int(16);
  m.p1Id = s.Int(17);
  m.p2Id = s.Int(18);
  m.reason = s.Text(19);
  return m;
}

std::optional<MatchRow> FindMatch(Connection& c, std::int64_t id) {
  Statement s = c.Prepare(std::string("SELECT ") + std::string(kMatchColumns) + " FROM matches WHERE id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return ReadMatch(s);
}

// The record the client reads as its recent match.
Json RecentMatch(const MatchRow& m) {
  Json r;
  r["matchStatus"] = m.status;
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
  return r;
}

const std::array kCreateFields{
    Field{"playerOneUserName", Kind::Text, true, 32}, Field{"playerTwoUserName", Kind::Text, true, 32},
    Field{"roomName", Kind::Text, false, 128},        Field{"isRematch", Kind::Bool, false},
    Field{"matchType", Kind::Text, false, 32},        Field{"senderId", Kind::Text, false, 64},
    Field{"leagueId", Kind::Text, false, 64},         Field{"oneonone", Kind::Text, false, 64},
    Field{"secretID", Kind::Text, false, 128},
};

server::Response Create(Backend& backend, const server::Request& r, const Player& p) {
  const Input in = Input::Read(r, kCreateFields);
  const std::string one = in.Text("playerOneUserName"), two = in.Text("playerTwoUserName");
  const std::string card = in.Has("leagueId") ? in.Text("leagueId") : in.Text("oneonone");
  auto c = backend.Db().Acquire();
  Transaction t(*c);
  const auto oneId = PlayerId(*c, one), twoId = PlayerId(*c, two);
  if (oneId != p.id && twoId != p.id) return Refusal("A match is made by one of its players", 403);
  std::int64_t fee = 0;
  if (!card.empty()) {
    Statement s = c->Prepare("SELECT entry_fee FROM cards WHERE id = ?1");
    s.Bind(1, card);
    if (!s.Step()) return Refusal("No such game " + card, 404);
    fee = s.Int(0);
  }
  std::optional<std::int64_t> ticket;
  if (fee > 0) {
    Statement s = c->Prepare("SELECT id FROM tickets WHERE player_id = ?1 AND card_id = ?2 AND match_id IS NULL ORDER BY id LIMIT 1");
    s.Bind(1, p.id).Bind(2, card);
    if (s.Step()) ticket = s.Int(0);
    if (!ticket) return Refusal("Buy an entry for this game first");
  }
  Statement insert = c->Prepare(
      "INSERT INTO matches (player_one, player_two, player_one_id, player_two_id, room_name, match_type, card_id, "
      "secret_id, is_rematch, created_by, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
  insert.Bind(1, one).Bind(2, two);
  if (oneId) insert.Bind(3, *oneId);
  else insert.BindNull(3);
  if (twoId) insert.Bind(4, *twoId);
  else insert.BindNull(4);
  insert.Bind(5, in.Text("roomName")).Bind(6, in.Text("matchType")).Bind(7, card).Bind(8, in.Text("secretID"));
  insert.Bind(9, in.Bool("isRematch") ? 1 : 0).Bind(10, p.id).Bind(11, backend.Now());
  insert.Run();
  const std::int64_t id = c->LastInsertId();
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

server::Response Result(Backend& backend, const server::Request& r, const Player& p) {
  const Input in = Input::Read(r, kResultFields);
  const std::int64_t id = MatchIdFrom(in.Text("matchId"));
  const std::int64_t p1Goal = in.Int("playerOneGoal"), p2Goal = in.Int("playerTwoGoal");
  if (p1Goal < 0 || p2Goal < 0 || p1Goal > 99 || p2Goal > 99) throw BadRequest("goals must be between 0 and 99");
  auto c = backend.Db().Acquire();
  Transaction t(*c);
  const auto m = FindMatch(*c, id);
  if (!m) return Refusal("No such match", 404);
  if (!m->Has(p.id)) return Refusal("This match is not yours", 403);
  if (m->status == "finished") {
    // The first result stands; a repeat (a resend after a lost answer) changes nothing.
    return Envelope({{"matchId", std::to_string(id)}, {"matchStatus", "finished"}, {"winnerName", m->winner}},
                    "The result was stored before");
  }
  const std::string winner = in.Text("winnerName");
  if (!winner.empty() && winner != m->p1 && winner != m->p2 && winner != "DRAW") {
    throw BadRequest("winnerName is not a player of this match");
  }
  const bool valid = in.Bool("isGameValid", true);
  c->Prepare(
       "UPDATE matches SET status = 'finished', winner_name = ?2, p1_goal = ?3, p2_goal = ?4, p1_duration = ?5, "
       "p2_duration = ?6, duration = ?7, reason = ?8, is_valid = ?9, result_by = ?10, finished_at = ?11 WHERE id = ?1")
      .Bind(1, id)
      .Bind(2, winner)
      .Bind(3, p1Goal)
      .Bind(4, p2Goal)
      .Bind(5, std::to_string(in.Number("playerOneMatchDuration")))
      .Bind(6, std::to_string(in.Number("playerTwoMatchDuration")))
      .Bind(7, std::to_string(in.Number("matchDuration")))
      .Bind(8, in.Text("reason"))
      .Bind(9, valid ? 1 : 0)
      .Bind(10, p.id)
      .Bind(11, backend.Now())
      .Run();
  // The winner of a paid one-on-one table is paid its prize, once with the result.
  if (valid && !m->card.empty() && winner != "DRAW" && !winner.empty()) {
    Statement s = c->Prepare("SELECT kind, prizes FROM cards WHERE id = ?1");
    s.Bind(1, m->card);
    if (s.Step() && s.Text(0) == "oneonone") {
      const Json prizes = Json::parse(s.Text(1), nullptr, false);
      const std::int64_t prize = prizes.is_array() && !prizes.empty() && prizes[0].is_number() ? prizes[0].get<std::int64_t>() * 100 : 0;
      const std::int64_t winnerId = winner == m->p1 ? m->p1Id : m->p2Id;
      if (prize > 0 && winnerId) MoveMoney(*c, winnerId, prize, "prize", std::to_string(id), backend.Now());
    }
  }
  t.Commit();
  return Envelope({{"matchId", std::to_string(id)}, {"matchStatus", "finished"}, {"winnerName", winner}}, "Result stored");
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
  constexpr std::string_view kWhere =
      " FROM matches WHERE status = 'finished' AND (?1 = '' OR card_id = ?1) "
      "AND (?2 = '' OR player_one = ?2 OR player_two = ?2)";
  auto c = backend.Db().Acquire();
  Statement s = c->Prepare(std::string("SELECT ") + std::string(kMatchColumns) + ", is_valid" + std::string(kWhere) +
                           " ORDER BY id DESC LIMIT ?3 OFFSET ?4");
  s.Bind(1, in.Text("gameID")).Bind(2, in.Text("playerName")).Bind(3, limit).Bind(4, PageOffset(page, limit));
  Json list = Json::array();
  while (s.Step()) {
    Json entry = RecentMatch(ReadMatch(s));
    // A finished, valid result is the one the leaderboard counted.
    entry["isLeaderboardCalculated"] = s.Int(20) != 0;
    list.push_back(std::move(entry));
  }
  Statement total = c->Prepare(std::string("SELECT COUNT(*)") + std::string(kWhere));
  total.Bind(1, in.Text("gameID")).Bind(2, in.Text("playerName"));
  Json answer;
  answer["data"] = std::move(list);
  answer["count"] = total.Step() ? total.Int(0) : 0;
  return Envelope(answer);
}

}  // namespace

void AddMatchRoutes(server::Router& routes, Backend& backend) {
  auto add = [&](const char* method, const char* path, server::Response (*f)(Backend&, const server::Request&, const Player&)) {
    routes.Add(method, path, ForPlayer(backend, [&backend, f](const server::Request& r, const Player& p) { return f(backend, r, p); }));
  };
  add("POST", "/api/createNewMatch", Create);
  add("POST", "/api/UpdateMatchState", UpdateState);
  add("POST", "/api/updateoneononmatch", Result);
  add("POST", "/api/getLastPlayedMatchDetails", LastMatch);
  add("GET", "/api/getGameHistory", History);
}

}  // namespace game
