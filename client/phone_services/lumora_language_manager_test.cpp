/*
 * Checks the language manager, and the language changer built on it, against a list of three
 * languages: English at index 0, Swahili at 1 and French at 2. The tests drive the static calls or
 * the changer's buttons, then read the stored code, a localised text or a label to see the effect.
 */
#include "client/phone_services/lumora_language_manager.h"

#include "client/phone_services/language_changer.h"
#include "client/phone_services/language_test_support.h"
#include "platform/log/log.h"

namespace {

// Remembers the last text it was given, so a test can read what the changer wrote.
class Label : public engine::TextTarget {
 public:
  void SetText(std::string_view text) override { text_ = text; }
  const std::string& GetText() const override { return text_; }

 private:
  std::string text_;
};

TEST_F(LanguageTest, WithoutAStoredChoiceTheLanguageIsEnglish) {
  AddManager();
  loop_.Frame();
  EXPECT_EQ(LumoraLanguageManager::GetLanguageCode(), "en");
  EXPECT_EQ(LumoraLanguageManager::IndexCurrentLanguage(), 0);
  EXPECT_EQ(LumoraLanguageManager::GetCurrentNativeName(), "English");
  EXPECT_EQ(LumoraLanguageManager::AvailableLanguagesLenght(), 3);
}

TEST_F(LanguageTest, ChangingByIndexStoresTheCodeSwitchesTextsAndTellsListeners) {
  LumoraLanguageManager* manager = AddManager();
  std::vector<int> told;
  manager->OnChangeLanguageIndex.AddListener([&](int index) { told.push_back(index); });
  // The test runs no frame of its own first: a change by index sets the package's language itself
  // and does not rely on Start.
  LumoraLanguageManager::ChangeLanguage(1);
  EXPECT_EQ(engine::StoredSettings::Default().GetString("language"), "sw");
  EXPECT_EQ(Localize("Hello"), "Habari");
  EXPECT_EQ(told, std::vector<int>{1});
}

TEST_F(LanguageTest, AStoredChoiceIsTakenAtStart) {
  engine::StoredSettings::Default().SetString("language", "sw");
  AddManager();
  // Start runs with the frame and hands the stored "sw" to the package; the text lookup below
  // depends on that.
  loop_.Frame();
  EXPECT_EQ(Localize("Hello"), "Habari");
  EXPECT_EQ(LumoraLanguageManager::GetCurrentNativeName(), "Kiswahili");
}

TEST_F(LanguageTest, AnIndexOutsideTheListChangesNothing) {
  dflog::Capture capture;
  LumoraLanguageManager* manager = AddManager();
  int told = 0;
  manager->OnChangeLanguageIndex.AddListener([&](int) { ++told; });
  // 3 is the first index past the three entries, so it checks the upper bound exactly. Each call
  // returns before the event is raised, which keeps told at 0.
  for (const int index : {-1, 3, 99}) LumoraLanguageManager::ChangeLanguage(index);
  EXPECT_EQ(told, 0);
  EXPECT_EQ(engine::StoredSettings::Default().GetString("language"), "");
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "ChangeLanguage: no language at index 3 of 3"));
}

TEST_F(LanguageTest, AStoredCodeThatIsNotListedHasIndexMinusOne) {
  engine::StoredSettings::Default().SetString("language", "de");
  AddManager();
  loop_.Frame();
  // No entry matches "de", so the search ends at -1 and the native name falls back to the code
  // itself. The text lookup gives back its key.
  EXPECT_EQ(LumoraLanguageManager::IndexCurrentLanguage(), -1);
  EXPECT_EQ(LumoraLanguageManager::GetCurrentNativeName(), "de");
  EXPECT_EQ(Localize("Hello"), "Hello");
}

class LanguageChangerTest : public LanguageTest {
 protected:
  LanguageChanger* AddChanger() {
    auto* changer = loop_.runtime.CreateObject("Changer")->AddComponent<LanguageChanger>();
    // Set before the frame, so the label is there when the changer first writes the language name.
    changer->textLanguageNativeName = &label_;
    loop_.Frame();
    return changer;
  }
  Label label_;
};

TEST_F(LanguageChangerTest, StepsWrapAtBothEndsOfTheList) {
  AddManager();
  LanguageChanger* changer = AddChanger();
  EXPECT_EQ(label_.GetText(), "English");
  // From index 0 a step left wraps to 2, the last entry; the step right from 2 wraps to 0, and the
  // next one reaches 1.
  changer->OnLeftButton();
  EXPECT_EQ(changer->indexOfLanguage, 2);
  EXPECT_EQ(LumoraLanguageManager::GetLanguageCode(), "fr");
  EXPECT_EQ(label_.GetText(), "Français");
  changer->OnRightButton();
  EXPECT_EQ(changer->indexOfLanguage, 0);
  EXPECT_EQ(label_.GetText(), "English");
  changer->OnRightButton();
  EXPECT_EQ(label_.GetText(), "Kiswahili");
}

TEST_F(LanguageChangerTest, AChangerThatIsGoneIsNotCalledOnLaterChanges) {
  AddManager();
  LanguageChanger* changer = AddChanger();
  loop_.runtime.Destroy(&changer->Owner());
  loop_.Frame();
  // A marker: a listener left behind by the destroyed changer would replace it with the French
  // name.
  label_.SetText("untouched");
  LumoraLanguageManager::ChangeLanguage(2);
  EXPECT_EQ(label_.GetText(), "untouched");
}

TEST_F(LanguageChangerTest, WithNoLanguagesTheButtonsDoNothing) {
  // Empty data gives a list of length zero, where no index is valid to step to, so nothing may be
  // stored.
  LumoraLanguageManager::InstallPackage(std::make_shared<phone::Localization>(phone::LocalizationData{}));
  AddManager();
  LanguageChanger* changer = AddChanger();
  changer->OnLeftButton();
  changer->OnRightButton();
  EXPECT_EQ(engine::StoredSettings::Default().GetString("language"), "");
}

}  // namespace
