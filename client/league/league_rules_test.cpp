/*
 * Pins the league rules with tables of inputs and expected results, covering the edges where one
 * answer turns into another. The functions are called directly with no fixture; the expected
 * labels are the texts Localize gives for the keys in the rules. Times are passed in as values, so
 * no test depends on the wall clock. Most checks are EXPECTs in a loop, which go on after a
 * failure, and many print the case's input to tell which row failed.
 */
#include "client/league/league_rules.h"

#include <gtest/gtest.h>

namespace {

using league::Decision;

// The rows at 5 of 5 and above come with and without tickets where it matters: a ticket changes
// the answer only while games are left, as in 2 of 5.
TEST(LeagueRules, TheAvailabilityDecisionTable) {
  struct Case {
    int remaining, freeBets, played, max;
    Decision decision;
  };
  const Case cases[] = {
      {1, 0, 2, 5, Decision::Available},   {0, 1, 2, 5, Decision::Available},  {1, 0, 5, 5, Decision::EndMission},
      {0, 0, 5, 5, Decision::EndMission},  {1, 0, 6, 5, Decision::Unavailable}, {0, 0, 7, 5, Decision::Unavailable},
      {0, 0, 2, 5, Decision::Exhausted},   {0, 0, 0, 5, Decision::Exhausted},
  };
  for (const Case& c : cases)
    EXPECT_EQ(league::Decide(c.remaining, c.freeBets, c.played, c.max), c.decision)
        << c.remaining << "+" << c.freeBets << " " << c.played << "/" << c.max;
}

// Valid and invalid games are mixed on the page to show that each list counts for itself: the
// fourth entry is valid number 3, the fifth invalid number 2. The last status is in capitals, so
// sorting must ignore case while the printed text keeps it.
TEST(LeagueRules, HistoryListsNumberValidAndInvalidGamesApart) {
  const std::vector<league::HistoryEntry> page = {
      {"ann", "bob", "3", "1", "ann", "finished"}, {"ann", "cai", "0", "3", "cai", "finished"},
      {"dan", "ann", "1", "1", "", "invalid"},     {"ann", "eve", "2", "0", "", "pending"},
      {"ann", "fay", "0", "0", "", "INVALID"},
  };
  const league::HistoryLists lists = league::History(page, "ann");
  EXPECT_EQ(lists.valid, "1 | ann VS bob  3:1 (WIN)\n2 | ann VS cai  0:3 (LOSE)\n3 | ann VS eve  2:0 (pending)\n");
  EXPECT_EQ(lists.invalid, "1 | dan VS ann  1:1 (invalid)\n2 | ann VS fay  0:0 (INVALID)\n");
}

// An exactly filled last page has no successor: 10 * 2 is not below 20, while 10 * 1 is below 11.
TEST(LeagueRules, ANextPageOnlyWhileTheCountGoesOn) {
  EXPECT_FALSE(league::HasNextPage(10, 1, 10));
  EXPECT_TRUE(league::HasNextPage(10, 1, 11));
  EXPECT_FALSE(league::HasNextPage(10, 2, 20));
  EXPECT_FALSE(league::HasNextPage(10, 1, 0));
}

TEST(LeagueRules, ThePanelHeaderAndTheMembersLines) {
  struct Header {
    int remaining, freeBets, played, max;
    const char* text;
  };
  // The plural follows the tickets alone: 2+1 gives "tickets", but 0+1 gives "ticket" although a
  // free entry is left.
  const Header headers[] = {
      {2, 1, 3, 5, "Tickets 2+1 tickets | 3/5 games"}, {0, 1, 0, 5, "Tickets 0+1 ticket | 0/5 games"},
      {0, 0, 5, 5, "Tickets 0+0 ticket | 5/5 games"}};
  for (const Header& h : headers)
    EXPECT_EQ(league::PanelHeader("Tickets #1 ticket#2 | #3 games", h.remaining, h.freeBets, h.played, h.max), h.text);
  // A text without marks must come back unchanged.
  EXPECT_EQ(league::PanelHeader("no marks", 1, 0, 0, 5), "no marks");
  struct Line {
    int played, cap;
    const char* text;
  };
  // Four games against a cap of 3 still read as exhausted, and a cap of 0 shows the bare count.
  const Line lines[] = {{1, 3, "1/3matches"}, {0, 3, "0/3matches"}, {3, 3, "Exhausted all the games"},
                        {4, 3, "Exhausted all the games"}, {2, 0, "2matches"}};
  for (const Line& l : lines) EXPECT_EQ(league::MatchesLine(l.played, l.cap), l.text) << l.played << "/" << l.cap;
}

TEST(LeagueRules, TheSignUpButtonAndTheRegistrationDates) {
  struct Case {
    bool verifiedOnly;
    const char* verification;
    int registered, seats;
    const char* label;
    bool usable;
  };
  // The fourth row is both unverified and full, and must ask for verification. The last has 50
  // registered for 0 seats, which means no limit, so signing up stays possible.
  const Case cases[] = {
      {false, "", 3, 10, "Sign Up", true},         {false, "", 10, 10, "Full", false},
      {true, "unverified", 3, 10, "Verify Account", true}, {true, "", 10, 10, "Verify Account", true},
      {true, "pending", 3, 10, "Sign Up", true},   {true, "verified", 10, 10, "Full", false},
      {false, "", 50, 0, "Sign Up", true},
  };
  for (const Case& c : cases) {
    const league::SignUp s = league::SignUpButton(c.verifiedOnly, c.verification, c.registered, c.seats);
    EXPECT_EQ(s.label, c.label) << c.verification << " " << c.registered << "/" << c.seats;
    EXPECT_EQ(s.usable, c.usable) << c.label;
  }
  EXPECT_EQ(league::ShortDateTime("2026-12-01T08:30:00Z"), "2026-12-01 08:30");
  EXPECT_EQ(league::ShortDateTime("2026-12-01T08:30"), "2026-12-01 08:30");
  // Each text breaks one demand of the form: the length, the "T", a digit or the colon. A date
  // alone is refused here although UnixSeconds accepts it.
  for (const char* bad : {"", "2026-12-01", "2026-12-01 08:30", "2026-1x-01T08:30", "2026-12-01T08-30"})
    EXPECT_EQ(league::ShortDateTime(bad), std::nullopt) << bad;
}

TEST(LeagueRules, TheDailyWindowReadsOnlyWellFormedTimesAndCrossesMidnight) {
  struct Case {
    const char* open;
    const char* close;
    int now;
    std::optional<bool> open_;
  };
  // The open minute counts and the close minute does not: 08:00 is inside, 20:00 is outside.
  // Malformed times must give nullopt, which is a different answer from closed.
  const Case cases[] = {
      {"08:00", "20:00", 8 * 60, true},       {"08:00", "20:00", 20 * 60, false}, {"08:00", "20:00", 7 * 60 + 59, false},
      {"22:00", "02:00", 23 * 60, true},      {"22:00", "02:00", 60, true},       {"22:00", "02:00", 12 * 60, false},
      {"22:00", "02:00", 2 * 60, false},      {"8:00", "20:00", 600, std::nullopt}, {"", "20:00", 600, std::nullopt},
      {"08:0", "20:00", 600, std::nullopt},   {"24:00", "20:00", 600, std::nullopt}, {"08:60", "20:00", 600, std::nullopt},
      {"08-00", "20:00", 600, std::nullopt},  {"08:00:00", "20:00", 600, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(league::InDailyWindow(c.open, c.close, c.now), c.open_) << c.open << "-" << c.close << " at " << c.now;
  // 11045 seconds, with each part padded to two digits.
  EXPECT_EQ(league::CountDown(3 * 3600 + 4 * 60 + 5), "03:04:05");
  // A wait already over shows as zero, not as a negative time.
  EXPECT_EQ(league::CountDown(-5), "00:00:00");
}

// The card's countdown: how long until a friends league's games open, on the season's
// dates and the daily window, across midnight and past the season's end.
TEST(LeagueRules, TheWaitUntilTheLeaguesGamesOpen) {
  const long long day = *league::UnixSeconds("2027-03-01T00:00:00Z");  // a midnight
  // Hours may run past the day: at(24, 0) is the next midnight, used below for a season that
  // starts tomorrow.
  auto at = [&](int h, int m, int s = 0) { return day + h * 3600 + m * 60 + s; };
  // Runs from a day before to ten days after, so the window cases that borrow its bounds are
  // decided by the window alone.
  const league::PlayTimes season{day - 86400, day + 10 * 86400, "", ""};
  struct Case {
    const char* what;
    league::PlayTimes times;
    long long now;
    std::optional<long long> wait;
  } cases[] = {
      {"no window, in the season", season, at(12, 0), 0},
      {"no window, before the season", {at(12, 0), std::nullopt, "", ""}, at(11, 59, 50), 10},
      {"no window, the season over", {std::nullopt, at(12, 0), "", ""}, at(12, 0), std::nullopt},
      {"in the window", {season.seasonFrom, season.seasonTo, "08:00", "20:00"}, at(8, 0), 0},
      {"before today's window", {season.seasonFrom, season.seasonTo, "22:00", "23:00"}, at(21, 59, 45), 15},
      {"after today's window", {season.seasonFrom, season.seasonTo, "08:00", "20:00"}, at(20, 0), 12 * 3600},
      {"across midnight, after it", {season.seasonFrom, season.seasonTo, "22:00", "02:00"}, at(0, 30), 0},
      {"across midnight, before it", {season.seasonFrom, season.seasonTo, "22:00", "02:00"}, at(21, 0), 3600},
      {"across midnight, at its close", {season.seasonFrom, season.seasonTo, "22:00", "02:00"}, at(2, 0), 20 * 3600},
      {"the season opens inside the window", {at(24, 0), std::nullopt, "22:00", "02:00"}, at(12, 0), 12 * 3600},
      {"the season opens before the window", {at(24, 0), std::nullopt, "08:00", "20:00"}, at(12, 0), 20 * 3600},
      {"the next window is after the season", {season.seasonFrom, at(21, 0), "22:00", "23:00"}, at(20, 0), std::nullopt},
      {"an unreadable window", {season.seasonFrom, season.seasonTo, "8:00", "20:00"}, at(12, 0), std::nullopt},
      {"half a window", {season.seasonFrom, season.seasonTo, "08:00", ""}, at(12, 0), std::nullopt},
      {"an empty window", {season.seasonFrom, season.seasonTo, "08:00", "08:00"}, at(12, 0), std::nullopt},
  };
  // The last-but-one groups combine both limits. A season starting next midnight with a window
  // from 08:00 waits 12 + 8 = 20 hours from noon, while with 22:00 to 02:00 it starts inside the
  // window and waits 12. An opening at 22:00 in a season that ends at 21:00 gives nullopt.
  for (const Case& c : cases) EXPECT_EQ(league::SecondsUntilPlayable(c.times, c.now), c.wait) << c.what;
  // The route through a DateTime must agree with the one through text used for day.
  EXPECT_EQ(league::UnixSecondsOf(*DateTime::Make(2027, 3, 1, 21, 59, 45)), at(21, 59, 45));
}

TEST(LeagueRules, OneReminderPerLeagueAndAPastTimeBecomesTenSecondsFromNow) {
  league::Reminders r;
  EXPECT_EQ(r.Schedule("l1", 5000, 1000), 5000);
  // A later time for a known id is refused, not taken as a change of the first.
  EXPECT_EQ(r.Schedule("l1", 6000, 1000), std::nullopt) << "once per id";
  EXPECT_EQ(r.Schedule("l2", 900, 1000), 1010) << "past: now + 10 s";
  EXPECT_EQ(r.Schedule("l3", 1000, 1000), 1010) << "now counts as past";
}

TEST(LeagueRules, UtcDateTimesAsSecondsSince1970) {
  struct Case {
    const char* text;
    std::optional<long long> seconds;
  };
  // 2026-12-01 is day 20788, and 20788 * 86400 = 1796083200. The refused rows include a 29
  // February outside a leap year, hour 24, a single-digit second and a UTC offset, which is
  // rejected rather than ignored.
  const Case cases[] = {
      {"1970-01-01T00:00:00Z", 0},
      {"2026-12-01T00:00:00Z", 1796083200},
      {"2026-12-01T08:30:15Z", 1796083200 + 8 * 3600 + 30 * 60 + 15},
      {"2026-12-01T08:30Z", 1796083200 + 8 * 3600 + 30 * 60},
      {"2026-12-01T08:30", 1796083200 + 8 * 3600 + 30 * 60},
      {"2026-12-01", 1796083200},
      {"2028-02-29T12:00:00Z", 1835438400},
      {"2027-02-29T12:00:00Z", std::nullopt},
      {"2026-12-01T24:00:00Z", std::nullopt},
      {"2026-12-01T08:30:1Z", std::nullopt},
      {"2026-12-01T08:30:15+03:00", std::nullopt},
      {"2026-12-01 08:30", std::nullopt},
      {"2026-12", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(league::UnixSeconds(c.text), c.seconds) << c.text;
  // The last second of a day must still give that day. The dates cover the epoch, a year's end, a
  // leap day and the March after a February that has no leap day, as 2100 is not a leap year.
  for (const char* day : {"1970-01-01", "2026-12-31", "2028-02-29", "2100-03-01"})
    EXPECT_EQ(league::DateOf(*league::UnixSeconds(std::string(day) + "T23:59:59Z")), day);
}

}  // namespace
