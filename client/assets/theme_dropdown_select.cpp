#include "client/assets/theme_dropdown_select.h"

#include "client/assets/asset_holder_manager.h"
#include "client/assets/theme_events.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"

namespace Senvara::Projects {

void ThemeDropdownSelect::Start() {
  engine::ui::Dropdown* d = dropdownSelectTheme.Get();
  if (!d) return;
  labels_ = themes;
  if (labels_.empty())
    for (const auto& option : d->options) labels_.push_back(option.text);
  // A label without a theme of its own (a country's, say) is drawn in the default
  // theme's art, so the picker names that one instead of showing an empty box.
  auto find = [this](const std::string& label) {
    for (std::size_t i = 0; i < labels_.size(); ++i)
      if (labels_[i] == label) return static_cast<int>(i);
    return -1;
  };
  int position = find(LumoraVessaAssetHolderManager::CurrentAssetLabel);
  if (position < 0) position = find(Senvara::Asset::DefaultZoneOfSettings());
  ShowNames();
  d->SetValueWithoutNotify(position);
  d->RefreshShownValue();
  listener_ = d->onValueChanged.AddListener([this](int index) { OnValueChanged(index); });
}

void ThemeDropdownSelect::ShowNames() {
  engine::ui::Dropdown* d = dropdownSelectTheme.Get();
  if (!d) return;
  const phone::Localization& texts = localized_text::Package();
  language_ = texts.CurrentLanguage();
  std::vector<std::string> names;
  for (const std::string& label : labels_) names.push_back(texts.Find("Ui.Theme." + label).value_or(label));
  const int value = d->Value();
  d->ClearOptions();
  d->AddOptions(names);
  d->SetValueWithoutNotify(value);
  d->RefreshShownValue();
}

void ThemeDropdownSelect::Update() {
  // A change of language shows the names in the new one at once.
  if (localized_text::Package().CurrentLanguage() != language_) ShowNames();
}

void ThemeDropdownSelect::OnDestroy() {
  if (engine::ui::Dropdown* d = dropdownSelectTheme.Get()) d->onValueChanged.RemoveListener(listener_);
}

void ThemeDropdownSelect::OnValueChanged(int index) {
  engine::ui::Dropdown* d = dropdownSelectTheme.Get();
  if (!d || index < 0 || index >= static_cast<int>(labels_.size())) return;
  const std::string label = labels_[static_cast<std::size_t>(index)];
  Senvara::Asset::AssetHolderManager::LoadAllAssets(label);
  // Kept for the menu's next wake-up (after a match, say) and the next start; a pick made
  // while a load runs is loaded after it, so it is the one kept.
  PlayerSettings::SetTheme(label);
  if (raiseThemeEvent) ThemeManager::ChangeTheme(label);
}

}  // namespace Senvara::Projects
