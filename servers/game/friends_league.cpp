/*
 * Decides whether a friends league lets a player sign up or two players meet. ReadFriendsLeague
 * turns a card row and its JSON details into a FriendsLeague, and the refusal functions weigh that
 * struct against a caller-supplied time and counts taken from the tickets and matches tables. Each
 * returns the text of the first rule broken, or an empty string. Nothing is written or cached
 * here, so the counts are those of the moment of the call.
 */
#include "servers/game/friends_league.h"

#include <array>

namespace game {

namespace {

std::int64_t CountOf(Statement& s) { return s.Step() ? s.Int(0) : 0; }

// A key that is absent, not a string or not readable as a date gives nullopt, which the checks
// below take as "no such bound".
std::optional<std::int64_t> DateField(const Json& details, const char* key) {
  const auto it = details.find(key);
  return it != details.end() && it->is_string() ? UtcSeconds(it->get<std::string>()) : std::nullopt;
}

std::optional<int> TimeField(const Json& details, const char* key) {
  const auto it = details.find(key);
  return it != details.end() && it->is_string() ? DayMinutes(it->get<std::string>()) : std::nullopt;
}

}  // namespace


std::optional<FriendsLeague> ReadFriendsLeague(Connection& c, const std::string& card) {
  Statement s = c.Prepare("SELECT bet_type, max_challenge, max_matches, details FROM cards WHERE id = ?1");
  s.Bind(1, card);
  // Short-circuits on a missing row, so the column is read only after Step has found one.
  if (!s.Step() || s.Text(0) != "pwfLeague") return std::nullopt;
  FriendsLeague league;
  league.perOpponent = s.Int(1);
  league.season = s.Int(2);
  Json details = Json::parse(s.Text(3), nullptr, false);
  // With exceptions off, bad JSON parses to a discarded value. An empty object in its place keeps
  // the value() calls from throwing, and the league gets defaults.
  if (!details.is_object()) details = Json::object();
  league.seats = details.value("MaxAllowedPlayer", std::int64_t{0});
  league.verifiedOnly = details.value("verified", false);
  league.signUpFrom = DateField(details, "RegistrationStartDate");
  league.signUpTo = DateField(details, "RegistrationEndDate");
  league.seasonFrom = DateField(details, "startDate");
  league.seasonTo = DateField(details, "endDate");
  league.dailyFrom = TimeField(details, "pwfStartPlayableTime");
  league.dailyTo = TimeField(details, "pwfEndPlayableTime");
  return league;
}

std::string NotPlayable(const FriendsLeague& league, std::int64_t now) {
  if (league.seasonFrom && now < *league.seasonFrom) return "The league's season has not started yet";
  if (league.seasonTo && now >= *league.seasonTo) return "The league's season is over";
  if (!league.dailyFrom || !league.dailyTo) return {};
  // The double remainder keeps the minute in 0..1439 even before 1970: now = -60 gives 86340
  // seconds, minute 1439, which is 23:59.
  const std::int64_t minute = (now % 86400 + 86400) % 86400 / 60;
  // A window from 22:00 to 02:00 is 1320 to 120, so it wraps: minute 1380 passes the first half of
  // the test, 119 the second, 120 neither. The start is included and the end is not.
  const bool open = *league.dailyFrom <= *league.dailyTo ? minute >= *league.dailyFrom && minute < *league.dailyTo
                                                         : minute >= *league.dailyFrom || minute < *league.dailyTo;
  return open ? std::string() : "The league's games are played in its daily window only";
}

// Counts players rather than tickets, so a player holding several tickets takes one seat.
std::int64_t SignedUp(Connection& c, const std::string& card) {
  return CountOf(c.Prepare("SELECT COUNT(DISTINCT player_id) FROM tickets WHERE card_id = ?1").Bind(1, card));
}

bool IsSignedUp(Connection& c, const std::string& card, std::int64_t player) {
  return CountOf(c.Prepare("SELECT COUNT(*) FROM tickets WHERE card_id = ?1 AND player_id = ?2").Bind(1, card).Bind(2, player)) > 0;
}

// An existing sign-up is tested first, so a player already in hears that even when the league is
// full or closed.
std::string SignUpRefusal(Connection& c, const FriendsLeague& league, const std::string& card, std::int64_t player,
                          std::int64_t now) {
  if (IsSignedUp(c, card, player)) return "You have signed up for this league already";
  if (league.signUpFrom && now < *league.signUpFrom) return "The sign-up for this league has not opened yet";
  if (league.signUpTo && now >= *league.signUpTo) return "The sign-up for this league is closed";
  if (league.seats > 0 && SignedUp(c, card) >= league.seats) return "The league is full";
  if (league.verifiedOnly) {
    Statement s = c.Prepare("SELECT verification_status FROM players WHERE id = ?1");
    s.Bind(1, player);
    // A pending verification is enough. An unknown player has an empty status and is refused.
    const std::string status = s.Step() ? s.Text(0) : "";
    if (status != "verified" && status != "pending") return "This league is for verified accounts";
  }
  return {};
}

std::string MatchRefusal(Connection& c, const FriendsLeague& league, const std::string& card, std::int64_t one,
                         std::int64_t two, std::int64_t now) {
  if (!IsSignedUp(c, card, one) || !IsSignedUp(c, card, two)) return "Both players must sign up for this league first";
  if (const std::string closed = NotPlayable(league, now); !closed.empty()) return closed;
  // The pair is matched in both orders, so who was player one does not matter. Unfinished or
  // invalid matches do not count.
  const std::int64_t met = CountOf(
      c.Prepare("SELECT COUNT(*) FROM matches WHERE card_id = ?1 AND status = 'finished' AND is_valid = 1 AND "
                "((player_one_id = ?2 AND player_two_id = ?3) OR (player_one_id = ?3 AND player_two_id = ?2))")
          .Bind(1, card).Bind(2, one).Bind(3, two));
  if (league.perOpponent > 0 && met >= league.perOpponent) return "These players have met as often as the league allows";
  // The season limit is per player over all opponents: with a limit of 10, a player with 10 games
  // blocks the match even if the other has 9.
  for (const std::int64_t player : {one, two}) {
    const std::int64_t played = CountOf(
        c.Prepare("SELECT COUNT(*) FROM matches WHERE card_id = ?1 AND status = 'finished' AND is_valid = 1 AND "
                  "(player_one_id = ?2 OR player_two_id = ?2)")
            .Bind(1, card).Bind(2, player));
    if (league.season > 0 && played >= league.season) return "Every game of this league's season is played";
  }
  return {};
}

}  // namespace game
