#include "client/assets/theme_dropdown_select.h"

#include "client/assets/asset_holder_manager.h"
#include "client/assets/theme_events.h"
#include "client/services/player_settings.h"

namespace Senvara::Projects {

void ThemeDropdownSelect::Start() {
  engine::ui::Dropdown* d = dropdownSelectTheme.Get();
  if (!d) return;
  if (!themes.empty()) {
    d->ClearOptions();
    d->AddOptions(themes);
  }
  // A label without a theme of its own (a country's, say) is drawn in the default
  // theme's art, so the picker names that one instead of showing an empty box.
  auto find = [d](const std::string& text) {
    for (std::size_t i = 0; i < d->options.size(); ++i)
      if (d->options[i].text == text) return static_cast<int>(i);
    return -1;
  };
  int position = find(LumoraVessaAssetHolderManager::CurrentAssetLabel);
  if (position < 0) position = find(Senvara::Asset::DefaultZoneOfSettings());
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
  // Kept for the menu's next wake-up (after a match, say) and the next start; a pick made
  // while a load runs is loaded after it, so it is the one kept.
  PlayerSettings::SetTheme(label);
  if (raiseThemeEvent) ThemeManager::ChangeTheme(label);
}

}  // namespace Senvara::Projects
