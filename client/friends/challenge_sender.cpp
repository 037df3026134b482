/*
 * Takes one outgoing challenge through the game states: Challenge stores the opponent and moves to
 * the choice of a table, Sent starts the pending timer and goes back to the stored state, and
 * Clear ends it, whether called directly or by the timer.
 */
#include "client/friends/challenge_sender.h"

#include "client/chat/challenge_player_data.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/text_format.h"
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
  VKR_Timer::In(kPendingSeconds, VKR_Timer::Named("ChallengeSentDeActive", [] { Clear(); }), &pending_);
  // The pending challenge outlives a change of scene, as the chat that sent it does.
  pending_.SetCancelOnLoad(false);
  GameStates::SetCurrent_State_TO(returnTo_);
}

std::string ChallengeSender::PendingText() {
  // The cast cuts the fraction, so 59.5 reads 59, and a negative rest is shown as 0.
  const int whole = static_cast<int>(pending_.DurationLeft());
  return FormatText(Localize("Ui.SecondsShort"), {std::to_string(whole < 0 ? 0 : whole)});
}

void ChallengeSender::Clear() {
  pending_.Cancel();
  ChallegePlayerData::selectedPlayer.clear();
}
