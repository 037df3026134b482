#include "client/match/vkr_gameplay.h"

#include "client/match/game_manager.h"
#include "client/services/vkr_time_utility.h"

bool VKR_Gameplay::IsMultiplayer() {
  if (isMp) return true;
  const GameManager* manager = GameManager::Existing();
  if (!manager || !manager->recentMatch || !manager->recentMatch->gameData) return false;
  const MatchType type = manager->recentMatch->gameData->matchType;
  return type == MatchType::oneononeBet || type == MatchType::pwf || type == MatchType::leagueGamePlay;
}

bool VKR_Gameplay::IsPaused() { return VKR_TimeUtility::Paused(); }

void VKR_Gameplay::SetIsPaused(bool paused) { VKR_TimeUtility::SetPaused(!IsMultiplayer() && paused); }
