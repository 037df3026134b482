#pragma once
// The client's language: the stored choice (default "en"), switched by list index,
// over the localisation package's languages and texts. Index 0 of the list is the
// default language, index 1 Swahili.

#include <memory>
#include <string>

#include "client/services/localized_text.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/phone/localization.h"

class LumoraLanguageManager : public engine::Component {
 public:
  static inline const std::string defaultLanguage = "en";
  // Raised after each change by index, with that index.
  engine::Event<int> OnChangeLanguageIndex;

  static LumoraLanguageManager* Instance() { return instance_.Get(); }

  // The package the manager works on; until one is installed, the data of
  // content/localisation is loaded on first use.
  static void InstallPackage(std::shared_ptr<phone::Localization> package);
  static phone::Localization& Package();

  // The stored choice (stored-settings key "language"), or defaultLanguage when none.
  static std::string GetLanguageCode();
  // Switches to the language at `index` and stores its code; an index outside the
  // list is refused with an error line and changes nothing.
  static void ChangeLanguage(int index);
  static int AvailableLanguagesLenght();
  // The native name of the current language; its code when the list lacks it.
  static std::string GetCurrentNativeName();
  // The list index of the current language, -1 when the list lacks it.
  static int IndexCurrentLanguage();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<LumoraLanguageManager> instance_;
};
