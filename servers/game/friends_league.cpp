#include "servers/game/friends_league.h"

#include <array>
#include <cctype>

namespace game {

namespace {

std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::int64_t CountOf(Statement& s) { return s.Step() ? s.Int(0) : 0; }

std::optional<std::int64_t> DateField(const Json& details, const char* key) {
  const auto it = details.find(key);
  return it != details.end() && it->is_string() ? UtcSeconds(it->get<std::string>()) : std::nullopt;
}

std::optional<int> TimeField(const Json& details, const char* key) {
  const auto it = details.find(key);
  return it != details.end() && it->is_string() ? DayMinutes(it->get<std::string>()) : std::nullopt;
}

}  // namespace

std::optional<std::int64_t> UtcSeconds(std::string_view text) {
  if (text.size() < 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') return std::nullopt;
  const auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2), h = Digits(text, 11, 2),
             mi = Digits(text, 14, 2);
  if (!y || !mo || !d || !h || !mi || *mo < 1 || *mo > 12 || *d < 1 || *d > 31 || *h > 23 || *mi > 59) return std::nullopt;
  int s = 0;
  if (text.size() >= 19 && text[16] == ':') {
    const auto sec = Digits(text, 17, 2);
    if (!sec || *sec > 59) return std::nullopt;
    s = *sec;
  }
  return DaysFromCivil(*y, *mo, *d) * 86400 + *h * 3600 + *mi * 60 + s;
}

std::optional<int> DayMinutes(std::string_view text) {
  if (text.size() != 5 || text[2] != ':') return std::nullopt;
  const auto h = Digits(text, 0, 2), m = Digits(text, 3, 2);
  if (!h || !m || *h > 23 || *m > 59) return std::nullopt;
  return *h * 60 + *m;
}

std::optional<FriendsLeague> ReadFriendsLeague(Connection& c, const std::string& card) {
  Statement s = c.Prepare("SELECT bet_type, max_challenge, max_matches, details FROM cards WHERE id = ?1");
  s.Bind(1, card);
  if (!s.Step() || s.Text(0) != "pwfLeague") return std::nullopt;
  FriendsLeague league;
  league.perOpponent = s.Int(1);
  league.season = s.Int(2);
  Json details = Json::parse(s.Text(3), nullptr, false);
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
  const std::int64_t minute = (now % 86400 + 86400) % 86400 / 60;
  const bool open = *league.dailyFrom <= *league.dailyTo ? minute >= *league.dailyFrom && minute < *league.dailyTo
                                                         : minute >= *league.dailyFrom || minute < *league.dailyTo;
  return open ? std::string() : "The league's games are played in its daily window only";
}

std::int64_t SignedUp(Connection& c, const std::string& card) {
  return CountOf(c.Prepare("SELECT COUNT(DISTINCT player_id) FROM tickets WHERE card_id = ?1").Bind(1, card));
}

bool IsSignedUp(Connection& c, const std::string& card, std::int64_t player) {
  return CountOf(c.Prepare("SELECT COUNT(*) FROM tickets WHERE card_id = ?1 AND player_id = ?2").Bind(1, card).Bind(2, player)) > 0;
}

std::string SignUpRefusal(Connection& c, const FriendsLeague& league, const std::string& card, std::int64_t player,
                          std::int64_t now) {
  if (IsSignedUp(c, card, player)) return "You have signed up for this league already";
  if (league.signUpFrom && now < *league.signUpFrom) return "The sign-up for this league has not opened yet";
  if (league.signUpTo && now >= *league.signUpTo) return "The sign-up for this league is closed";
  if (league.seats > 0 && SignedUp(c, card) >= league.seats) return "The league is full";
  if (league.verifiedOnly) {
    Statement s = c.Prepare("SELECT verification_status FROM players WHERE id = ?1");
    s.Bind(1, player);
    const std::string status = s.Step() ? s.Text(0) : "";
    if (status != "verified" && status != "pending") return "This league is for verified accounts";
  }
  return {};
}

std::string MatchRefusal(Connection& c, const FriendsLeague& league, const std::string& card, std::int64_t one,
                         std::int64_t two, std::int64_t now) {
  if (!IsSignedUp(c, card, one) || !IsSignedUp(c, card, two)) return "Both players must sign up for this league first";
  if (const std::string closed = NotPlayable(league, now); !closed.empty()) return closed;
  const std::int64_t met = CountOf(
      c.Prepare("SELECT COUNT(*) FROM matches WHERE card_id = ?1 AND status = 'finished' AND is_valid = 1 AND "
                "((player_one_id = ?2 AND player_two_id = ?3) OR (player_one_id = ?3 AND player_two_id = ?2))")
          .Bind(1, card).Bind(2, one).Bind(3, two));
  if (league.perOpponent > 0 && met >= league.perOpponent) return "These players have met as often as the league allows";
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
