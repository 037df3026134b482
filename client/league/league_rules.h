#pragma once
// The league lobby's decisions, apart from any screen: what the availability answer
// lets the player do, how the history lists read, when the daily playable window is
// open, and which reminders still need scheduling.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/match/match_records.h"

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

// A time of day in minutes from midnight, read from "HH:MM" (and nothing else).
std::optional<int> MinutesOf(const std::string& hhmm);
// The daily window from `open` to `close` (both "HH:MM"); a close before the open
// runs across midnight. Nothing when either time cannot be read.
std::optional<bool> InDailyWindow(const std::string& open, const std::string& close, int nowMinutes);
// Seconds until the window opens next, as "HH:MM:SS".
std::string CountDown(int seconds);

// Reminders: one per league id in a run; a time already past becomes now + 10 s.
class Reminders {
 public:
  // The time to remind at, or nothing when the id was reminded already.
  std::optional<long long> Schedule(const std::string& id, long long atSeconds, long long nowSeconds);

 private:
  std::set<std::string> done_;
};

}  // namespace league
