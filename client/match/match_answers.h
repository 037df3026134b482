/*
 * Mirrors the game server's match answers as plain structs whose members start from defaults, so a
 * record can be built before its JSON is read. Each record passes its key and member pairs to a
 * visitor in Visit, and record_io uses that one list to match JSON to members. Nested records are
 * read the same way: a history page visits its entries, and a tournament match visits its
 * leaderboard rows. Keys that a record does not list are skipped and absent keys are no error, but
 * a value of the wrong kind, such as an object for a number, throws RecordError.
 */
#pragma once
// The game server's records that the match screens read, with their JSON keys.
// (The match of a wallet transaction, `MatchData`, is among the API client's records.)

#include <cstdint>
#include <string>
#include <vector>

#include "client/api/record_io.h"

// The answer to the one-on-one result submission.
struct MatchResultResponse {
  // Whole numbers here. The tournament and history records below carry goals as text, so goal
  // values cannot be passed between them without conversion.
  int goalFor = 0, goalAgainst = 0, goalDiff = 0, winPoints = 0, lossPoints = 0, cSpoints = 0;
  int GFpts = 0, GApts = 0, GPpts = 0, GDpts = 0, points = 0, currentWinStreak = 0, highestWinStreak = 0;
  // Kept as raw JSON nodes because the entries need not share one kind: [1,"x"] reads as two
  // nodes. Code that uses an entry must check its kind first.
  std::vector<JSONNode> prize;
  std::string prizeStatus;
  double pointsPerMinute = 0, avgPointsPerMinute = 0;
  std::string _id, gameId, gameType, playerName;
  int win = 0, loss = 0, cleanSheet = 0, matchesPlayed = 0;
  std::string matchId;
  // The quoted key is the contract with the server, not the member's name. A new member needs its
  // own pair here, or it stays at its default whatever the server sends.
  template <typename V>
  void Visit(V& v) {
    v("goalFor", goalFor); v("goalAgainst", goalAgainst); v("goalDiff", goalDiff); v("winPoints", winPoints);
    v("lossPoints", lossPoints); v("cSpoints", cSpoints); v("GFpts", GFpts); v("GApts", GApts);
    v("GPpts", GPpts); v("GDpts", GDpts); v("points", points); v("currentWinStreak", currentWinStreak);
    v("highestWinStreak", highestWinStreak); v("prize", prize); v("prizeStatus", prizeStatus);
    v("pointsPerMinute", pointsPerMinute); v("avgPointsPerMinute", avgPointsPerMinute); v("_id", _id);
    v("gameId", gameId); v("gameType", gameType); v("playerName", playerName); v("win", win); v("loss", loss);
    v("cleanSheet", cleanSheet); v("matchesPlayed", matchesPlayed); v("matchId", matchId);
  }
};

// The answer to the periodic match-state report.
struct MatchStateResponse {
  std::string _id, matchId, senderId;
  int p1Goal = 0, p2Goal = 0, p1Duration = 0;
  double p2Duration = 0, matchDuration = 0;
  int state = 0, turn = 0;
  std::string createdAt, updatedAt;
  int __v = 0;
  template <typename V>
  void Visit(V& v) {
    v("_id", _id); v("matchId", matchId); v("senderId", senderId); v("p1Goal", p1Goal); v("p2Goal", p2Goal);
    v("p1Duration", p1Duration); v("p2Duration", p2Duration); v("matchDuration", matchDuration);
    v("state", state); v("turn", turn); v("createdAt", createdAt); v("updatedAt", updatedAt); v("__v", __v);
  }
};

// One row of MatchRecord::leaderboard. Its keys also occur in MatchResultResponse, with the same
// types.
struct MatchStats {
  std::string playerName;
  int goalFor = 0, goalAgainst = 0;
  double pointsPerMinute = 0;
  template <typename V>
  void Visit(V& v) {
    v("playerName", playerName); v("goalFor", goalFor); v("goalAgainst", goalAgainst);
    v("pointsPerMinute", pointsPerMinute);
  }
};

// A tournament match record of the tournament screens.
struct MatchRecord {
  // The goals are text here, although the leaderboard rows of the same record hold them as
  // integers. Comparing these strings directly would order them by character, so "10" would come
  // before "9".
  std::string matchStatus, playerOneGoal, playerTwoGoal, playerOneUserName, playerTwoUserName, reason,
      tournamentId, tournMatchId, matchId;
  std::vector<MatchStats> leaderboard;
  template <typename V>
  void Visit(V& v) {
    v("matchStatus", matchStatus); v("playerOneGoal", playerOneGoal); v("playerTwoGoal", playerTwoGoal);
    v("playerOneUserName", playerOneUserName); v("playerTwoUserName", playerTwoUserName); v("reason", reason);
    v("tournamentId", tournamentId); v("tournMatchId", tournMatchId); v("matchId", matchId);
    v("leaderboard", leaderboard);
  }
};

// One entry of GameHistory::data. Goals arrive as text, while durations and amounts are numbers
// that may have a fraction, such as an amount of 12.5.
struct GameHistoryData {
  std::string matchStatus, winnerName, playerOneGoal, playerTwoGoal;
  double playerOneMatchDuration = 0, playerTwoMatchDuration = 0, matchDuration = 0;
  bool isLeaderboardCalculated = false, winningCredited = false;
  std::string _id, playerOneUserName, playerTwoUserName, roomName;
  bool isRematch = false;
  std::string matchType, oneonone, bettingCompanyId, secretID;
  double playerOneAmount = 0, playerTwoAmount = 0;
  std::string betType, reason;
  template <typename V>
  void Visit(V& v) {
    v("matchStatus", matchStatus); v("winnerName", winnerName); v("playerOneGoal", playerOneGoal);
    v("playerTwoGoal", playerTwoGoal); v("playerOneMatchDuration", playerOneMatchDuration);
    v("playerTwoMatchDuration", playerTwoMatchDuration); v("matchDuration", matchDuration);
    v("isLeaderboardCalculated", isLeaderboardCalculated); v("winningCredited", winningCredited);
    v("_id", _id); v("playerOneUserName", playerOneUserName); v("playerTwoUserName", playerTwoUserName);
    v("roomName", roomName); v("isRematch", isRematch); v("matchType", matchType); v("oneonone", oneonone);
    v("bettingCompanyId", bettingCompanyId); v("secretID", secretID); v("playerOneAmount", playerOneAmount);
    v("playerTwoAmount", playerTwoAmount); v("betType", betType); v("reason", reason);
  }
};

// The answer to "/getGameHistory": one page of records and the count over all pages.
struct GameHistory {
  std::vector<GameHistoryData> data;
  // Can be larger than data.size(): a page with one record may come with a count of 41. Use
  // data.size() to walk the page and this value to work out how many pages there are.
  int count = 0;
  template <typename V>
  void Visit(V& v) {
    v("data", data); v("count", count);
  }
};

// The organizer of a mode card.
struct Organizer {
  std::string userName;
  bool isEnable = false;
  // Text, so it must be parsed before it is used as a number.
  std::string maxGame;
  template <typename V>
  void Visit(V& v) {
    v("userName", userName); v("isEnable", isEnable); v("maxGame", maxGame);
  }
};
