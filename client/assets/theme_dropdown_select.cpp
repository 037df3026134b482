#include "client/assets/theme_dropdown_select.h"

#include "client/assets/asset_holder_manager.h"
#include "client/assets/theme_events.h"

namespace Senvara::Projects {

void ThemeDropdownSelect::Start() {
  engine::ui::Dropdown* d = dropdownSelectTheme.Get();
  if (!d) return;
  if (!themes.empty()) {
    d->ClearOptions();
    d->AddOptions(themes);
  }
  int position = -1;
  for (std::size_t i = 0; i < d->options.size(); ++i) {
    if (d->options[i].text == LumoraVessaAssetHolderManager::CurrentAssetLabel) {
      position = static_cast<int>(i);
      break;
    }
  }
  d->SetValueWithoutNotify(position);
  d->RefreshShownValue();
  listener_ = d->onValueChanged.AddListener([this](int index) { OnValueChanged(index); });
}

void ThemeDropdownSelect::OnDestroy() {
  if (engine::ui::Dropdown* d = dropdownSelectTheme.Get()) d->onValueChanged.RemoveListener(listener_);
}

void ThemeDropdownSelect::OnValueChanged(int index) {
  engine::ui::Dropdown* d = dropdownSelectTheme.Get();
  if (!d || index < 0 || index >= static_cast<int>(d->options.size())) return;
  const std::string label = d->options[static_cast<std::size_t>(index)].text;
  Senvara::Asset::AssetHolderManager::LoadAllAssets(label);
  if (raiseThemeEvent) ThemeManager::ChangeTheme(label);
}

}  // namespace Senvara::Projects
