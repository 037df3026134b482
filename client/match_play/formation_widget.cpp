/*
 * Loads the stadium's formations once, builds a view for each non-kick formation under the tab of
 * its type, and keeps the tabs and text in step with the choice. The choice itself lives in
 * GameManager::selectedFormation, as an index into the full list, so it outlasts the widget. View
 * presses and tab changes go through Select, which stores the index and then calls UpdateUI. Apply
 * passes the choice on through static events, or through the two local-mode slots in pass and
 * play.
 */
#include "client/match_play/formation_widget.h"

#include <algorithm>

#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/log/log.h"
#include "simulation/replay/match_runner.h"
#include "simulation/rules/formation.h"
#include "simulation/state/runtime_config.h"

namespace {

// A formation's name as the player reads it: the tab's key of that name ("Ui.Balance").
std::string ShownName(const std::string& name) {
  return localized_text::Package().Find("Ui." + name).value_or(name);
}

}  // namespace

// Every reference the view holds goes through the map, so a copy works on its own parts. A new
// reference field needs its line here too.
void FormationView::RemapReferences(const engine::CloneMap& map) {
  map.Remap(__nameText);
  map.Remap(__positionsRoot);
  for (auto& target : __positionTargets) map.Remap(target);
  map.Remap(_button);
}

// Markers and positions are paired by disc number; when one list is longer, its surplus is left
// alone.
void FormationView::ApplyFormation(const std::string& name, const std::vector<std::array<float, 2>>& positions, int index) {
  if (name.empty()) dflog::Warning("a formation without a display name");
  if (engine::ui::Text* t = __nameText.Get()) t->SetText(ShownName(name));
  for (size_t k = 0; k < __positionTargets.size() && k < positions.size(); ++k) {
    engine::GameObject* marker = __positionTargets[k].Get();
    auto* rect = marker ? marker->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) continue;
    const float x = std::clamp(positions[k][0], 0.0f, 1.0f), y = std::clamp(positions[k][1], 0.0f, 1.0f);
    // Canvas space runs down: the formation's y runs up the pitch.
    rect->SetAnchors({x, 1 - y}, {x, 1 - y});
    // With no offset the marker sits exactly on its anchor, so it keeps its place on a pitch
    // picture of any size.
    rect->geometry.anchoredPosition = {0, 0};
  }
  _index = index;
}

// Gives an empty list when the assets or the formation list cannot be found; the widget then has
// nothing to pick.
std::vector<FormationEntry> StadiumFormations() {
  std::vector<FormationEntry> out;
  std::shared_ptr<const sim::AssetDatabase> assets = replay::StadiumAssets();
  if (!assets) return out;
  const RuntimeConfig config = replay::StadiumRuntimeConfig();
  const auto* list = assets->Find<FormationList>(config.Formations.Id);
  if (!list) return out;
  for (size_t i = 0; i < list->Values.size(); ++i) {
    const Formation* f = list->GetFormation(*assets, static_cast<int32_t>(i));
    // An entry is added even when its formation does not resolve, with type 0 and no positions, so
    // that an entry's place always equals its index in the stadium's list.
    FormationEntry e;
    e.AssetName = replay::StadiumAssetPath(list->Values[i]);
    // The part after the last slash. A path without one is kept whole, since npos + 1 wraps to 0.
    e.DisplayName = e.AssetName.substr(e.AssetName.find_last_of('/') + 1);
    if (f) {
      e.Type = static_cast<int>(f->Type);
      // Raw values carry 16 fractional bits: 32768 / 65536 gives 0.5, the middle of the pitch.
      for (const sim::FixedVector2& p : f->Positions)
        e.Positions.push_back({static_cast<float>(p.X.Raw) / 65536.0f, static_cast<float>(p.Y.Raw) / 65536.0f});
    }
    out.push_back(std::move(e));
  }
  return out;
}

engine::Event<int>& FormationWidget::onApply() {
  static engine::Event<int> event;
  return event;
}

engine::Event<>& FormationWidget::onApplyFormationLocalPlayers() {
  static engine::Event<> event;
  return event;
}

void FormationWidget::OnAwake() {
  if (auto* b = __applyButton.Get()) b->onClick.AddListener([this] { OnApplyButtonClick(); });
  if (auto* b = __backButton.Get()) b->onClick.AddListener([this] { OnBackButtonClick(); });
  // The list must be filled before the views are built from it.
  formations_ = StadiumFormations();
  CreateFormationView();
}

void FormationWidget::OnDestroy() {
  // Both events are static and outlive the widget, so this clears the listeners of every
  // subscriber.
  onApply().RemoveAllListeners();
  onApplyFormationLocalPlayers().RemoveAllListeners();
}

void FormationWidget::SetPlayerName(const std::string& who) {
  if (engine::ui::Text* t = _playerNameText.Get()) t->SetText(who + " " + Localize("Widget.Formation.ChooseFormation"));
}

void FormationWidget::OnToggle(bool on, const StateData& state) {
  if (!on) {
    // Closing puts the first player's name and slot back, so a half-finished pass and play choice
    // starts over at the next opening.
    SetPlayerName(PlayerSettings::LocalPlayerID());
    localModePlayerIndex = 0;
    return;
  }
  UpdateUI();
  // When the state holds no button mode, the buttons and the timer panel stay as they were.
  if (const auto* mode = std::any_cast<FormationButtonMode>(&state)) {
    const bool apply = *mode == FormationButtonMode::Apply || *mode == FormationButtonMode::All;
    const bool back = *mode == FormationButtonMode::Back || *mode == FormationButtonMode::All;
    if (auto* b = __applyButton.Get()) b->Owner().SetActive(apply);
    if (auto* b = __backButton.Get()) b->Owner().SetActive(back);
    // Between rounds the countdown is shown; from the menu there is none.
    ToogleTimer(*mode == FormationButtonMode::None);
  }
}

void FormationWidget::CreateFormationView() {
  for (FormationTab& tab : formationTabs) {
    if (engine::GameObject* c = tab.container.Get())
      for (engine::GameObject* child : c->Children()) GetRuntime().DestroyImmediate(child);
    // Without this a second build would leave each tab with two listeners.
    if (engine::ui::Toggle* t = tab.toggle.Get()) t->onValueChanged.RemoveAllListeners();
  }
  views_.clear();
  for (size_t i = 0; i < formations_.size(); ++i) {
    const FormationEntry& f = formations_[i];
    // Skipped, but i still counts it, so the views after it carry their true list index.
    if (f.AssetName.find("Penalty") != std::string::npos) continue;
    for (FormationTab& tab : formationTabs) {
      if (tab.Type != f.Type || !tab.container) continue;
      engine::GameObject* o = engine::ui::InstantiateTemplate("FormationView", tab.container.Get(), GetRuntime());
      FormationView* view = o ? o->GetComponent<FormationView>() : nullptr;
      if (!view) continue;
      o->SetName("Formation" + f.DisplayName);
      view->ApplyFormation(f.DisplayName, f.Positions, static_cast<int>(i));
      if (engine::ui::Button* b = view->_button.Get()) b->onClick.AddListener([this, i] { Select(static_cast<int>(i)); });
      views_.push_back(view);
    }
  }
  for (FormationTab& tab : formationTabs) {
    engine::ui::Toggle* t = tab.toggle.Get();
    engine::GameObject* c = tab.container.Get();
    if (!t || !c) continue;
    c->SetActive(t->IsOn());
    // A tab is a choice too: opening one picks its first formation, unless the choice is already of its type.
    t->onValueChanged.AddListener([this, c, type = tab.Type](bool on) {
      c->SetActive(on);
      // The type check also ends the loop through Select and UpdateUI: a tab switched on to follow
      // the choice finds its type already matching and selects nothing.
      if (on && TypeOf(GameManager::selectedFormation) != type)
        if (const int first = FirstOfType(type); first >= 0) Select(first);
    });
  }
  SetPlayerName(PlayerSettings::LocalPlayerID());
}

bool FormationWidget::Pickable(int index) const {
  return index >= 0 && index < static_cast<int>(formations_.size()) &&
         formations_[static_cast<size_t>(index)].AssetName.find("Penalty") == std::string::npos;
}

// No tab type is negative, so -1 never matches a tab.
int FormationWidget::TypeOf(int index) const {
  return Pickable(index) ? formations_[static_cast<size_t>(index)].Type : -1;
}

int FormationWidget::FirstOfType(int type) const {
  for (size_t i = 0; i < formations_.size(); ++i)
    if (Pickable(static_cast<int>(i)) && formations_[i].Type == type) return static_cast<int>(i);
  return -1;
}

void FormationWidget::Select(int index) {
  // Stored before the refresh, because UpdateUI and the tab listeners read it from there.
  GameManager::selectedFormation = index;
  UpdateUI();
}

void FormationWidget::UpdateUI() {
  // A choice the tabs cannot show (a kick formation, an index from elsewhere) gives way to the first tab's.
  if (!Pickable(GameManager::selectedFormation))
    for (const FormationTab& tab : formationTabs)
      if (const int first = FirstOfType(tab.Type); first >= 0) {
        GameManager::selectedFormation = first;
        break;
      }
  const int selected = GameManager::selectedFormation;
  // The highlighted tab is the one holding the choice.
  for (const FormationTab& tab : formationTabs)
    if (engine::ui::Toggle* toggle = tab.toggle.Get(); toggle && tab.Type == TypeOf(selected) && !toggle->IsOn())
      toggle->SetIsOn(true);
  engine::ui::Text* t = _selectedText.Get();
  // Still out of range when no tab has a formation to offer; the old text then stays.
  if (!t || selected < 0 || selected >= static_cast<int>(formations_.size())) return;
  std::string text = Localize("Widget.Formation.FormationSelected");
  const std::string name = ShownName(formations_[static_cast<size_t>(selected)].DisplayName);
  // "Chosen: #1" with Balance becomes "Chosen: Balance"; a text without the marker gets the name
  // added at its end.
  if (auto at = text.find("#1"); at != std::string::npos) text.replace(at, 2, name);
  else text += " " + name;
  t->SetText(text);
}

void FormationWidget::OnApplyButtonClick() {
  GameManager* gm = GameManager::Instance();
  if (gm->recentMatch.gameData.matchType == MatchType::passandplay) {
    // The first press fills slot 0 and moves the index to 1; the second fills slot 1, reaches 2,
    // raises the event with both slots filled, and returns the index to 0.
    if (localModePlayerIndex < MaxPlayers) {
      // Keeps the widget open after the first press, so the second player can choose on it.
      _hideOnApply = false;
      GameManager::selectedFormationsLocalMode[static_cast<size_t>(localModePlayerIndex)] = GameManager::selectedFormation;
      ++localModePlayerIndex;
      SetPlayerName("Player2");
      if (localModePlayerIndex >= MaxPlayers) {
        onApplyFormationLocalPlayers().Invoke();
        localModePlayerIndex = 0;
      }
    } else {
      dflog::Warning("both players have chosen their formation");
    }
  } else {
    onApply().Invoke(GameManager::selectedFormation);
  }
  if (_hideOnApply)
    if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::Formation, {});
  UpdateUI();
}

void FormationWidget::OnBackButtonClick() {
  const MatchType type = GameManager::Instance()->recentMatch.gameData.matchType;
  // The menu returned to depends on the match type; types not named here go to league play.
  if (type == MatchType::pwf || type == MatchType::passandplay) GameStates::SetCurrent_State_TO(GAME_STATE::MAIN_MENU);
  else if (type == MatchType::oneononeBet) GameStates::SetCurrent_State_TO(GAME_STATE::QUICKPLAY);
  else GameStates::SetCurrent_State_TO(GAME_STATE::LEAGUEPLAY);
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::Formation, {});
}

void FormationWidget::UpdateTimer(const std::string& timer) {
  // Shows the panel itself if it is hidden. The page calls this on every view update of the
  // countdown, so the text is set only when it differs.
  if (engine::GameObject* p = _timerPanel.Get(); p && !p->ActiveSelf()) p->SetActive(true);
  if (engine::ui::Text* t = _timerText.Get(); t && t->GetText() != timer) t->SetText(timer);
}

void FormationWidget::ToogleTimer(bool on) {
  if (engine::GameObject* p = _timerPanel.Get()) p->SetActive(on);
}
