#pragma once
// The league lobby's decisions, apart from any screen: what the availability answer
// lets the player do, how the history lists read, when the daily playable window is
// open, and which reminders still need scheduling.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/match/match_records.h"
#include "client/services/date_time.h"

namespace league {

// T = a ticket or a free entry; G games played of the M allowed.
enum class Decision { Available, EndMission, Unavailable, Exhausted };
Decision Decide(int remaining, int freeBets, int gamesPlayed, int maxAllowed);

// One history entry as the game server lists it.
struct HistoryEntry {
  std::string playerOneUserName, playerTwoUserName, playerOneGoal, playerTwoGoal, winnerName, matchStatus;
  template <typename V>
  void Visit(V& v) {
    v("playerOneUserName", playerOneUserName); v("playerTwoUserName", playerTwoUserName);
    v("playerOneGoal", playerOneGoal); v("playerTwoGoal", playerTwoGoal);
    v("winnerName", winnerName); v("matchStatus", matchStatus);
  }
};
struct HistoryLists {
  std::string valid, invalid;  // "n | a VS b  x:y (WIN)\n" lines, each list numbered from 1
};
HistoryLists History(const std::vector<HistoryEntry>& page, const std::string& localId);
// Whether a next page exists: `limit` × `page` below the total `count`.
bool HasNextPage(int limit, int page, int count);

// The availability line: "#1" the tickets and free entries ("2+1"), "#2" a plural
// "s" when tickets are left, "#3" the games played of those allowed ("3/5").
std::string PanelHeader(std::string localized, int remaining, int freeBets, int gamesPlayed, int maxAllowed);
// A member's line: "c/mmatches" while games against that member are left, else
// "Exhausted all the games" (no cap: the count alone).
std::string MatchesLine(int played, int maxChallenge);

// The sign-up of a friends league's card: "Verify Account" when the league asks for a
// verified account the player has not (a pending one counts), "Sign Up" while seats
// are left, else "Full" (which cannot be pressed).
struct SignUp {
  std::string label;
  bool usable = false;
  std::string key;  // the label's key, for the language the player reads
};
SignUp SignUpButton(bool requiresVerified, const std::string& verification, int registered, int seats);
// "yyyy-MM-dd HH:mm" of a date-time text ("2026-12-01T08:30:00Z"); nothing when it is none.
std::optional<std::string> ShortDateTime(const std::string& text);

// Seconds since 1970 of a UTC date-time text ("2026-12-01T08:30:00Z", the seconds and
// the "Z" may be left out, a date alone is its midnight); nothing for any other text or
// an impossible date.
std::optional<long long> UnixSeconds(const std::string& text);
// "yyyy-MM-dd" of seconds since 1970 (UTC).
std::string DateOf(long long unixSeconds);

// A time of day in minutes from midnight, read from "HH:MM" (and nothing else).
std::optional<int> MinutesOf(const std::string& hhmm);
// The daily window from `open` to `close` (both "HH:MM"); a close before the open
// runs across midnight. Nothing when either time cannot be read.
std::optional<bool> InDailyWindow(const std::string& open, const std::string& close, int nowMinutes);
// Seconds until the window opens next, as "HH:MM:SS".
std::string CountDown(int seconds);

// When a friends league's games are played: in its season (an end not given is open)
// and, when it has one, in its daily window ("HH:MM" open and close, UTC; a close
// before the open runs across midnight).
struct PlayTimes {
  std::optional<long long> seasonFrom, seasonTo;  // seconds since 1970
  std::string open, close;                        // both empty: no daily window
};
// Seconds from `now` until the league's games can next be played: 0 while they can;
// nothing when they never can again (the season is over) or the window cannot be read.
std::optional<long long> SecondsUntilPlayable(const PlayTimes& times, long long now);
// Seconds since 1970 of a UTC date and time.
long long UnixSecondsOf(const DateTime& utc);

// Reminders: one per league id in a run; a time already past becomes now + 10 s.
class Reminders {
 public:
  // The time to remind at, or nothing when the id was reminded already.
  std::optional<long long> Schedule(const std::string& id, long long atSeconds, long long nowSeconds);

 private:
  std::set<std::string> done_;
};

}  // namespace league
