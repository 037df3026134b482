/*
 * Fetches one page of the local player's games and tallies the rated ones per opponent. A fetch
 * clears the tally, raises the busy flag and takes a new request number; the answer then goes
 * through UpdateRecord into the map that the query methods read. UpdateRecord adds to whatever the
 * map already holds, so feeding it the same page twice without a new fetch counts those games
 * twice.
 */
#include "client/lobby_pages/game_history_manager.h"

#include "client/api/api_manager.h"
#include "client/services/player_settings.h"
#include "platform/engine/ref.h"

void GameHistoryManager::Awake() {
  Singleton::Awake();
  // Only a root object is kept across scene loads; one with a parent shares that parent's
  // lifetime.
  if (GetRuntime().IsPlaying() && !Owner().Parent()) GetRuntime().DontDestroyOnLoad(&Owner());
}

void GameHistoryManager::GetGameHistoryByPage(const std::string& gameId, int pageId, int limit,
                                              std::function<void(const GameHistory&)> onGetData,
                                              std::function<void(const std::string&)> onfailed) {
  _matchRecord.clear();
  _isBusy = true;
  // The callbacks keep this number and compare it with request_. If page 0 is request 1 and page 1
  // is asked for before its answer, request_ is 2 and answer 1 is dropped without calling the
  // caller back.
  const int request = ++request_;
  engine::Ref<GameHistoryManager> self(this);
  APIManager::Instance()->GetGameHistory<GameHistory>(
      gameId, pageId, limit, PlayerSettings::LocalPlayerID(),
      [self, request, onGetData](const GameHistory& history) {
        GameHistoryManager* me = self.Get();
        if (!me || request != me->request_) return;
        // Counting comes first, so onGetData already sees the new tally and IsBusy() false.
        me->UpdateRecord(history);
        if (onGetData) onGetData(history);
      },
      [self, request, onfailed](const std::string& reason) {
        GameHistoryManager* me = self.Get();
        if (!me || request != me->request_) return;
        me->_isBusy = false;
        if (onfailed) onfailed(reason);
      });
}

void GameHistoryManager::UpdateRecord(const GameHistory& history, const std::string& localId) {
  const std::string me = localId.empty() ? PlayerSettings::LocalPlayerID() : localId;
  for (const GameHistoryData& entry : history.data) {
    if (!entry.isLeaderboardCalculated) continue;
    // The opponent is whichever name differs from ours; if both are ours, nothing is counted.
    if (entry.playerOneUserName != me)
      AddToList(entry.playerOneUserName);
    else if (entry.playerTwoUserName != me)
      AddToList(entry.playerTwoUserName);
  }
  _isBusy = false;
}

void GameHistoryManager::AddToList(const std::string& player) { ++_matchRecord[player]; }

int GameHistoryManager::GetGameCountByPlayer(const std::string& playerName) const {
  const auto it = _matchRecord.find(playerName);
  return it == _matchRecord.end() ? 0 : it->second;
}

std::vector<std::string> GameHistoryManager::GetPlayersByGameCount(int count) const {
  std::vector<std::string> names;
  for (const auto& [name, n] : _matchRecord)
    if (n == count) names.push_back(name);
  return names;
}
