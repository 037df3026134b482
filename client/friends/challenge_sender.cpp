#include "client/friends/challenge_sender.h"

#include "client/chat/challenge_player_data.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "platform/log/log.h"

void ChallengeSender::Challenge(const std::string& opponent, GAME_STATE returnTo) {
  dflog::Info("OnClick Button Challenge > challenged user id = " + opponent);
  opponent_ = opponent;
  returnTo_ = returnTo;
  ChallegePlayerData::selectedPlayer = opponent;
  if (GameManager* gm = GameManager::Existing()) gm->recentMatch.gameData.matchType = MatchType::pwf;
  GameStates::SetCurrent_State_TO(GAME_STATE::CHALLENGEPLAY);
}

void ChallengeSender::Sent() {
  pendingLeft_ = kPendingSeconds;
  GameStates::SetCurrent_State_TO(returnTo_);
}

std::string ChallengeSender::PendingText() {
  const int whole = static_cast<int>(pendingLeft_);
  return std::to_string(whole < 0 ? 0 : whole) + " sec";
}

void ChallengeSender::Tick(double deltaSeconds) {
  if (pendingLeft_ <= 0) return;
  pendingLeft_ -= deltaSeconds;
  if (pendingLeft_ <= 0) Clear();
}

void ChallengeSender::Clear() {
  pendingLeft_ = 0;
  ChallegePlayerData::selectedPlayer.clear();
}
