#pragma once
// The formation picker ("Formation"): every formation of the stadium's list
// under tabs by type (Defensive, Balance, Attacking), the kick formations left
// out but keeping their index. A press on a formation selects it, a press on a
// tab its first formation, and the highlighted tab is the selection's; Apply hands
// the choice on (two choices, one after the other, in pass and play); Back
// returns to the menu. Between rounds of a match it opens without buttons and
// shows the countdown.

#include <array>
#include <string>
#include <vector>

#include "client/match_play/formation_widget_mode.h"
#include "client/services/widget.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

// One formation drawn as its five disc places.
class FormationView : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> __nameText;
  engine::Ref<engine::GameObject> __positionsRoot;
  std::vector<engine::Ref<engine::GameObject>> __positionTargets;
  engine::Ref<engine::ui::Button> _button;

  // `positions` by disc, each coordinate meant 0..1 (clamped).
  void ApplyFormation(const std::string& displayName, const std::vector<std::array<float, 2>>& positions, int index);
  int GetIndex() const { return _index; }

 protected:
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  int _index = -1;
};

struct FormationEntry {
  std::string DisplayName;
  std::string AssetName;
  int Type = 0;  // Defensive 0, Balance 1, Attacking 2
  std::vector<std::array<float, 2>> Positions;
};

// The formations of the shipped stadium, in list order (their index is the selection sent).
std::vector<FormationEntry> StadiumFormations();

class FormationWidget : public Widget {
 public:
  static constexpr int MaxPlayers = 2;
  struct FormationTab {
    int Type = 0;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::ui::Toggle> toggle;
  };
  std::vector<FormationTab> formationTabs;
  engine::Ref<engine::ui::Button> __applyButton, __backButton;
  engine::Ref<engine::ui::Text> _selectedText, _playerNameText, _timerText;
  engine::Ref<engine::GameObject> _timerPanel;
  bool _hideOnApply = true;
  int localModePlayerIndex = 0;

  static engine::Event<int>& onApply();
  static engine::Event<>& onApplyFormationLocalPlayers();

  void CreateFormationView();
  void UpdateUI();
  void OnApplyButtonClick();
  void OnBackButtonClick();
  void UpdateTimer(const std::string& timer);
  void ToogleTimer(bool on);
  void Select(int index);
  const std::vector<engine::Ref<FormationView>>& Views() const { return views_; }

  void OnToggle(bool on, const StateData& state) override;

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void SetPlayerName(const std::string& who);
  bool Pickable(int index) const;  // shown under a tab (not a kick formation)
  int TypeOf(int index) const;     // -1 when not pickable
  int FirstOfType(int type) const;
  std::vector<FormationEntry> formations_;
  std::vector<engine::Ref<FormationView>> views_;
};
