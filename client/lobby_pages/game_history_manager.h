#pragma once
// The player's recent games in one offer, a page at a time, and how many rated games
// the player has played against each opponent in that page (random league matches
// keep out the opponents met too often).

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/match/match_answers.h"
#include "client/services/singleton.h"

class GameHistoryManager : public Singleton<GameHistoryManager> {
 public:
  static constexpr const char* kObjectName = "GameHistoryManager";

  const std::map<std::string, int>& MatchRecords() const { return _matchRecord; }
  bool IsBusy() const { return _isBusy; }

  void GetGameHistoryByPage(const std::string& gameId, int pageId, int limit,
                            std::function<void(const GameHistory&)> onGetData,
                            std::function<void(const std::string&)> onfailed);
  // Counts the rated entries against `localId` (the local player when empty).
  void UpdateRecord(const GameHistory& history, const std::string& localId = {});
  void AddToList(const std::string& player);
  int GetGameCountByPlayer(const std::string& playerName) const;
  std::vector<std::string> GetPlayersByGameCount(int count) const;

 protected:
  // The counts outlive the screen that loaded them: the search of a later scene reads them.
  void Awake() override;

 private:
  std::map<std::string, int> _matchRecord;
  bool _isBusy = false;  // while a request is out
  int request_ = 0;  // answers of an older request are dropped
};
