/*
 * Tests the shipped tables for matching keys and placeholders, then the lookup and fallback rules
 * on a small hand-made set, and finally the loader's error messages on files written to a
 * temporary folder. The shipped data is found through DF_CONTENT_DIR, or under "content" in the
 * working directory when that is unset.
 */
#include "platform/phone/localization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"

namespace phone {
namespace {

std::string ContentDir() {
  const char* dir = std::getenv("DF_CONTENT_DIR");
  return std::string(dir ? dir : "content") + "/localisation";
}

// The tables are uneven on purpose: sw lacks OnlyEnglish, and fr is listed without any table.
// LoadLocalization would not yield the latter, so this data is built by hand.
LocalizationData Small() {
  LocalizationData data;
  data.languages = {{"en", "English"}, {"sw", "Kiswahili"}, {"fr", "Français"}};
  data.texts["en"] = {{"Greeting", "Hello"}, {"OnlyEnglish", "Only in English"}};
  data.texts["sw"] = {{"Greeting", "Habari"}};
  return data;
}

TEST(Localization, TheShippedDataHasEnglishFirstThenSwahiliWithTheSameKeys) {
  std::string error;
  const auto data = LoadLocalization(ContentDir(), &error);
  // Must stop the test here, since the lines below dereference `data`.
  ASSERT_TRUE(data) << error;
  ASSERT_GE(data->languages.size(), 2u);
  EXPECT_EQ(data->languages[0], (Language{"en", "English"}));
  EXPECT_EQ(data->languages[1], (Language{"sw", "Kiswahili"}));
  const auto& english = data->texts.at("en");
  // English is compared with itself as well, which passes trivially and keeps the loop simple.
  for (const auto& language : data->languages) {
    const auto& texts = data->texts.at(language.languageCode);
    for (const auto& [key, text] : english) {
      EXPECT_TRUE(texts.contains(key)) << language.languageCode << " lacks " << key;
      // Both sides must agree on whether "#1" occurs. The contains test comes before at(), which
      // would throw for a key already reported as missing.
      EXPECT_EQ(text.find("#1") != std::string::npos, texts.contains(key) && texts.at(key).find("#1") != std::string::npos)
          << language.languageCode << " " << key << ": placeholder #1 must match";
    }
    // Every English key is known to be looked for above, so an equal size rules out extra keys in
    // the other language.
    EXPECT_EQ(texts.size(), english.size()) << language.languageCode;
  }
  // Takes a copy of the loaded data, so `data` stays usable.
  Localization localization(*data);
  EXPECT_TRUE(localization.SetLanguage("sw"));
  EXPECT_EQ(localization.Text("Widget.Loading.Verifying"), "Tunathibitisha akaunti yako...");
}

TEST(Localization, AMissingTextFallsBackToTheDefaultLanguageThenToTheKey) {
  dflog::Capture capture;
  Localization localization(Small());
  ASSERT_TRUE(localization.SetLanguage("sw"));
  EXPECT_EQ(localization.Text("Greeting"), "Habari");
  EXPECT_EQ(localization.Text("OnlyEnglish"), "Only in English");
  // Find gives nothing where Text gives the key, and it logs nothing, so it does not add to the
  // count below.
  EXPECT_EQ(localization.Find("Nowhere"), std::nullopt);
  EXPECT_EQ(localization.Text("Nowhere"), "Nowhere");
  EXPECT_EQ(localization.Text("Nowhere"), "Nowhere");
  int warnings = 0;
  // Each matching line adds 1. The quotes in the pattern tie the match to the key as Text logs it,
  // and two Text calls must leave one line.
  for (const auto& line : capture.Lines()) warnings += line.text.find("\"Nowhere\"") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "a missing key is reported once, not every frame";
  // fr is in the list, so the switch succeeds although FindIn finds no table for it; the first
  // language, en, then supplies "Hello".
  ASSERT_TRUE(localization.SetLanguage("fr"));
  EXPECT_EQ(localization.Text("Greeting"), "Hello") << "a language with no text table uses the default";
}

TEST(Localization, AnUnknownLanguageKeepsTheCurrentOne) {
  dflog::Capture capture;
  Localization localization(Small());
  EXPECT_EQ(localization.CurrentLanguage(), "en");
  EXPECT_FALSE(localization.SetLanguage("de"));
  // An empty code is refused like any unknown one and does not reset to the default.
  EXPECT_FALSE(localization.SetLanguage(""));
  EXPECT_EQ(localization.CurrentLanguage(), "en");
  EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "no language \"de\""));
}

TEST(Localization, NoLanguagesAtAllAnswersWithKeys) {
  // Covers the guards around languages.front() in both the constructor and Find.
  Localization localization(LocalizationData{});
  EXPECT_TRUE(localization.AvailableLanguages().empty());
  EXPECT_EQ(localization.CurrentLanguage(), "");
  EXPECT_EQ(localization.Text("Greeting"), "Greeting");
}

// Each case holds the contents of the two files and a part of the expected message. Only a part is
// compared, because the full message starts with a path that differs from run to run.
TEST(LoadLocalization, BadDataIsAClearError) {
  struct Case {
    const char* name;
    const char* languages;
    const char* english;
    const char* expected;
  };
  const Case cases[] = {
      {"not json", "{", "{}", "languages.json: not valid JSON"},
      {"no list", "{}", "{}", "expected an object with a \"languages\" array"},
      {"entry without name", R"({"languages":[{"languageCode":"en"}]})", "{}", "\"languageCode\" and \"nativeName\""},
      {"path in code", R"({"languages":[{"languageCode":"../en","nativeName":"x"}]})", "{}", "bad language code \"../en\""},
      {"listed twice", R"({"languages":[{"languageCode":"en","nativeName":"a"},{"languageCode":"en","nativeName":"b"}]})", "{}", "listed twice"},
      {"texts not an object", R"({"languages":[{"languageCode":"en","nativeName":"English"}]})", "[]", "en.json: expected an object"},
      {"text not a string", R"({"languages":[{"languageCode":"en","nativeName":"English"}]})", R"({"A":1})", "the text of \"A\" is not a string"},
      {"missing texts", R"({"languages":[{"languageCode":"en","nativeName":"English"},{"languageCode":"sw","nativeName":"Kiswahili"}]})", "{}", "cannot read"},
  };
  const auto dir = std::filesystem::temp_directory_path() / ("df_localisation_bad_" + std::to_string(getpid()));
  for (const auto& c : cases) {
    // The folder is emptied for each case so that no file from the one before can satisfy the
    // loader.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "languages.json") << c.languages;
    // Only en.json is written, so the last case, which also lists sw, fails on opening sw.json.
    std::ofstream(dir / "en.json") << c.english;
    std::string error;
    EXPECT_FALSE(LoadLocalization(dir.string(), &error)) << c.name;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace phone
