#pragma once
// The help pop-up of a match card: the rule texts filled in from the card, and either
// the help panel or one information image, opened and closed by key.

#include <string>
#include <vector>

#include "client/service_pages/base_card.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"

class HelpPopup : public engine::Component {
 public:
  engine::Ref<engine::GameObject> m_HelpPopup;
  std::vector<engine::Ref<engine::GameObject>> m_ObsToDisableWhenEnabled;
  engine::Ref<engine::GameObject> m_LeagueOnlyContent, m_NormalOnlyContent;
  engine::Ref<engine::ui::Slider> m_HelpScrollBar;
  std::vector<engine::Ref<engine::ui::Button>> m_HelpCloseButtons;
  engine::Ref<engine::ui::Text> m_GameWinConditionsText, m_LeagueRulesText, m_BrandSponsorText, PrixeText;
  engine::Ref<engine::GameObject> pImg, wImg, csImg, ptsImg, LImg, gaImg, gfImg, gdImg, ppmImg;

  // The container a card's rule lines go to when its leaderboard opens (the help panel's list).
  engine::Ref<engine::GameObject> RulesParent;
  // The controls that open it by key ("h", a column's image) and those that close it (the
  // leaderboard screens' back buttons); bound at start.
  struct Opener {
    engine::Ref<engine::ui::Button> button;
    std::string key;
  };
  std::vector<Opener> openers;
  std::vector<engine::Ref<engine::ui::Button>> closers;

  static inline engine::Ref<HelpPopup> instance;

  void Init(const BaseCard& baseCard);
  // "h": the help panel; "p", "w", "cs", "pts", "L", "ga", "gf", "gd", "ppm": an image.
  void PopUP(const std::string& name);
  void ClosePop();
  bool IsOpen() const { return open_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<std::pair<std::string, engine::GameObject*>> Images() const;
  void OpenHelpPanel();

  bool open_ = false;
  std::string winTemplate_, leagueTemplate_, sponsorTemplate_;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, engine::ListenerId>> closeListeners_;
};
