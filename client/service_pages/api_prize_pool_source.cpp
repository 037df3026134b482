/*
 * Answers the prize pool label from the client's live state, looked up at each call and not kept
 * here. The amount arrives through the callback, while the currency and match type return at once.
 */
#include "client/service_pages/api_prize_pool_source.h"

#include <utility>

#include "client/api/api_manager.h"
#include "client/api/player_data.h"
#include "client/match/game_manager.h"

void ApiPrizePoolSource::RequestPrizePool(const std::string& leagueId, std::function<void(int amount)> onAmount) {
  (api_ ? api_ : APIManager::Instance())->GetPrizePool(leagueId, std::move(onAmount), {});
}

std::string ApiPrizePoolSource::CurrencyText() const {
  const PlayerData* player = MainUser::GetPlayerData();
  return player ? player->userCurrency : std::string();
}

// Without a game manager the answer is no.
bool ApiPrizePoolSource::CurrentMatchIsLeague() const {
  GameManager* manager = GameManager::Existing();
  return manager && manager->recentMatch.gameData.matchType == MatchType::leagueGamePlay;
}
