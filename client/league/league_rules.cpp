/*
 * Works out what a league's screens show and when its games can be played, from plain values and
 * without touching a screen. Date texts pass ShortDateTime's shape check before UnixSeconds
 * converts them through DaysFromCivil, and DateOf goes the other way. Daily times go through
 * MinutesOf into InDailyWindow, and SecondsUntilPlayable joins that window with the season's
 * bounds. Unreadable times give nullopt rather than a guess, so callers must test the result.
 * Reminders alone keeps state between calls: the ids it has already seen.
 */
#include "client/league/league_rules.h"

#include <cctype>

#include "client/services/date_time.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"

namespace league {

Decision Decide(int remaining, int freeBets, int gamesPlayed, int maxAllowed) {
  const bool ticket = remaining > 0 || freeBets > 0;
  // The game count is judged before the tickets: with 5 of 5 played the answer is EndMission even
  // when tickets remain.
  if (gamesPlayed == maxAllowed) return Decision::EndMission;
  if (gamesPlayed > maxAllowed) return Decision::Unavailable;
  return ticket ? Decision::Available : Decision::Exhausted;
}

HistoryLists History(const std::vector<HistoryEntry>& page, const std::string& localId) {
  HistoryLists out;
  int valid = 0, invalid = 0;
  for (const HistoryEntry& e : page) {
    std::string status = e.matchStatus;
    // tolower needs a value in unsigned char's range; a negative char would be undefined
    // behaviour.
    for (char& c : status) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool isInvalid = status == "invalid";
    // A win is recognised by name before the status is looked at. Other statuses are shown as
    // received, so "INVALID" keeps its capitals though it is sorted by its lower-case copy.
    const std::string outcome = e.winnerName == localId ? "WIN" : e.matchStatus == "finished" ? "LOSE" : e.matchStatus;
    // Two counters, so a valid, an invalid and another valid game are numbered 1, 1, 2. Both start
    // again with the next call.
    const int n = isInvalid ? ++invalid : ++valid;
    const std::string line = std::to_string(n) + " | " + e.playerOneUserName + " VS " + e.playerTwoUserName + "  " +
                             e.playerOneGoal + ":" + e.playerTwoGoal + " (" + outcome + ")\n";
    (isInvalid ? out.invalid : out.valid) += line;
  }
  return out;
}

bool HasNextPage(int limit, int page, int count) {
  // Widened before multiplying, so a large limit and page cannot overflow int.
  return static_cast<long long>(limit) * page < count;
}

std::string PanelHeader(std::string localized, int remaining, int freeBets, int gamesPlayed, int maxAllowed) {
  auto replace = [&localized](std::string_view mark, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement is not scanned again for the
    // same mark.
    for (size_t at = localized.find(mark); at != std::string::npos; at = localized.find(mark, at + with.size()))
      localized.replace(at, mark.size(), with);
  };
  replace("#1", std::to_string(remaining) + "+" + std::to_string(freeBets));
  replace("#2", remaining > 0 ? "s" : "");
  replace("#3", std::to_string(gamesPlayed) + "/" + std::to_string(maxAllowed));
  return localized;
}

std::string MatchesLine(int played, int maxChallenge) {
  // Tested first: with a cap of 0, the next comparison would call every member exhausted.
  if (maxChallenge <= 0) return FormatText(Localize("League.MatchesPlayed"), {std::to_string(played)});
  if (played >= maxChallenge) return Localize("League.ExhaustedAllGames");
  return FormatText(Localize("League.MatchesPlayedOf"), {std::to_string(played), std::to_string(maxChallenge)});
}

SignUp SignUpButton(bool requiresVerified, const std::string& verification, int registered, int seats) {
  const bool canSignUp = !requiresVerified || verification == "verified" || verification == "pending";
  const auto button = [](const char* key, bool usable) { return SignUp{Localize(key), usable, key}; };
  // Verification outranks the seat count: an unverified player sees this button even when the
  // league is full.
  if (!canSignUp) return button("League.VerifyAccount", true);
  // A seat count of 0 or less means no limit.
  if (seats > 0 && registered >= seats) return button("League.Full", false);
  return button("League.SignUp", true);
}

std::optional<std::string> ShortDateTime(const std::string& text) {
  // Digits where the form has them, at the positions it has them: anything else is no date.
  if (text.size() < 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':') return std::nullopt;
  // Checks the shape, not the ranges: "2026-13-40T99:99" passes here and is left for
  // DateTime::Make to judge in UnixSeconds.
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u, 11u, 12u, 14u, 15u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  return text.substr(0, 10) + " " + text.substr(11, 5);
}

namespace {

// Days from 1970-01-01 to a date of the Gregorian calendar.
long long DaysFromCivil(long long y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before. 1970-01-01 becomes year 1969, so era 4, yoe 369, doy 306 and doe 135080. Then 4 *
  // 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Rounds down for negative years too, which keeps yoe within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The caller must have checked that these positions exist and hold digits.
int Digits(const std::string& text, size_t at, size_t count) {
  int v = 0;
  for (size_t i = at; i < at + count; ++i) v = v * 10 + (text[i] - '0');
  return v;
}

}  // namespace

std::optional<long long> UnixSeconds(const std::string& given) {
  // A date alone is its midnight.
  const std::string text = given.size() == 10 ? given + "T00:00" : given;
  // From here on the text has at least 16 characters with digits where Digits reads them, and
  // substr(16) cannot throw.
  if (!ShortDateTime(text)) return std::nullopt;
  // After "yyyy-MM-ddTHH:mm" only ":ss", a "Z", or both.
  std::string rest = text.substr(16);
  int second = 0;
  // For ":30Z" this takes 30 and leaves "Z"; for ":15+03:00" it leaves "+03:00", which is refused
  // below.
  if (rest.size() >= 3 && rest[0] == ':') {
    if (!std::isdigit(static_cast<unsigned char>(rest[1])) || !std::isdigit(static_cast<unsigned char>(rest[2]))) return std::nullopt;
    second = Digits(rest, 1, 2);
    rest = rest.substr(3);
  }
  if (!rest.empty() && rest != "Z") return std::nullopt;
  const auto when = DateTime::Make(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2), Digits(text, 11, 2),
                                   Digits(text, 14, 2), second);
  if (!when) return std::nullopt;
  return DaysFromCivil(when->year, when->month, when->day) * 86400 + when->hour * 3600 + when->minute * 60 + when->second;
}

std::string DateOf(long long unixSeconds) {
  // Division truncates towards zero, so a negative remainder needs one day less: -1 second is day
  // -1, 1969-12-31.
  long long days = unixSeconds / 86400 - (unixSeconds % 86400 < 0 ? 1 : 0);
  // The civil date of a day count (the inverse of DaysFromCivil).
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
  // era.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months from March as 0: day 306 of such a year gives 10, which is January of the following
  // calendar year.
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const long long y = yoe + era * 400 + (m <= 2);
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return std::to_string(y) + "-" + two(m) + "-" + two(d);
}

std::optional<int> MinutesOf(const std::string& hhmm) {
  // Exactly two digits, a colon, two digits: a shorter or longer text is refused, never read past its end.
  if (hhmm.size() != 5 || hhmm[2] != ':') return std::nullopt;
  for (size_t i : {0u, 1u, 3u, 4u})
    if (!std::isdigit(static_cast<unsigned char>(hhmm[i]))) return std::nullopt;
  const int h = (hhmm[0] - '0') * 10 + (hhmm[1] - '0');
  const int m = (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
  // "24:00" is refused, so a window that ends at midnight is written with "00:00" as its close.
  if (h > 23 || m > 59) return std::nullopt;
  return h * 60 + m;
}

std::optional<bool> InDailyWindow(const std::string& open, const std::string& close, int nowMinutes) {
  const auto from = MinutesOf(open), to = MinutesOf(close);
  if (!from || !to) return std::nullopt;
  // The close itself is outside, so equal times give a window that is never open.
  if (*from <= *to) return nowMinutes >= *from && nowMinutes < *to;
  // For 22:00 to 02:00 (1320 and 120), minute 60 is inside by the second test and minute 120 is
  // outside.
  return nowMinutes >= *from || nowMinutes < *to;  // across midnight
}

std::string CountDown(int seconds) {
  if (seconds < 0) seconds = 0;
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  // Hours are not wrapped at a day: 360000 seconds read "100:00:00".
  return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

std::optional<long long> SecondsUntilPlayable(const PlayTimes& times, long long now) {
  // The earliest moment the season allows; the window is then judged at that moment, not at now.
  long long at = times.seasonFrom && *times.seasonFrom > now ? *times.seasonFrom : now;
  if (!times.open.empty() || !times.close.empty()) {
    const auto from = MinutesOf(times.open), to = MinutesOf(times.close);
    if (!from || !to || *from == *to) return std::nullopt;  // an empty window is never open
    // The second modulo step keeps the time of day positive for moments before 1970.
    const long long intoDay = (at % 86400 + 86400) % 86400;
    // Open now (yesterday's window across midnight counts too), or at the next opening.
    if (!*InDailyWindow(times.open, times.close, static_cast<int>(intoDay / 60))) {
      long long opens = at - intoDay + *from * 60LL;
      // Today's opening has gone by: at 20:00 with a window from 08:00 to 20:00, the next one is
      // tomorrow, 12 hours away.
      if (opens <= at) opens += 86400;
      at = opens;
    }
  }
  // Checked after the move to the next opening, as that opening may fall at or beyond the season's
  // end.
  if (times.seasonTo && at >= *times.seasonTo) return std::nullopt;
  return at - now;
}

long long UnixSecondsOf(const DateTime& utc) {
  return DaysFromCivil(utc.year, utc.month, utc.day) * 86400 + utc.hour * 3600 + utc.minute * 60 + utc.second;
}

std::optional<long long> Reminders::Schedule(const std::string& id, long long atSeconds, long long nowSeconds) {
  // insert reports false for an id already in the set, whatever time was asked for before.
  if (!done_.insert(id).second) return std::nullopt;
  return atSeconds <= nowSeconds ? nowSeconds + 10 : atSeconds;
}

}  // namespace league
