/*
 * Steps an index through the languages and hands it to LumoraLanguageManager. The buttons do not
 * touch the text themselves: the name is redrawn by the listener that Start adds to the manager's
 * change event and OnDestroy takes off.
 */
#include "client/phone_services/language_changer.h"

#include "client/phone_services/lumora_language_manager.h"

void LanguageChanger::Start() {
  indexOfLanguage = LumoraLanguageManager::IndexCurrentLanguage();
  ShowName();
  if (LumoraLanguageManager* manager = LumoraLanguageManager::Instance())
    listener_ = manager->OnChangeLanguageIndex.AddListener([this](int) { ShowName(); });
}

// The manager outlives settings screens: a listener left behind would call a freed changer.
void LanguageChanger::OnDestroy() {
  // The manager may already be gone, or may have been absent at Start, leaving listener_ at 0.
  if (LumoraLanguageManager* manager = LumoraLanguageManager::Instance(); manager && listener_)
    manager->OnChangeLanguageIndex.RemoveListener(listener_);
  listener_ = 0;
}

void LanguageChanger::OnLeftButton() {
  const int count = LumoraLanguageManager::AvailableLanguagesLenght();
  if (count == 0) return;
  // With three languages, left from 0 goes to 2.
  indexOfLanguage = indexOfLanguage - 1 < 0 ? count - 1 : indexOfLanguage - 1;
  LumoraLanguageManager::ChangeLanguage(indexOfLanguage);
}

void LanguageChanger::OnRightButton() {
  const int count = LumoraLanguageManager::AvailableLanguagesLenght();
  if (count == 0) return;
  // With three languages, right from 2 goes to 0.
  indexOfLanguage = indexOfLanguage + 1 > count - 1 ? 0 : indexOfLanguage + 1;
  LumoraLanguageManager::ChangeLanguage(indexOfLanguage);
}

void LanguageChanger::ShowName() {
  if (textLanguageNativeName) textLanguageNativeName->SetText(LumoraLanguageManager::GetCurrentNativeName());
}
