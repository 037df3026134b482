/*
 * Turns a matches row into a MatchRow by column position. FindMatch selects kMatchColumns and
 * ReadMatch takes columns 0 to 22 in that order, so reordering the list means renumbering the
 * reads.
 */
#include "servers/game/match_rows.h"

namespace game {

MatchRow ReadMatch(const Statement& s) {
  // std::stod throws on empty text, so an empty duration is read as 0.
  const auto number = [&](int column) { return std::stod(s.Text(column).empty() ? "0" : s.Text(column)); };
  MatchRow m;
  m.id = s.Int(0);
  m.status = s.Text(1);
  m.winner = s.Text(2);
  m.p1Goal = s.Int(3);
  m.p2Goal = s.Int(4);
  m.p1Duration = number(5);
  m.p2Duration = number(6);
  m.duration = number(7);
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
  m.valid = s.Int(20) != 0;
  m.state = s.Int(21);
  m.turn = s.Int(22);
  return m;
}

std::optional<MatchRow> FindMatch(Connection& c, std::int64_t id) {
  Statement s = c.Prepare(std::string("SELECT ") + std::string(kMatchColumns) + " FROM matches WHERE id = ?1");
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return ReadMatch(s);
}

}  // namespace game
