#pragma once
// The theme picker: a dropdown whose options are asset labels, each shown by its
// name in the player's language ("Ui.Theme.<label>", else the label itself). It
// starts on the current label (position -1 when no option carries it) without
// running a load; picking an option runs a whole-scene load with that label.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/dropdown.h"

namespace Senvara::Projects {

class ThemeDropdownSelect : public engine::Component {
 public:
  engine::Ref<engine::ui::Dropdown> dropdownSelectTheme;
  std::vector<std::string> themes;  // when set, the dropdown's options (the labels of the catalogue's themes)
  bool raiseThemeEvent = false;     // a pick also tells the theme holders (ThemeManager::ChangeTheme)

  void OnValueChanged(int index);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Shows the labels' names in the current language, the choice kept.
  void ShowNames();

  std::vector<std::string> labels_;  // the options' labels, in the dropdown's order
  std::string language_;             // the language the names are shown in
  engine::ListenerId listener_ = 0;
};

}  // namespace Senvara::Projects
