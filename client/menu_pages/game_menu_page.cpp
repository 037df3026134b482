/*
 * Runs a menu of cards: LoadCards raises an overlay and calls the virtual RequestData, and
 * SetCardData or OnFailedGetCards ends the load by replacing the cards and dropping the overlay
 * under the same tag. The progression and result panels are filled from a card's match numbers.
 * Their labels serve as templates: OnAwake keeps the original texts, and each opening fills
 * placeholders such as #1 in a copy, so the panels can be reused for card after card.
 */
#include "client/menu_pages/game_menu_page.h"

#include <any>
#include <filesystem>

#include "client/menu_pages/card_texts.h"
#include "client/menu_pages/page_parts.h"
#include "client/services/game_states.h"
#include "client/services/player_settings.h"
#include "client/widgets/user_item.h"
#include "client/services/localized_text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/log/log.h"

using namespace page_parts;

namespace {

std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->GetText() : std::string(); }

// Replaces the first occurrence only and returns the text unchanged when the key is absent. The
// search is for a plain substring, so "#1" would also match the start of "#10" in a label.
std::string Replaced(std::string text, std::string_view key, const std::string& value) {
  if (auto at = text.find(key); at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

}  // namespace

void GameMenuPage::OnAwake() {
  // The texts must be saved before any panel is filled, because SetText overwrites the
  // placeholders and a later read would find the previous card's numbers.
  originalResultText = TextOf(m_LeagueResultText);
  originalAnotherGoText = TextOf(m_AnotherGoText);
  m_OriginalWelcomeText = TextOf(m_WelcomeText);
  m_OriginalRoundsRemainingText = TextOf(m_LeagueRoundsRemainingText);
  m_OriginalLeagueRankText = TextOf(m_LeagueRankText);
  m_OriginalGoalToWinText = TextOf(m_LeagueGoalsToWinText);
  Show(ArrowIndicator, true);
}

void GameMenuPage::OnStart() {
  engine::Ref<GameMenuPage> self(this);
  Bind(m_BackButton, [self] {
    if (!self) return;
    // Back to the menu this one was opened from steps back (the tables are not put on
    // the history, or the phone's Back from there would return to them).
    const GAME_STATE target = self->BackState();
    // The emptiness test has to come first, since back() needs at least one element.
    if (!GameStates::lastStates.empty() && GameStates::lastStates.back() == target)
      GameStates::GoBack();
    else
      GameStates::SetCurrent_State_TO(target);
  });
  Bind(m_favButton, [self] { if (self) self->OnFavButtonClicked(); });
  Bind(m_closeProgressionButton, [self] { if (self) self->OnClickBack(true); });
  Bind(m_resultHomeButton, [self] { if (self) self->OnClickHome_FromFinalResult(); });
  DestroyCards();
  Show(ArrowIndicator, true);
}

void GameMenuPage::OnDestroy() {
  if (m_BackButton) m_BackButton->onClick.RemoveAllListeners();
  if (m_favButton) m_favButton->onClick.RemoveAllListeners();
}

void GameMenuPage::OnToggle(bool on, const StateData& state) {
  // Only a state holding the bool true reloads the tables. Shown with false, with another type or
  // with nothing, the page keeps the cards it has.
  const auto* reload = std::any_cast<bool>(&state);
  if (!on || !reload || !*reload) return;
  DestroyCards();
  LoadCards();
}

void GameMenuPage::LoadCards() {
  ShowLoading("Widget.Loading.LoadingTables", LoadingTag(), LoadingWidget::LoadingType::WaitingOpponent);
  RequestData();
}

std::vector<engine::GameObject*> GameMenuPage::Cards() const {
  std::vector<engine::GameObject*> out;
  if (CardContainer)
    for (engine::GameObject* c : CardContainer->Children())
      if (c->ActiveSelf()) out.push_back(c);
  return out;
}

void GameMenuPage::DestroyCards() {
  if (!CardContainer) return;
  for (engine::GameObject* c : CardContainer->Children()) {
    // Deactivated as well as destroyed, so Cards(), which skips inactive children, stops counting
    // the card at once, whenever the runtime removes it.
    c->SetActive(false);
    GetRuntime().Destroy(c);
  }
}

engine::GameObject* GameMenuPage::MakeCardView() {
  if (!CardContainer) return nullptr;
  return engine::ui::InstantiateTemplate(cardAddress, CardContainer.Get(), GetRuntime());
}

void GameMenuPage::SetCardData(const std::vector<CardData>& cardDatas) {
  // The old cards go first, so an empty answer leaves just the "not available" panel, and the
  // overlay is dropped last, after the new cards are in place.
  DestroyCards();
  Show(_notAvailablePanel, cardDatas.empty());
  if (!cardDatas.empty()) ApplyCardData(cardDatas);
  UpdateBalance();
  RemoveLoading();
}

void GameMenuPage::RemoveLoading() { HideLoading(LoadingTag()); }

void GameMenuPage::OnFailedGetCards(const std::string& message) {
  dflog::Error("Failed GetCard " + message);
  DestroyCards();
  Show(_notAvailablePanel, true);
  RemoveLoading();
  Inform(Localize("Widget.Information.RequestFailed"), message);
}

void GameMenuPage::UpdateBalance() {
  UserItem::UpdateItem(Callback::ItemType::Wallet, [](const Callback::Item&) { dflog::Info("Balance updated"); }, {});
}

// With true the whole progression panel closes; with false it stays open and changes from the
// intermission panel back to the start panel.
void GameMenuPage::OnClickBack(bool startPanel) {
  if (startPanel) {
    Show(m_LeagueProgressionPanel, false);
    return;
  }
  Show(m_IntermissionPanel, false);
  Show(m_StartPanel, true);
}

void GameMenuPage::OnClickHome_FromFinalResult() {
  Show(m_LeagueResultPanel, false);
  Show(m_LeagueProgressionPanel, false);
}

void GameMenuPage::DownloadImage(BaseCard& card, const std::string& fileName) {
  dflog::Info("banner " + fileName);
  // Cuts the four characters of ".png", so "Banner/a.png" becomes "Banner/a". The test is
  // case-sensitive, and a name without that ending is used as it is; if no such sprite exists, the
  // default banner takes its place.
  std::string sprite = fileName.ends_with(".png") ? fileName.substr(0, fileName.size() - 4) : fileName;
  if (!SpriteExists(sprite)) sprite = "Banner/texture/Default";
  if (!m_CardDownloadingPlaceHolderImage.empty()) card.FrontImageToSet = m_CardDownloadingPlaceHolderImage;
  if (card.frontsideInfo)
    if (auto* image = card.frontsideInfo->GetComponent<engine::ui::Image>()) image->sprite = sprite;
  Show(card.downloadingPanel, false);
}

// Without a card this only switches the panels according to active. With a card that has no legs
// left, the result panel opens instead and active is not consulted.
void GameMenuPage::ShowLeagueProgressionPanel(bool active, BaseCard* card) {
  if (card) {
    const MatchInfo& info = card->matchInfo;
    if (info.remaining <= 0) {
      dflog::Error("remaining legs:" + std::to_string(info.remaining));
      SetLeagueResultText(*card);
      return;
    }
    if (m_PlayButton) {
      // The play button is shared by the cards, so the previous card's listener must go, or one
      // press would start that match too.
      m_PlayButton->onClick.RemoveAllListeners();
      engine::Ref<BaseCard> target(card);
      m_PlayButton->onClick.AddListener([target] {
        if (target) target->EnterGamePlayPhase();
      });
    }
    SetText(m_WelcomeText, Replaced(Replaced(m_OriginalWelcomeText, "#Player", PlayerSettings::LocalPlayerID()),
                                    "#GameName", card->GameName));
    // #2 is the leg about to be played: with 5 allowed and 5 remaining it is 5 - 5 + 1 = 1, and
    // with 2 remaining it is 4. The early return above keeps it from exceeding the total.
    SetText(m_LeagueRoundsRemainingText,
            Replaced(Replaced(Replaced(m_OriginalRoundsRemainingText, "#1", std::to_string(info.round)), "#2",
                              std::to_string(info.totalAllowed - info.remaining + 1)),
                     "#3", std::to_string(info.totalAllowed)));
    SetText(m_LeagueRankText, Replaced(Replaced(m_OriginalLeagueRankText, "#1", std::to_string(info.userRank)), "#2",
                                       std::to_string(info.totalRankCount)));
    SetText(m_LeagueGoalsToWinText, Replaced(m_OriginalGoalToWinText, "#1", std::to_string(card->GoalsToWin)));
  }
  Show(m_StartPanel, true);
  Show(m_IntermissionPanel, false);
  Show(m_LeagueResultPanel, false);
  Show(m_LeagueProgressionPanel, active);
}

// Fills the result texts and also switches the panels. The placeholder numbers have their own
// meaning here: #1 is the number of allowed legs and #2 the round, while in the rounds-remaining
// label #1 is the round.
void GameMenuPage::SetLeagueResultText(const BaseCard& card) {
  const MatchInfo& info = card.matchInfo;
  SetText(m_LeagueResultText,
          Replaced(Replaced(Replaced(Replaced(originalResultText, "#1", std::to_string(info.totalAllowed)), "#2",
                                     std::to_string(info.round)),
                            "#3", std::to_string(info.userRank)),
                   "#4", std::to_string(info.totalRankCount)));
  // The offer names the next round first: after round 2, #1 becomes 3 and #2 becomes 2.
  SetText(m_AnotherGoText, Replaced(Replaced(originalAnotherGoText, "#1", std::to_string(info.round + 1)), "#2",
                                    std::to_string(info.round)));
  const auto fee = card_texts::ParseFee(card.EntryFee);
  // Paid means that the fee was parsed, is above zero and equals itself after truncation to a
  // whole number. A fee of 5 qualifies, while 0, 2.5 (truncated to 2) and a text without a fee
  // choose the free ticket label.
  const bool paid = fee && *fee > 0 && *fee == static_cast<double>(static_cast<long long>(*fee));
  SetText(m_AnotherGoButtonText,
          Localize(paid ? "Page.GameMenu.BuyAnotherTicket" : "Page.GameMenu.ActivateFreeTicket"));
  Show(m_StartPanel, false);
  Show(m_IntermissionPanel, false);
  Show(m_LeagueResultPanel, true);
  Show(m_LeagueProgressionPanel, true);
}
