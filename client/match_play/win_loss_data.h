#pragma once
// The result of a match as the result page shows it: one line per player and
// whether the match went to penalties.

#include <cstdint>
#include <string>

struct PlayerWinLossData {
  int Score = 0;
  std::string UserName;
  bool IsWinner = false;
  float Prize = 0;
  std::string Message;
  bool IsLocal = false;
  int ExtraScore = 0;  // penalty goals
  int64_t KeelsonUserId = 0;
};

struct WinLossPageData {
  PlayerWinLossData PlayerData1;
  PlayerWinLossData PlayerData2;
  bool ExtraGameplay = false;
  std::string DisconnectReason;

  // The local player's line: the first when its user name is the local player id.
  const PlayerWinLossData& GetMyData(const std::string& localPlayerId) const {
    return PlayerData1.UserName == localPlayerId ? PlayerData1 : PlayerData2;
  }
  bool Draw() const { return !PlayerData1.IsWinner && !PlayerData2.IsWinner; }
};
