/*
 * Fills the help texts from a card and shows either the help panel or one image. Awake keeps the
 * texts as templates and Init writes from those copies, so Init can run again for another card but
 * needs Awake to have run first. Buttons bound in Start lead to PopUP and ClosePop, which share
 * open_ and the list of listeners to remove.
 */
#include "client/service_pages/help_popup.h"

#include "client/match/game_manager.h"
#include "client/service_pages/small_components.h"

namespace {

std::string Replaced(std::string text, const std::string& key, const std::string& value) {
  // The search goes on behind the inserted value, so a value that contains the key is not replaced
  // again without end.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

void SetShown(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

std::string Number(double value) {
  // A whole number prints without decimals: 30 gives "30", while 2.5 gives "2.500000".
  const long long whole = static_cast<long long>(value);
  return whole == value ? std::to_string(whole) : std::to_string(value);
}

}  // namespace

void HelpPopup::Awake() {
  // The first pop-up to wake stays the shared instance, and OnDestroy clears it only when that
  // very one goes.
  if (!instance) instance = this;
  if (m_GameWinConditionsText) winTemplate_ = m_GameWinConditionsText->GetText();
  if (m_LeagueRulesText) leagueTemplate_ = m_LeagueRulesText->GetText();
  if (m_BrandSponsorText) sponsorTemplate_ = m_BrandSponsorText->GetText();
  // Until a card fills them in, its placeholders are not shown.
  for (const auto* text : {&m_GameWinConditionsText, &m_LeagueRulesText, &m_BrandSponsorText})
    if (*text) (*text)->SetText("");
}

void HelpPopup::Start() {
  engine::Ref<HelpPopup> self(this);
  for (const Opener& opener : openers) {
    if (!opener.button) continue;
    const std::string key = opener.key;
    // The listener owns a copy of the key and tests its reference at each click, so it does not
    // depend on the opener list or on a raw pointer to this pop-up.
    opener.button->onClick.AddListener([self, key] {
      if (self) self->PopUP(key);
    });
  }
  for (const auto& button : closers)
    if (button) button->onClick.AddListener([self] {
      if (self) self->ClosePop();
    });
  // A game-state hook on the same object closes it too (the client leaving for the menu
  // by the phone's back, which no close button sees).
  if (auto* hook = GetComponent<OnGameStateEvent>()) hook->_onEventCalled.AddListener([self] {
      if (self) self->ClosePop();
    });
}

void HelpPopup::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void HelpPopup::Init(const BaseCard& baseCard) {
  const std::string legs = std::to_string(baseCard.matchInfo.totalAllowed);
  GameManager* manager = GameManager::Existing();
  // With no game manager the timeout is empty, and "#Timeout" simply vanishes from the text.
  const std::string timeout = manager ? Number(manager->BackgroundTimeout) : std::string();
  if (m_GameWinConditionsText)
    m_GameWinConditionsText->SetText(Replaced(Replaced(Replaced(winTemplate_, "#Legs", legs), "#GoalCount",
                                                       std::to_string(baseCard.GoalsToWin)),
                                              "#Timeout", timeout));
  if (m_LeagueRulesText) m_LeagueRulesText->SetText(Replaced(leagueTemplate_, "#Legs", legs));
  if (m_BrandSponsorText) m_BrandSponsorText->SetText(Replaced(sponsorTemplate_, "#Brand", baseCard.BrandID));
  if (PrixeText) PrixeText->SetEnabled(true);
}

std::vector<std::pair<std::string, engine::GameObject*>> HelpPopup::Images() const {
  return {{"p", pImg.Get()},   {"w", wImg.Get()},   {"cs", csImg.Get()}, {"pts", ptsImg.Get()}, {"L", LImg.Get()},
          {"ga", gaImg.Get()}, {"gf", gfImg.Get()}, {"gd", gdImg.Get()}, {"ppm", ppmImg.Get()}};
}

void HelpPopup::OpenHelpPanel() {
  SetShown(m_HelpPopup.Get(), true);
  if (m_HelpScrollBar) m_HelpScrollBar->SetValue(1);
  engine::Ref<HelpPopup> self(this);
  for (const auto& button : m_HelpCloseButtons) {
    if (!button) continue;
    // These listeners are added at each opening, so their ids are kept for ClosePop to remove.
    // Otherwise every reopening would leave one more on the button.
    closeListeners_.emplace_back(button, button->onClick.AddListener([self] {
      if (self) self->ClosePop();
    }));
  }
  for (const auto& object : m_ObsToDisableWhenEnabled) SetShown(object.Get(), false);
}

void HelpPopup::PopUP(const std::string& name) {
  // While something is open, a key closes it and opens nothing, except that "h" over an image
  // changes to the help panel. So "p" then "w" ends closed, and "p" then "h" ends with the help
  // panel.
  if (open_) {
    // This must be read before ClosePop, which hides the panel.
    const bool helpWasOpen = m_HelpPopup && m_HelpPopup->ActiveSelf();
    ClosePop();
    if (name == "h" && !helpWasOpen) {
      OpenHelpPanel();
      open_ = true;
    }
    return;
  }
  open_ = true;
  if (name == "h") OpenHelpPanel();
  for (const auto& object : m_ObsToDisableWhenEnabled) SetShown(object.Get(), false);
  GameManager* manager = GameManager::Existing();
  const bool league = manager && manager->SelectedMatch == MatchType::leagueGamePlay;
  SetShown(m_LeagueOnlyContent.Get(), league);
  SetShown(m_NormalOnlyContent.Get(), !league);
  // For "h" no key matches, so every image is hidden.
  for (const auto& [key, image] : Images()) SetShown(image, key == name);
}

// It does not test open_, so the closers and the game-state hook may call it with nothing open.
// The listed objects are then shown all the same.
void HelpPopup::ClosePop() {
  for (const auto& object : m_ObsToDisableWhenEnabled) SetShown(object.Get(), true);
  for (const auto& [key, image] : Images()) SetShown(image, false);
  SetShown(m_HelpPopup.Get(), false);
  open_ = false;
  for (const auto& [button, id] : closeListeners_)
    if (button) button->onClick.RemoveListener(id);
  closeListeners_.clear();
}
