// Friends and player search.
#include <array>

#include "servers/game/input.h"
#include "servers/game/routes.h"

namespace game {

namespace {

// A LIKE pattern that matches `text` literally at the start of a name.
std::string PrefixPattern(const std::string& text) {
  // Puts a backslash before %, _ and the backslash itself, matching the ESCAPE clause in Search:
  // a_b becomes a\_b%. Unescaped, the underscore would match any character.
  std::string out;
  for (char ch : text) {
    if (ch == '%' || ch == '_' || ch == '\\') out.push_back('\\');
    out.push_back(ch);
  }
  return out + "%";
}

// Expects id, user_name and country in that column order, so a query that feeds it must select
// them so. Ids leave as text and come back through IdFrom.
Json PlayerRow(const Statement& s) {
  return {{"_id", std::to_string(s.Int(0))}, {"userName", s.Text(1)}, {"countryOfRecidence", s.Text(2)}};
}

const std::array kNameForm{Field{"userName", Kind::Text, true, 32}};
// Shared by add, delete and challenge; the first two do not read challengeStatus.
const std::array kIdForm{Field{"playerId", Kind::Text, true, 32}, Field{"challengeStatus", Kind::Text, false, 32}};

std::int64_t IdFrom(const std::string& text) {
  std::int64_t id = 0;
  for (char ch : text) {
    // The bound is tested before the digit is added, so id never passes 10,000,000,000,009 and
    // cannot overflow. Reading 42 gives 4, then 4 * 10 + 2.
    if (ch < '0' || ch > '9' || id > 1'000'000'000'000) throw BadRequest("playerId is not a player");
    id = id * 10 + (ch - '0');
  }
  // Empty text also ends as 0, so it is refused here along with a plain zero.
  if (id == 0) throw BadRequest("playerId is not a player");
  return id;
}

Json Search(Connection& c, const Player& p, const std::string& name, bool friendsOnly) {
  // One text serves both searches and so one cached statement: with ?3 = 0 the friends test is
  // already true, with 1 the EXISTS must hold. ?2 is the asker, both left out of the results and
  // used as owner of the friends rows.
  Statement s = c.Prepare(
      "SELECT p.id, p.user_name, p.country FROM players p WHERE p.user_name LIKE ?1 ESCAPE '\\' AND p.id <> ?2 "
      "AND (?3 = 0 OR EXISTS (SELECT 1 FROM friends f WHERE f.player_id = ?2 AND f.friend_id = p.id)) "
      "ORDER BY p.user_name LIMIT 20");
  s.Bind(1, PrefixPattern(name)).Bind(2, p.id).Bind(3, friendsOnly ? 1 : 0);
  Json list = Json::array();
  while (s.Step()) list.push_back(PlayerRow(s));
  return list;
}

}  // namespace

void AddFriendRoutes(server::Router& routes, Backend& backend) {
  routes.Add("GET", "/api/PlayWithFriend/getAllFriends", ForPlayer(backend, [&backend](const server::Request&, const Player& p) {
               auto c = backend.Db().Acquire();
               // Friendship is one-way: only rows owned by the asker are read, so being added by
               // someone else does not show here.
               Statement s = c->Prepare(
                   "SELECT p.id, p.user_name, p.country FROM friends f JOIN players p ON p.id = f.friend_id "
                   "WHERE f.player_id = ?1 ORDER BY p.user_name");
               s.Bind(1, p.id);
               Json list = Json::array();
               while (s.Step()) list.push_back(PlayerRow(s));
               return Envelope(list);
             }));
  routes.Add("POST", "/api/PlayWithFriend/searchAllFriends", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kNameForm);
               auto c = backend.Db().Acquire();
               return Envelope(Search(*c, p, in.Text("userName"), true));
             }));
  routes.Add("POST", "/api/PlayWithFriend/searchAllPlayers", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const Input in = Input::Read(r, kNameForm);
               auto c = backend.Db().Acquire();
               Json found = Search(*c, p, in.Text("userName"), false);
               const bool any = !found.empty();
               return Envelope(found, any ? "Players found" : "No player found");
             }));
  routes.Add("POST", "/api/PlayWithFriend/addPlayerFriendList", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const std::int64_t id = IdFrom(Input::Read(r, kIdForm).Text("playerId"));
               if (id == p.id) return Refusal("You cannot add yourself");
               auto c = backend.Db().Acquire();
               Transaction t(*c);
               // Checked inside the write transaction, so the player cannot be deleted between
               // this and the insert. The early return rolls back.
               Statement exists = c->Prepare("SELECT 1 FROM players WHERE id = ?1");
               exists.Bind(1, id);
               if (!exists.Step()) return Refusal("No such player", 404);
               // A row that breaks a uniqueness rule is skipped silently, and the answer is still
               // "Friend added".
               c->Prepare("INSERT OR IGNORE INTO friends (player_id, friend_id, created_at) VALUES (?1, ?2, ?3)")
                   .Bind(1, p.id)
                   .Bind(2, id)
                   .Bind(3, backend.Now())
                   .Run();
               t.Commit();
               return Envelope({{"playerId", std::to_string(id)}}, "Friend added");
             }));
  routes.Add("DELETE", "/api/PlayWithFriend/deletePlayerFriendList", ForPlayer(backend, [&backend](const server::Request& r, const Player& p) {
               const std::int64_t id = IdFrom(Input::Read(r, kIdForm, From::Query).Text("playerId"));
               auto c = backend.Db().Acquire();
               Transaction t(*c);
               c->Prepare("DELETE FROM friends WHERE player_id = ?1 AND friend_id = ?2").Bind(1, p.id).Bind(2, id).Run();
               // Counts the DELETE just run on this connection, so read it before any other write
               // there. Zero means the pair was not in the list; the other player's own row is not
               // touched.
               const bool removed = c->Changes() > 0;
               t.Commit();
               if (!removed) return Refusal("Not in your friends list", 404);
               return Envelope("Friend removed", "Friend removed");
             }));
  routes.Add("POST", "/api/PlayWithFriend/challengeStatus", ForPlayer(backend, [](const server::Request& r, const Player&) {
               const Input in = Input::Read(r, kIdForm);
               // Called only for the BadRequest it throws; the id is echoed as sent, and nothing
               // is looked up or stored.
               IdFrom(in.Text("playerId"));
               return Envelope({{"playerId", in.Text("playerId")}, {"challengeStatus", in.Text("challengeStatus")}});
             }));
}

}  // namespace game
