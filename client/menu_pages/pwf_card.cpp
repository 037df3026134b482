/*
 * Extends the one-on-one card with cash or coin payment and with challenges to other players.
 * InitPWF fills the card from one record, OnGetBalance weighs the wallet against the fee and opens
 * the confirming or the no-balance panel, and Pay leads to OnPurchase or OnPurchaseFailed.
 * WalletType steers the price, the buttons and the balance check. A purchase is also passed to
 * PWFMenu, so that its cached record agrees with the card.
 */
#include "client/menu_pages/pwf_card.h"

#include "client/api/api_manager.h"
#include "client/api/player_data.h"
#include "client/assets/asset_downloader.h"
#include "client/chat/challenge_player_data.h"
#include "client/match/event_manager.h"
#include "client/match/game_manager.h"
#include "client/menu_pages/card_texts.h"
#include "client/menu_pages/lumora_leaderboard.h"
#include "client/menu_pages/page_parts.h"
#include "client/menu_pages/prize_view.h"
#include "client/menu_pages/pwf_menu.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/game_states.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

using namespace page_parts;

namespace {
constexpr const char* kPurchaseTag = "purchaseTicket";

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

void PWFCard::OnEnable() {
  OneOnOneCard::OnEnable();
  engine::Ref<PWFCard> self(this);
  // The modes passed to Pay are the same strings WalletType is compared with, and they go to the
  // server unchanged.
  BindWhileEnabled(m_payMainButton, [self] { if (self) self->Pay("wallet"); });
  BindWhileEnabled(m_payVirtualButton, [self] { if (self) self->Pay("coinWallet"); });
  BindWhileEnabled(_GetVirtualCoin, [self] { if (self) self->OpenCoinForm(); });
}

void PWFCard::OpenCoinForm() {
  if (WebView* view = webView.Get()) view->ShowUrlPopupDefault();
}

void PWFCard::InitPWF(const std::vector<float>& prizes, const std::vector<std::string>& rulesInfo,
                      const std::vector<std::string>& allowedCountries, bool hasTickets, int gameCount,
                      bool coinAvailable, const CardData& record) {
  cardData = record;
  // Set before the prize and the fee are written, as both take their sprite name from it.
  CoinName = Lower(record.coinName);
  // The common steps (status, dates, rules, tickets); the prizes and fee are this card's own.
  Init({}, rulesInfo, allowedCountries, hasTickets, gameCount);
  // Zero or less means unlimited challenges, so it is shown as a text and not as a number.
  if (available && remainingChallengeTxt)
    remainingChallengeTxt->SetText(RemainingChallenges <= 0 ? Localize("Ui.NoLimit") : std::to_string(RemainingChallenges));
  // One prize view: the last prize of the list.
  if (!prizes.empty() && prizeParent)
    if (engine::GameObject* o = engine::ui::InstantiateTemplate(prizePrefab, prizeParent.Get(), GetRuntime()))
      if (auto* view = o->GetComponent<PrizeView>()) view->SetPrize("0", card_texts::Number(prizes.back()), GetCardIconId());
  dflog::Error("game: " + GameName + " prize count: " + std::to_string(prizes.size()));
  cacheAllowedCountries = allowedCountries;
  // A timed table is won by the one ahead at the end, not at a goal count.
  SetText(_goalTargetText, Gameplay == "RegularTime" ? Localize("Ui.MostGoals")
                           : Gameplay == "GoalToWin" ? std::to_string(GoalsToWin)
                                                     : Gameplay);
  const std::string sign = WalletType == "wallet" ? Currency() : card_texts::SpriteTag(CoinName);
  SetText(EntryFeeText, card_texts::EntryFee(sign, EntryFee));
  Show(m_MVPJoinNowButton, hasTickets);
  // The comparison is exact: with any other WalletType both pay buttons stay hidden.
  Show(m_payMainButton, WalletType == "wallet");
  Show(m_payVirtualButton, WalletType == "coinWallet");
  // The table's coin form: only a web address is offered (the web view refuses any other).
  const bool form = coinAvailable && (WebviewURL.starts_with("https://") || WebviewURL.starts_with("http://"));
  Show(_GetVirtualCoin, form);
  // Emptied when no form is offered, so the web view does not keep the address of an earlier
  // table.
  if (WebView* view = webView.Get()) view->url = form ? WebviewURL : std::string();
  // The cash button is labelled with the player's currency; when that is unknown it keeps the
  // label it has.
  if (WalletType == "wallet")
    if (const PlayerData* player = MainUser::GetPlayerData(); player && !player->userCurrency.empty() && m_payMainButton)
      if (auto* label = m_payMainButton->Owner().GetComponentInChildren<engine::ui::Text>(true))
        label->SetText(player->userCurrency);
  SetNotif();
}

void PWFCard::SetNotif() {
  if (EventItem* marker = Owner().GetComponentInChildren<EventItem>(true)) marker->IsOnEvent(cardData._id);
}

void PWFCard::OnGetBalance(const Callback::Wallet& wallet) {
  dflog::Error("wallet type: " + WalletType);
  const double fee = card_texts::ParseFee(EntryFee).value_or(0);
  bool affordable = false;
  engine::Ref<engine::ui::Button> pay;
  if (WalletType == "wallet") {
    const PlayerData* player = MainUser::GetPlayerData();
    SetText(m_feePurchase, card_texts::SpriteTag("cash") + EntryFee + " " + (player ? player->userCurrency : ""));
    // A balance equal to the fee is enough: 50 pays for a fee of 50.
    affordable = wallet.balance >= fee;
    pay = m_payMainButton;
  } else {
    // Rebuilt from each answer, so brands no longer in the wallet do not linger. If a brand is
    // listed twice, the later entry stands.
    _coinIDs.clear();
    for (const auto& brand : wallet.brandWallet) _coinIDs[brand.brandId._id] = brand;
    // A wallet without this brand's coins cannot pay for the game.
    auto it = _coinIDs.find(BrandRefID);
    SetText(m_feePurchase, it == _coinIDs.end() ? EntryFee : card_texts::SpriteTag(CoinName) + " " + EntryFee);
    affordable = it != _coinIDs.end() && it->second.balance >= fee;
    pay = m_payVirtualButton;
  }
  if (pay) pay->SetInteractable(affordable);
  // Exactly one of the two panels is asked to show, and the pay button follows the same result.
  Show(m_confirmationPanel, affordable);
  Show(m_noBalancePanel, !affordable);
  HideLoading("one-on-one-card");
}

// The button is disabled before the request leaves, so a second click cannot start another
// purchase while this one runs. OnPurchaseFailed enables it again. Any mode other than "wallet"
// uses the coin button.
void PWFCard::Pay(const std::string& mode) {
  APIManager* api = APIManager::Instance();
  if (!api) return;
  dflog::Info("Purchasing the bet ticket");
  if (auto& button = mode == "wallet" ? m_payMainButton : m_payVirtualButton) button->SetInteractable(false);
  Show(m_confirmationPanel, false);
  ShowLoading("Widget.LoadingScreen.Purchasing", kPurchaseTag);
  engine::Ref<PWFCard> self(this);
  api->PurchaseOneOnOne(
      GameID, EntryFee, mode,
      [self](const Callback::OneOnOnePuchase& purchase) { if (self) self->OnPurchase(purchase); },
      [self](const std::string& reason) { if (self) self->OnPurchaseFailed(reason); });
}

void PWFCard::OnPurchase(const Callback::OneOnOnePuchase& purchase) {
  Show(m_noBalancePanel, false);
  OneOnOneCard::OnPurchase(purchase);
  HideLoading(kPurchaseTag);
  // The record has to be marked before it is handed to the menu. The menu rebuilds cards from its
  // cache, so an unmarked copy would bring this card back without its ticket after a change of
  // organizer.
  cardData.isBetAlreadyActiveForUser = true;
  Show(m_MVPJoinNowButton, true);
  PWFMenu::CallSetCacheCard(cardData._id, cardData.organizer.userName, cardData);
}

void PWFCard::OnPurchaseFailed(const std::string& message) {
  HideLoading(kPurchaseTag);
  // The message does not say which wallet was used, so both buttons are enabled again.
  for (auto* b : {&m_payMainButton, &m_payVirtualButton})
    if (*b) (*b)->SetInteractable(true);
  Inform(Localize("Ui.PurchaseFailed"), message);
}

void PWFCard::UpdateAvailability(const MatchInfo& matchInfoResponse) {
  matchInfo = matchInfoResponse;
  // Free entries do not count here: only legs left lead on.
  if (matchInfo.remaining > 0)
    OnPreparationDone();
  else
    m_HasTicket = false;
}

void PWFCard::OnGameSelected() {
  // Read before anything below changes the state: the log at the end names the state the click
  // came from, when the current one is already CHALLENGEPLAY.
  const GAME_STATE state = GameStates::currentState;
  if (state == GAME_STATE::CHALLENGEPLAY || state == GAME_STATE::CHALLENGEGLOBAL) {
    BaseCard::EnterGamePlayPhase();
    HideLoading();
    ChallengeContent content;
    content.matchType = MatchType::pwf;
    content.game = GameID;
    content.amount = EntryFee;
    content.currency = CurrencyCode();
    // An empty stadium is sent as "0", and likewise the build is 0 while no build data is loaded.
    content.stadium = StadiumID.empty() ? "0" : StadiumID;
    content.maxChallenge = cardData.maxChallenge;
    content.gameConfig = gameConfig;
    content.build = AssetDownloader::BuildDataInfo ? AssetDownloader::BuildDataInfo->buildCode : 0;
    content.stamp = ChallegePlayerData::Now();
    const bool toPlayer = state == GAME_STATE::CHALLENGEPLAY;
    content.source = toPlayer ? ChallengeSource::Private : ChallengeSource::Public;
    // Sent only when the chat takes it; otherwise nothing may claim it was.
    const bool sent = toPlayer ? ChallegePlayerData::SendMatchRequest(content)
                               : ChallegePlayerData::SendPublicMatch(content, "PublicMatch");
    // Leaves before the state changes below, so a challenge that was not sent does not lead to the
    // waiting page or to the message that it was.
    if (!sent) {
      dflog::Info("challenge not sent, game id: " + GameID);
      Inform(Localize(kChallengeNotSentTitle), Localize(kChallengeNotSentText));
      return;
    }
    // A private challenge goes on to CHALLENGING. A public one has no single opponent, so the
    // player gets a short message and moves to CHALLENGEFRIENDS.
    if (toPlayer) {
      GameStates::SetCurrent_State_TO(GAME_STATE::CHALLENGING);
      return;
    }
    SSTools::ShowMessage("Widget.Message.ChallengeHasBeenSent", SSTools::Position::bottom, SSTools::Time::threeSecond);
    GameStates::SetCurrent_State_TO(GAME_STATE::CHALLENGEFRIENDS);
    dflog::Info("game id: " + GameID);
    return;
  }
  // Reached from any state but the two challenge states: no challenge is sent, the state becomes
  // CHALLENGEPLAY and the player sees a message.
  BaseCard::EnterGamePlayPhase();
  GameStates::SetCurrent_State_TO(GAME_STATE::CHALLENGEPLAY);
  dflog::Error("Error when click Play Now Button at state: " + std::string(GameStateName(state)));
  SSTools::ShowActualMessage(Localize("Ui.InternetNotStable"), SSTools::Position::bottom,
                             SSTools::Time::threeSecond);
}

void PWFCard::ShowLeaderboard() {
  dflog::Info("ShowLeaderboard ID==" + cardData._id);
  // The leaderboard is reached through an event carrying this table's id, so the card needs no
  // reference to it.
  Lumora_LeaderBoard::Event::Trigger(
      Lumora_LeaderBoard::RequestData(MatchType::pwf, GameName, betType, Lumora_LeaderBoard::Filter::all, cardData._id));
  SetRulesInfo(true);
}
