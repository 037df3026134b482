#pragma once
// A card of the one-on-one menu: one paid or free game of the server. It shows the
// game's dates, fee, prizes and rules, buys a ticket from the cash wallet, asks the
// server how many legs are left, shows the terms, and leads into the match through
// the menu's progression panel and the formation selection.

#include <functional>
#include <string>
#include <vector>

#include "client/api/api_records.h"
#include "client/service_pages/base_card.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class GameMenuPage;

class OneOnOneCard : public BaseCard {
 public:
  std::vector<std::string> rulesSet;
  bool m_HasTicket = false;
  bool available = false;
  int curWager = 1;
  std::string m_OriginalTermsString;

  engine::Ref<engine::ui::Text> leaguenameTxt, prizeText, startdate, enddate, gameCountText, EntryFeeText,
      statusText, _goalTargetText, m_TermsAndAgreementsText, m_feePurchase;
  engine::Ref<engine::ui::Text> startDatefieldText, endDateFieldText;  // the labels of the two date fields
  engine::Ref<engine::GameObject> startDatefield, endDateField, StatusLeague, Closed, Upcoming, ClosedImage,
      rulesParent, prizeParent, backsideInfo;
  std::string RulesPrefab = "RuleLine", prizePrefab = "PrizeView";
  // The card's pop-ups; they are shown over the whole menu page, not inside the card.
  engine::Ref<engine::GameObject> _popups;
  std::vector<engine::Ref<engine::GameObject>> m_ActiveWhenHasTicket, m_ForceCloseWhenHasTicket;
  engine::Ref<engine::GameObject> m_MVPTicketFailPopup, m_TermsAndAgreementsPopup, m_MVPLockedNoTickets,
      m_confirmationPanel, m_noBalancePanel;
  engine::Ref<engine::ui::Button> m_Button, m_MVPJoinNowButton, m_TermsAndAgreementsAcceptButton,
      m_TermsAndAgreementsCloseButton, m_LeaderboardButton, m_infoButton, m_closeInfoButton, m_purchaseButton,
      m_confirmPurchase, m_cancelPurchase, m_topUpButton, m_closeNoBalance, m_prizeButton;

  void Init(const std::vector<float>& prizes, const std::vector<std::string>& leagueRulesInfo,
            const std::vector<std::string>& allowedCountries, bool hasTickets, int gameCount);
  void OnClickAcceptTermsAndConditions() override;
  void ShowTermsAndAgreements(bool active) override;
  void EnterGamePlayPhase() override;

  virtual void OnGameSelected();
  virtual void UpdateAvailability(const MatchInfo& matchInfoResponse);
  void SetRulesInfo(bool isForLeaderboardHelp);
  void SetPurchasedStatus();
  bool HasTicket() const { return m_HasTicket && available; }
  virtual void ShowLeaderboard();
  virtual void OnGetBalance(const Callback::Wallet& wallet);
  virtual void OnPurchase(const Callback::OneOnOnePuchase& purchase);
  void Refresh();
  void InfoToBack();
  void CloseInfo();
  void OnClickTopupCash();
  // The prizes of every final position, on the prize page.
  void ShowPrizes();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void CheckBalance();
  // A refused request: the overlay goes, what was locked is usable again, and why.
  void OnRequestFailed(const std::string& title, const std::string& reason);
  GameMenuPage* Menu() const;
  // Binds a button's click to a step of this card until the card is disabled.
  void BindWhileEnabled(const engine::Ref<engine::ui::Button>& button, std::function<void()> action);

 private:
  void Purchase();
  std::vector<std::pair<engine::Ref<engine::ui::Button>, engine::ListenerId>> bound_;
};
