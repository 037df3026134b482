/*
 * Derives the session answers from the stored flags and the recent match's type: the multiplayer
 * test decides whether the master flag counts and whether a pause request is passed on.
 */
#include "client/match/vkr_gameplay.h"

#include "client/match/game_manager.h"
#include "client/services/vkr_time_utility.h"
#include "platform/engine/runtime.h"

bool VKR_Gameplay::IsMultiplayer() {
  if (isMp) return true;
  // With no runtime the recent match is not looked up and the session counts as local.
  if (!engine::Runtime::Current()) return false;
  switch (GameManager::Instance()->recentMatch.gameData.matchType) {
    case MatchType::oneononeBet:
    case MatchType::pwf:
    case MatchType::leagueGamePlay:
      return true;
    default:
      return false;
  }
}

bool VKR_Gameplay::IsMaster() { return !IsMultiplayer() || m_IsMaster; }

void VKR_Gameplay::SetIsMaster(bool value) {
  if (IsMultiplayer()) m_IsMaster = value;
}

bool VKR_Gameplay::IsPaused() { return VKR_TimeUtility::Paused(); }

void VKR_Gameplay::SetIsPaused(bool value) { VKR_TimeUtility::SetPaused(value && !IsMultiplayer()); }

int VKR_Gameplay::CurrentLevel() { return engine::Runtime::Get().ActiveScene().BuildIndex(); }

std::string VKR_Gameplay::CurrentLevelName() { return engine::Runtime::Get().ActiveScene().Name(); }
