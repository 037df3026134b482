/*
 * Connects the menu's two selectors to LocalMatch::NextMode and LocalMatch::NextStadium, which
 * carry the choice into the bot match. The selectors are filled from those values when the menu
 * wakes, and the modes again when it is toggled on. Play writes the selection back before it loads
 * the scene. Selector positions are indices into kLocalModes and StadiumChoices, so the names must
 * be listed in the same order as those tables.
 */
#include "client/menus/vs_ai_menu_widget.h"

#include <string>
#include <vector>

#include "client/match/game_manager.h"
#include "client/match/local_match.h"
#include "client/match_view/stadium_view.h"
#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"

// The selectors open on what the last match was played with; the modes' names in the
// language of the moment (the menu is built once, the language may change after).
void VsAIMenuWidget::ShowModes() {
  SelectorField* modes = _gameModeSelector.Get();
  if (!modes) return;
  std::vector<std::string> names;
  // Stays at the first mode when NextMode matches no entry.
  int current = 0;
  for (size_t i = 0; i < kLocalModes.size(); ++i) {
    names.push_back(Localize(kLocalModes[i].nameKey));
    if (kLocalModes[i].gameplay == LocalMatch::NextMode) current = static_cast<int>(i);
  }
  modes->Configure(std::move(names), current, true);
}

void VsAIMenuWidget::OnToggle(bool on, const StateData& /*state*/) {
  if (on) ShowModes();
}

void VsAIMenuWidget::OnAwake() {
  ShowModes();
  if (SelectorField* stadiums = _stadiumSelector.Get()) {
    std::vector<std::string> names;
    for (const match_view::StadiumChoice& c : match_view::StadiumChoices()) names.push_back(c.name);
    // A stored index outside the list falls back to the first stadium.
    const int current = LocalMatch::NextStadium >= 0 && LocalMatch::NextStadium < static_cast<int>(names.size())
                            ? LocalMatch::NextStadium
                            : 0;
    stadiums->Configure(std::move(names), current, true);
  }
  if (auto* b = _playButton.Get())
    b->onClick.AddListener([this] {
      // Must come before the scene load, so that the match starts with the values now shown.
      ApplySelection();
      GameManager::LoadScene(kBotMatchScene, true);
    });
  if (auto* b = _backButton.Get())
    b->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::VsAIMenu, {});
    });
  if (auto* b = _formationButton.Get())
    b->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->AddWidget(Widget_ID::Formation, {});
    });
}

void VsAIMenuWidget::ApplySelection() const {
  if (const SelectorField* modes = _gameModeSelector.Get()) {
    const int i = modes->Current();
    // An index outside the table leaves the earlier choice in place.
    if (i >= 0 && i < static_cast<int>(kLocalModes.size())) LocalMatch::NextMode = kLocalModes[static_cast<size_t>(i)].gameplay;
  }
  if (const SelectorField* stadiums = _stadiumSelector.Get()) {
    const int i = stadiums->Current();
    if (i >= 0 && i < static_cast<int>(match_view::StadiumChoices().size())) LocalMatch::NextStadium = i;
  }
}
