/*
 * Takes a card from the data given to Init, through buying a ticket, to the step into the match.
 * Buying runs CheckBalance, OnGetBalance, the confirmation panel, Purchase and OnPurchase. Joining
 * runs OnGameSelected and UpdateAvailability, which goes on to OnPreparationDone if a leg or free
 * bet is left; accepting the terms then opens the menu's progression panel. Both paths share
 * m_HasTicket, available and matchInfo, and their failed requests end in OnRequestFailed. Awake
 * has to save the terms text before Init or UpdateAvailability fills its placeholders.
 */
#include "client/menu_pages/one_on_one_card.h"

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/match/game_manager.h"
#include "client/menu_pages/card_texts.h"
#include "client/menu_pages/game_menu_page.h"
#include "client/menu_pages/lumora_leaderboard.h"
#include "client/menu_pages/page_parts.h"
#include "client/menu_pages/prize_page.h"
#include "client/menu_pages/prize_view.h"
#include "client/menus/main_menu_page.h"
#include "client/phone_services/open_hyperlinks.h"
#include "client/service_pages/help_popup.h"
#include "client/services/game_states.h"
#include "client/widgets/user_item.h"
#include "client/services/localized_text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"
#include "client/services/text_format.h"

using namespace page_parts;

namespace {

// Replaces one occurrence and uses up the placeholder: "#Legs" with 3 leaves "3", so a second call
// with the same key changes nothing until the text is set back to its template.
void ReplaceFirst(const engine::Ref<engine::ui::Text>& text, std::string_view key, const std::string& value) {
  if (!text) return;
  std::string s = text->GetText();
  if (auto at = s.find(key); at != std::string::npos) {
    s.replace(at, key.size(), value);
    text->SetText(s);
  }
}

// Removes the children from index `from` onwards and keeps those before it; with the default of 0
// the parent is emptied.
void ClearChildren(const engine::Ref<engine::GameObject>& parent, std::size_t from = 0) {
  if (!parent) return;
  const auto children = parent->Children();
  for (std::size_t i = from; i < children.size(); ++i) {
    children[i]->SetActive(false);
    children[i]->GetRuntime().Destroy(children[i]);
  }
}

constexpr const char* kCardTag = "one-on-one-card";

}  // namespace

GameMenuPage* OneOnOneCard::Menu() const { return Owner().GetComponentInParent<GameMenuPage>(); }

void OneOnOneCard::Awake() {
  // Kept while the placeholders are still in the text; OnDisable writes this copy back.
  if (m_TermsAndAgreementsText) m_OriginalTermsString = m_TermsAndAgreementsText->GetText();
  Show(downloadingPanel, true);
}

void OneOnOneCard::Start() {
  GameMenuPage* menu = Menu();
  if (!_popups || !menu) return;
  _popups->SetParent(&menu->Owner());
}

void OneOnOneCard::OnDestroy() {
  // Once Start has moved the pop-ups under the menu they are no longer children of this card, so
  // they are removed here explicitly. If they never moved, they are left alone.
  if (_popups && _popups->Parent() != &Owner()) {
    _popups->SetActive(false);
    GetRuntime().Destroy(_popups.Get());
  }
}

// Buttons are bound each time the card is enabled and unbound when it is disabled,
// so a card that is hidden and shown again still answers.
void OneOnOneCard::OnEnable() {
  engine::Ref<OneOnOneCard> self(this);
  // Each listener id is stored with its button in bound_, which is what OnDisable needs to remove
  // it. Without that, every disable and enable would add another listener, and one click would run
  // the action several times.
  auto bind = [&](const engine::Ref<engine::ui::Button>& button, void (OneOnOneCard::*action)()) {
    if (!button) return;
    bound_.emplace_back(button, button->onClick.AddListener([self, action] {
      if (OneOnOneCard* card = self.Get()) (card->*action)();
    }));
  };
  bind(m_MVPJoinNowButton, &OneOnOneCard::OnGameSelected);
  bind(m_TermsAndAgreementsAcceptButton, &OneOnOneCard::OnClickAcceptTermsAndConditions);
  bind(m_LeaderboardButton, &OneOnOneCard::ShowLeaderboard);
  bind(m_infoButton, &OneOnOneCard::InfoToBack);
  bind(m_purchaseButton, &OneOnOneCard::CheckBalance);
  bind(m_confirmPurchase, &OneOnOneCard::Purchase);
  bind(m_topUpButton, &OneOnOneCard::OnClickTopupCash);
  bind(m_prizeButton, &OneOnOneCard::ShowPrizes);
  if (m_TermsAndAgreementsCloseButton)
    bound_.emplace_back(m_TermsAndAgreementsCloseButton, m_TermsAndAgreementsCloseButton->onClick.AddListener([self] {
      if (self) self->ShowTermsAndAgreements(false);
    }));
  // Cancelling the purchase and closing the no-balance notice share one handler that hides both
  // panels, whichever was open.
  for (const auto* panel : {&m_cancelPurchase, &m_closeNoBalance})
    if (*panel)
      bound_.emplace_back(*panel, (*panel)->onClick.AddListener([self] {
        if (!self) return;
        Show(self->m_confirmationPanel, false);
        Show(self->m_noBalancePanel, false);
      }));
  // The close-info button keeps its listener across disables: it is bound once.
  if (m_closeInfoButton && m_closeInfoButton->onClick.ListenerCount() == 0)
    m_closeInfoButton->onClick.AddListener([self] {
      if (self) self->CloseInfo();
    });
}

// Uses the same bound_ list as OnEnable, so the next OnDisable drops the binding and it has to be
// made again after the card is enabled.
void OneOnOneCard::BindWhileEnabled(const engine::Ref<engine::ui::Button>& button, std::function<void()> action) {
  if (button) bound_.emplace_back(button, button->onClick.AddListener(std::move(action)));
}

void OneOnOneCard::OnDisable() {
  for (auto& [button, id] : bound_)
    if (button) button->onClick.RemoveListener(id);
  bound_.clear();
  // Brings back the placeholders, so "#GoalCount", "#Legs" and "#Timeout" can be filled with fresh
  // values later.
  if (m_TermsAndAgreementsText) m_TermsAndAgreementsText->SetText(m_OriginalTermsString);
}

// The order matters: `available` and m_HasTicket are set before SetPurchasedStatus reads them,
// rulesSet before SetRulesInfo writes the lines, and the currency before the fee text is built.
void OneOnOneCard::Init(const std::vector<float>& prizes, const std::vector<std::string>& leagueRulesInfo,
                        const std::vector<std::string>& allowedCountries, bool hasTickets, int gameCount) {
  Show(frontsideInfo, true);
  Show(backsideInfo, false);
  SetText(leaguenameTxt, GameName);
  dflog::Info(GameName + ": Status = " + Status);
  const card_texts::StatusView view = card_texts::ForStatus(Status);
  // An available game with an end date shows End_Date in the start-date field, under the label
  // from the view. Otherwise the end-date field is used, with End_Date or Start_Date depending on
  // showsEndDate.
  if (view.showsEndDate && view.available) {
    Show(StatusLeague, false);
    Show(endDateField, false);
    Show(startDatefield, true);
    SetText(startDatefieldText, view.dateLabel);
    SetText(startdate, End_Date);
  } else {
    Show(startDatefield, false);
    Show(endDateField, true);
    SetText(endDateFieldText, view.dateLabel);
    SetText(enddate, view.showsEndDate ? End_Date : Start_Date);
  }
  available = view.available;
  Show(m_LeaderboardButton, view.showsLeaderboard);
  if (!FrontImageToSet.empty() && frontsideInfo)
    if (auto* image = frontsideInfo->GetComponent<engine::ui::Image>()) image->sprite = FrontImageToSet;

  ClearChildren(prizeParent);
  // Positions count from 0, so prizes {50, 20} become "0" with 50 and "1" with 20. An empty
  // BrandRefID makes the prize "cash".
  for (std::size_t i = 0; i < prizes.size() && prizeParent; ++i)
    if (engine::GameObject* o = engine::ui::InstantiateTemplate(prizePrefab, prizeParent.Get(), GetRuntime()))
      if (auto* prize = o->GetComponent<PrizeView>())
        prize->SetPrize(std::to_string(i), card_texts::Number(prizes[i]), BrandRefID.empty() ? "cash" : BrandRefID);
  // Two or more allowed countries switch the card to USD; one or none keeps the currency it had.
  if (allowedCountries.size() > 1) SetCurrency("USD");
  rulesSet = leagueRulesInfo;
  SetRulesInfo(false);
  // Only ever sets the flag. A false hasTickets does not clear a ticket the card already holds.
  if (hasTickets) m_HasTicket = true;
  // A fee that is zero or cannot be parsed counts as not paid, so the button reads "Ui.Free"
  // instead of "Ui.Purchase".
  const auto fee = card_texts::ParseFee(EntryFee);
  const bool paid = fee && *fee > 0;
  ReplaceFirst(gameCountText, "#1", std::to_string(gameCount));
  SetText(EntryFeeText, card_texts::EntryFee(Currency(), EntryFee));
  Show(m_purchaseButton, !hasTickets);
  if (!hasTickets && m_purchaseButton)
    if (auto* label = m_purchaseButton->Owner().GetComponentInChildren<engine::ui::Text>(true))
      label->SetText(Localize(paid ? "Ui.Purchase" : "Ui.Free"));
  if (FreeBets > 0) {
    SetText(_freeBetCountText, FormatText(Localize("Ui.FreeChances"), {std::to_string(FreeBets)}));
    Show(_freeBetPanel, true);
  }
  SetPurchasedStatus();
}

void OneOnOneCard::SetRulesInfo(bool isForLeaderboardHelp) {
  // The card's leaderboard has the help pop-up tell this card's rules.
  HelpPopup* help = isForLeaderboardHelp ? HelpPopup::instance.Get() : nullptr;
  if (help) {
    help->ClosePop();
    help->Init(*this);
  }
  // Falls back to the card's own rulesParent when the help pop-up is absent or has no RulesParent.
  engine::Ref<engine::GameObject>& target = help && help->RulesParent ? help->RulesParent : rulesParent;
  ClearChildren(target, rulesSet.size());
  ReplaceFirst(m_TermsAndAgreementsText, "#GoalCount", std::to_string(GoalsToWin));
  SetText(_goalTargetText, std::to_string(GoalsToWin));
  if (!target) return;
  for (std::size_t i = 0; i < rulesSet.size(); ++i) {
    // Read again on every pass, because a line created in the previous pass changes the list.
    const auto children = target->Children();
    engine::GameObject* line = i < children.size() ? children[i]
                                                   : engine::ui::InstantiateTemplate(RulesPrefab, target.Get(),
                                                                                      GetRuntime());
    if (!line) continue;
    if (auto* t = line->GetComponentInChildren<engine::ui::Text>(true)) t->SetText(rulesSet[i]);
  }
}

// Brings the ticket-dependent objects in line with HasTicket(), which needs both m_HasTicket and
// `available`. Call it after changing either one, as Init and OnPurchase do.
void OneOnOneCard::SetPurchasedStatus() {
  const bool ticket = HasTicket();
  dflog::Info(std::string("SetPurchasedStatus: has ticket: ") + (ticket ? "True" : "False"));
  for (auto& o : m_ActiveWhenHasTicket)
    if (o && o->ActiveSelf() != ticket) o->SetActive(ticket);
  if (ticket)
    for (auto& o : m_ForceCloseWhenHasTicket)
      if (o && o->ActiveSelf()) o->SetActive(false);
  // The locked look needs an available game, no ticket and no open ticket-fail pop-up. m_Button is
  // clickable only in this state, so holding a ticket disables it.
  const bool locked = !ticket && available && !(m_MVPTicketFailPopup && m_MVPTicketFailPopup->ActiveSelf());
  if (m_Button) m_Button->SetInteractable(locked);
  Show(m_MVPLockedNoTickets, locked);
}

void OneOnOneCard::OnGameSelected() {
  // The click is ignored outside the one-on-one state.
  if (GameStates::currentState != GAME_STATE::QUICKPLAY) return;
  APIManager* api = APIManager::Instance();
  if (!api) return;
  engine::Ref<OneOnOneCard> self(this);
  api->GetOneOnOneAvailabilityRequest<MatchInfo>(
      GameID,
      [self](const MatchInfo& info) {
        HideLoading();
        if (self) self->UpdateAvailability(info);
      },
      [self](const std::string& reason) {
        if (self) self->OnRequestFailed(Localize("Widget.Information.RequestFailed"), reason);
      });
}

// Stores the server's count for later steps: OnPurchase raises it and EnterGamePlayPhase reads it.
void OneOnOneCard::UpdateAvailability(const MatchInfo& matchInfoResponse) {
  matchInfo = matchInfoResponse;
  ReplaceFirst(m_TermsAndAgreementsText, "#Legs", std::to_string(matchInfo.totalAllowed));
  if (GameManager* manager = GameManager::Existing())
    ReplaceFirst(m_TermsAndAgreementsText, "#Timeout", card_texts::Number(manager->BackgroundTimeout));
  dflog::Info("CurrentRound = " + std::to_string(matchInfo.round) + ", RemainingLegs = " +
              std::to_string(matchInfo.remaining) + ", TotalLegs = " + std::to_string(matchInfo.totalAllowed));
  // A free bet is enough to go on: remaining 0 with freeBets 1 still prepares the match. With both
  // at 0 the ticket flag is cleared.
  if (matchInfo.remaining > 0 || matchInfo.freeBets > 0)
    OnPreparationDone();
  else
    m_HasTicket = false;
}

void OneOnOneCard::ShowTermsAndAgreements(bool active) { Show(m_TermsAndAgreementsPopup, active); }

void OneOnOneCard::OnClickAcceptTermsAndConditions() {
  if (GameMenuPage* menu = Menu()) menu->ShowLeagueProgressionPanel(true, this);
  ShowTermsAndAgreements(false);
}

void OneOnOneCard::EnterGamePlayPhase() {
  dflog::Info("EnterGamePlayPhase > gameID==" + GameID);
  BaseCard::EnterGamePlayPhase();
  if (UI_Manager* ui = UI_Manager::Instance())
    if (auto* menu = ui->GetPage<MainMenuPage>()) menu->MainMenuEvents("subOneOnOne");
  if (matchInfo.remaining <= 1) dflog::Info("LAST LEG OF LEAGUE!");
}

// Fetches the wallet before any confirmation is shown, so the choice between the confirmation and
// no-balance panels rests on the balance just received.
void OneOnOneCard::CheckBalance() {
  ShowLoading("", kCardTag);
  engine::Ref<OneOnOneCard> self(this);
  UserItem::UpdateItem(
      Callback::ItemType::Wallet,
      [self](const Callback::Item& item) {
        HideLoading(kCardTag);
        // The item type is checked before the cast, since the callback receives the base Item and
        // the static_cast itself verifies nothing.
        if (const auto* wallet = item.itemType == Callback::ItemType::Wallet ? static_cast<const Callback::Wallet*>(&item) : nullptr; wallet && self) self->OnGetBalance(*wallet);
      },
      [self](const std::string& reason) {
        if (self) self->OnRequestFailed(Localize("Widget.Information.RequestFailed"), reason);
      });
}

void OneOnOneCard::OnGetBalance(const Callback::Wallet& wallet) {
  SetText(m_feePurchase, EntryFee);
  const double fee = card_texts::ParseFee(EntryFee).value_or(0);
  dflog::Info("balance: " + card_texts::Number(wallet.balance) + " fee:  " + card_texts::Number(fee));
  // An exact match is enough: a balance of 5 covers a fee of 5. A fee that cannot be parsed counts
  // as 0.
  const bool affordable = wallet.balance >= fee;
  Show(m_confirmationPanel, affordable);
  Show(m_noBalancePanel, !affordable);
  dflog::Info("Balance updated");
  HideLoading(kCardTag);
}

void OneOnOneCard::Purchase() {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  // Locked while the request runs, so a second click cannot send another purchase. OnPurchase and
  // OnRequestFailed unlock it. The missing-API return comes earlier, so it never leaves the button
  // locked.
  if (m_confirmPurchase) m_confirmPurchase->SetInteractable(false);
  Show(m_confirmationPanel, false);
  ShowLoading("", kCardTag);
  engine::Ref<OneOnOneCard> self(this);
  api->PurchaseOneOnOne(
      GameID, EntryFee, APIManager::PaymentType(WalletType),
      [self](const Callback::OneOnOnePuchase& purchase) {
        HideLoading(kCardTag);
        if (self) self->OnPurchase(purchase);
      },
      [self](const std::string& reason) {
        if (self) self->OnRequestFailed(Localize("Ui.PurchaseFailed"), reason);
      });
}

void OneOnOneCard::OnPurchase(const Callback::OneOnOnePuchase&) {
  Show(m_confirmationPanel, false);
  if (m_confirmPurchase) m_confirmPurchase->SetInteractable(true);
  if (GameMenuPage* menu = Menu()) menu->UpdateBalance();
  // Both flags are needed for HasTicket() to be true, and they must be set before
  // SetPurchasedStatus below. The leg count is raised locally, from 0 to 1 for instance, without
  // asking the server again.
  m_HasTicket = true;
  available = true;
  matchInfo.remaining += 1;
  Show(m_purchaseButton, false);
  SetPurchasedStatus();
}

void OneOnOneCard::OnRequestFailed(const std::string& title, const std::string& reason) {
  dflog::Error(title + ": " + reason);
  // Clears the overlay under the card's tag and the untagged one, because this handler serves
  // requests that use either.
  HideLoading(kCardTag);
  HideLoading();
  if (m_confirmPurchase) m_confirmPurchase->SetInteractable(true);
  Inform(title, reason);
}

// Only closes the fail pop-up; the lock state that depends on it is worked out again at the next
// SetPurchasedStatus.
void OneOnOneCard::Refresh() {
  if (m_MVPTicketFailPopup && m_MVPTicketFailPopup->ActiveSelf()) m_MVPTicketFailPopup->SetActive(false);
}

void OneOnOneCard::ShowLeaderboard() {
  dflog::Info("ShowLeaderboard ID==" + GameID);
  Lumora_LeaderBoard::Event::Trigger(
      Lumora_LeaderBoard::RequestData(MatchType::oneononeBet, GameName, "1vs1", Lumora_LeaderBoard::Filter::all, GameID));
  // Passing true sends this card's rules to the help pop-up if there is one, otherwise to the
  // card's own list.
  SetRulesInfo(true);
}

void OneOnOneCard::InfoToBack() {
  Show(frontsideInfo, false);
  Show(backsideInfo, true);
}

void OneOnOneCard::CloseInfo() {
  Show(frontsideInfo, true);
  Show(backsideInfo, false);
}

void OneOnOneCard::OnClickTopupCash() {
  dflog::Info("On Click Topup cash");
  // The player tops up on the web portal, in the phone's browser.
  const std::string portal = GlobalSettings::Instance().PROD_PORTAL_BASEURL + "/player/login";
  // If the portal cannot be opened, the player gets its address in a pop-up instead.
  if (!OpenHyperlinks::Open(portal)) Inform(Localize("Ui.TopUp"), FormatText(Localize("Ui.TopUpOnPortal"), {portal}));
}

void OneOnOneCard::ShowPrizes() {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  ShowLoading("", kCardTag);
  engine::Ref<OneOnOneCard> self(this);
  api->GetOneOnOnCardsPWF(
      GameID,
      [](const CardInfo& info) {
        HideLoading(kCardTag);
        UI_Manager* ui = UI_Manager::Instance();
        if (!ui) return;
        // The page change comes first, then the prize page is fetched and given the card info. The
        // handler does not use the card, so it works even if the card has gone by then.
        ui->GoToPage(Page_ID::PrizeMenu, {});
        if (auto* page = ui->GetPage<PrizePage>()) page->SetCardInfo(info);
      },
      [self](const std::string& reason) {
        if (self) self->OnRequestFailed(Localize("Widget.Information.RequestFailed"), reason);
      });
}
