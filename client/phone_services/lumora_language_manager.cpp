/*
 * Keeps the stored language code and the localisation package's language in step. The current
 * language is not cached here: each query reads the stored code and, for its name or index,
 * searches the package's list. The static calls work without a live component; the component adds
 * the change event and applies the stored choice when it starts.
 */
#include "client/phone_services/lumora_language_manager.h"

#include "client/services/player_settings.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/log/log.h"

void LumoraLanguageManager::InstallPackage(std::shared_ptr<phone::Localization> package) {
  localized_text::InstallPackage(std::move(package));
}

phone::Localization& LumoraLanguageManager::Package() { return localized_text::Package(); }

std::string LumoraLanguageManager::GetLanguageCode() {
  const std::string stored = PlayerSettings::Language();
  return stored.empty() ? defaultLanguage : stored;
}

void LumoraLanguageManager::ChangeLanguage(int index) {
  phone::Localization& package = Package();
  const auto& languages = package.AvailableLanguages();
  // With three languages, 0 to 2 pass; -1 and 3 return here, before the package or the settings
  // are touched.
  if (index < 0 || index >= static_cast<int>(languages.size())) {
    dflog::Error("ChangeLanguage: no language at index " + std::to_string(index) + " of " +
                 std::to_string(languages.size()));
    return;
  }
  const std::string code = languages[static_cast<size_t>(index)].languageCode;
  package.SetLanguage(code);
  PlayerSettings::SetLanguage(code);
  // What is shown now follows at once.
  engine::ui::LocalizedLabel::RefreshAll();
  // Raised last, so a listener that asks for the current language already gets the new one.
  // Without a live manager the change still holds, but nobody is told.
  if (LumoraLanguageManager* live = Instance()) live->OnChangeLanguageIndex.Invoke(index);
}

int LumoraLanguageManager::AvailableLanguagesLenght() {
  return static_cast<int>(Package().AvailableLanguages().size());
}

std::string LumoraLanguageManager::GetCurrentNativeName() {
  const std::string code = GetLanguageCode();
  for (const auto& language : Package().AvailableLanguages())
    if (language.languageCode == code) return language.nativeName;
  return code;
}

int LumoraLanguageManager::IndexCurrentLanguage() {
  const std::string code = GetLanguageCode();
  const auto& languages = Package().AvailableLanguages();
  for (size_t i = 0; i < languages.size(); ++i)
    if (languages[i].languageCode == code) return static_cast<int>(i);
  return -1;
}

void LumoraLanguageManager::Awake() {
  instance_ = this;
  Package();
}

void LumoraLanguageManager::Start() { Package().SetLanguage(GetLanguageCode()); }

void LumoraLanguageManager::OnDestroy() {
  // Another manager may have taken the slot in its own Awake, so only the current holder clears
  // it.
  if (instance_.Get() == this) instance_ = nullptr;
}
