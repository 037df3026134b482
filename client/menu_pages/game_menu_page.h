#pragma once
// The base of the menus that list server tables as cards (one-on-one and play with
// friends): the card container, the loading overlay while tables load, the panel
// shown when there is no table, the cards' banners, and the progression and result
// panels a card opens before its match.

#include <string>
#include <vector>

#include "client/menu_pages/card_data.h"
#include "client/service_pages/base_card.h"
#include "client/services/game_state.h"
#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class GameMenuPage : public Page {
 public:
  engine::Ref<engine::GameObject> CardContainer, ArrowIndicator, _notAvailablePanel;
  std::string cardAddress = "LeagueCard";  // the card template
  std::string m_CardDownloadingPlaceHolderImage;
  engine::Ref<engine::ui::Button> m_BackButton, m_favButton;
  engine::Ref<engine::GameObject> m_LeagueProgressionPanel, m_StartPanel, m_IntermissionPanel, m_LeagueResultPanel;
  engine::Ref<engine::ui::Button> m_PlayButton, m_closeProgressionButton, m_resultHomeButton;
  engine::Ref<engine::ui::Text> m_WelcomeText, m_LeagueRoundsRemainingText, m_LeagueRankText, m_LeagueGoalsToWinText;
  engine::Ref<engine::ui::Text> m_LeagueResultText, m_AnotherGoText, m_AnotherGoButtonText;

  virtual void OnFavButtonClicked() {}
  // Where the menu's Back leads: the menu it was opened from.
  virtual GAME_STATE BackState() const { return GAME_STATE::MAIN_MENU; }
  virtual void RequestData() {}
  virtual void ApplyCardData(const std::vector<CardData>& /*cardDatas*/) {}

  void LoadCards();
  void SetCardData(const std::vector<CardData>& cardDatas);
  void RemoveLoading();
  // A failed table request: the overlay goes, the empty panel and the reason show.
  void OnFailedGetCards(const std::string& message);
  void UpdateBalance();
  void OnClickBack(bool startPanel);
  void OnClickHome_FromFinalResult();
  void ShowLeagueProgressionPanel(bool active, BaseCard* card);
  void SetLeagueResultText(const BaseCard& card);
  // The card's front shows its stadium's banner, or the default one.
  void DownloadImage(BaseCard& card, const std::string& fileName);
  // Every card made from the template under the container.
  std::vector<engine::GameObject*> Cards() const;
  std::string LoadingTag() const { return NameOf(PageID); }

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnToggle(bool on, const StateData& state) override;
  void OnDestroy() override;
  void DestroyCards();
  // A new card view under the container from the template at cardAddress.
  engine::GameObject* MakeCardView();

 private:
  std::string originalResultText, originalAnotherGoText, m_OriginalWelcomeText, m_OriginalRoundsRemainingText,
      m_OriginalLeagueRankText, m_OriginalGoalToWinText;
};
