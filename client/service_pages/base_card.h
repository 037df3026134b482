#pragma once
// The base of every mode card: the values of the game it offers, the player's
// standing in that game, the match rules handed to the simulation, and the step
// that makes the card's game the next match.

#include <cstdint>
#include <string>

#include "client/api/wire_enums.h"
#include "client/match/match_records.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class BaseCard : public engine::Component {
 public:
  std::string BrandID, GameName, GameID, Info;
  std::string Status;
  std::string Type, CoinName;
  std::string StadiumID;
  std::string Start_Date, End_Date;
  std::string EntryFee, Prize;
  std::uint8_t GoalsToWin = 3;
  int GameCount = 0, TotalRegisteredPlayers = 0;
  std::string BrandRefID;
  int FreeBets = 0, RemainingBet = 0, GamePlayed = 0;
  std::string Gameplay = "GoalToWin";
  std::string WebviewURL, AssetID;
  MatchInfo matchInfo;
  MatchType matchType = MatchType::oneononeBet;
  GameplayConfig gameConfig;
  std::string WalletType;
  int MaxAllowedMatch = 0, MaxAllowedPlayer = 0, MaxChallenge = 0;
  std::string RegistrationStartDate, RegistrationEndDate;
  double PwfPrizePoolAmount = 0;
  int RemainingChallenges = 0;  // 0 or less: no limit

  engine::Ref<engine::GameObject> _freeBetPanel, frontsideInfo, downloadingPanel;
  engine::Ref<engine::ui::Text> _freeBetCountText;
  std::string FrontImageToSet;  // a sprite that replaces the front image at initialisation

  // The code followed by " $" for USD, else by one blank.
  std::string Currency() const;
  void SetCurrency(std::string code) { m_Currency = std::move(code); }
  const std::string& CurrencyCode() const { return m_Currency; }

  virtual void OnClickAcceptTermsAndConditions() {}
  virtual void ShowTermsAndAgreements(bool /*show*/) {}
  // Makes the card's game the next match's game data.
  virtual void EnterGamePlayPhase();
  // The server allows a leg: the terms open, or on a rematch count as accepted.
  void OnPreparationDone();

 private:
  std::string m_Currency = "USD";
};
