/*
 * Turns a card's values into the game manager's next match, and decides whether the terms are
 * shown or, on a rematch, accepted at once.
 */
#include "client/service_pages/base_card.h"

#include "client/match/game_manager.h"
#include "platform/log/log.h"

// An EntryFee of "5" in "USD" thus enters the game data as "5USD $".
std::string BaseCard::Currency() const { return m_Currency + (m_Currency == "USD" ? " $" : " "); }

void BaseCard::EnterGamePlayPhase() {
  GameManager* manager = GameManager::Instance();
  // The amount is what the card shows; the server prices the game by its id.
  manager->recentMatch.gameData =
      GameData(GameID, EntryFee + Currency(), matchType, gameConfig, false, StadiumID, MaxChallenge, matchInfo);
  dflog::Error("wallet type : " + WalletType + " " + CoinName);
  manager->currency = WalletType == "wallet" ? "wallet" : CoinName;
  GameManager::SelectedConfig(gameConfig);
}

void BaseCard::OnPreparationDone() {
  GameManager* manager = GameManager::Existing();
  if (manager && manager->rematch)
    OnClickAcceptTermsAndConditions();
  else
    ShowTermsAndAgreements(true);
}
