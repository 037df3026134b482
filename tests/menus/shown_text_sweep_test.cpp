// Every page of every menu scene, shown to a signed-in player against the real game
// backend: what the player reads is never a localisation key, a debug line, an
// unformatted placeholder or markup the text cannot draw; and a player reading
// Kiswahili never meets a text the code wrote in English.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"
#include "platform/phone/localization.h"
#include "tests/menus/real_backend.h"

namespace {

class ShownTextSweep : public RealBackendMenuTest {
 public:
  // The shown lines ("Name: text") that a player should never read.
  static std::vector<std::string> RawLinesOf(const std::string& screen) {
    static const std::regex raw(
        R"((\[DEBUG\])|(<sprite)|(\{[0-9]\})|((^|[ :"])(Widget|Page|Toast|Popup|Menu|Match|Notification|Message)\.[A-Z][A-Za-z]+\.[A-Za-z])|((^|[ :"])Ui\.[A-Z0-9][A-Za-z0-9]*($|[ "])))");
    std::vector<std::string> out;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);)
      if (std::regex_search(line, raw)) out.push_back(line);
    return out;
  }

 protected:
  static std::vector<std::string> RawLines(const std::string& screen) { return RawLinesOf(screen); }

  // Shows every page of every menu scene in turn, its requests answered and its texts
  // filled in, and runs `check` on each.
  void EachPage(const std::function<void()>& check) {
    for (const char* scene : {"Splash", "MainMenu", "Tournament"}) {
      Open(scene, 10);
      for (int id = 0; id <= static_cast<int>(Page_ID::TournamentHub); ++id) {
        // A page may lead on to another scene (the log-in page of a signed-in player does).
        UI_Manager* ui = UI_Manager::Instance();
        if (!ui || loop.runtime.ActiveScene().Name() != scene) Open(scene, 10);
        ui = UI_Manager::Instance();
        ASSERT_NE(ui, nullptr);
        const auto page = static_cast<Page_ID>(id);
        if (!ui->GetPage(page)) continue;
        SCOPED_TRACE(std::string(scene) + " page " + NameOf(page));
        ui->GoToPage(page, {});
        driver.Frames(5);
        RunUntil([&] { return !Loading(); });
        driver.Frames(5);
        check();
      }
    }
  }
  // Shows every widget of the main menu in turn and runs `check` on each.
  void EachWidget(const std::function<void()>& check) {
    Open("MainMenu", 10);
    UI_Manager* ui = UI_Manager::Instance();
    ASSERT_NE(ui, nullptr);
    for (int id = 0; id <= static_cast<int>(Widget_ID::ComentatorWidget); ++id) {
      const auto widget = static_cast<Widget_ID>(id);
      if (!ui->GetWidget(widget)) continue;
      SCOPED_TRACE(NameOf(widget));
      ui->AddWidget(widget);
      driver.Frames(10);
      check();
      ui->RemoveWidget(widget, {});
      driver.Frames(2);
    }
  }
};

// The English texts a player of another language must not meet: each key's English text
// where that language has a text of its own (its placeholders match any words).
class EnglishTexts {
 public:
  EnglishTexts(const phone::LocalizationData& data, const std::string& language) {
    const auto en = data.texts.find("en");
    const auto other = data.texts.find(language);
    if (en == data.texts.end() || other == data.texts.end()) return;
    static const std::regex letters("[A-Za-z]{2}");
    for (const auto& [key, english] : en->second) {
      const auto translated = other->second.find(key);
      if (translated == other->second.end() || translated->second == english) continue;
      if (!std::regex_search(english, letters)) continue;
      patterns_.push_back({key, std::regex(Pattern::Of(english))});
    }
  }
  // The shown lines ("Name: text") whose text is one of them, with the key it is the English of.
  std::vector<std::string> In(const std::string& screen) const {
    std::vector<std::string> out;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
      const auto colon = line.find(": ");
      const std::string text = colon == std::string::npos ? line : line.substr(colon + 2);
      for (const Pattern& p : patterns_)
        if (std::regex_match(text, p.text)) out.push_back(line + "  (the English of " + p.key + ")");
    }
    return out;
  }

 private:
  struct Pattern {
    std::string key;
    std::regex text;
    // The text as a pattern: itself, with each "{n}" standing for any words.
    static std::string Of(const std::string& text) {
      std::string out;
      for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        if (close != std::string::npos && close > i + 1 &&
            text.find_first_not_of("0123456789", i + 1) == close) {
          out += "(.+)";
          i = close;
          continue;
        }
        if (std::string_view(R"(.^$|()[]{}*+?\)").find(text[i]) != std::string_view::npos) out += '\\';
        out += text[i];
      }
      return out;
    }
  };
  std::vector<Pattern> patterns_;
};

phone::LocalizationData ShippedTexts() {
  const char* dir = std::getenv("DF_CONTENT_DIR");
  std::string error;
  auto data = phone::LoadLocalization(std::string(dir ? dir : "content") + "/localisation", &error);
  EXPECT_TRUE(data) << error;
  return data ? *data : phone::LocalizationData{};
}

// The client's texts in one language for the length of a scope.
class InLanguage {
 public:
  explicit InLanguage(const std::string& code) : before_(localized_text::Package().CurrentLanguage()) {
    EXPECT_TRUE(localized_text::Package().SetLanguage(code));
  }
  ~InLanguage() { localized_text::Package().SetLanguage(before_); }
  InLanguage(const InLanguage&) = delete;
  InLanguage& operator=(const InLanguage&) = delete;

 private:
  std::string before_;
};

TEST_F(ShownTextSweep, NoPageShowsAKeyADebugLineOrAPlaceholder) {
  SignIn();
  EachPage([&] { EXPECT_EQ(RawLines(driver.Screen()), std::vector<std::string>{}) << driver.Screen(); });
}

TEST_F(ShownTextSweep, NoWidgetOfTheMainMenuShowsAKeyADebugLineOrAPlaceholder) {
  SignIn();
  EachWidget([&] { EXPECT_EQ(RawLines(driver.Screen()), std::vector<std::string>{}) << driver.Screen(); });
}

TEST_F(ShownTextSweep, NoPageOrWidgetShowsKiswahiliReadersAnEnglishText) {
  const EnglishTexts english(ShippedTexts(), "sw");
  SignIn();
  InLanguage kiswahili("sw");
  const auto check = [&] { EXPECT_EQ(english.In(driver.Screen()), std::vector<std::string>{}) << driver.Screen(); };
  EachPage(check);
  EachWidget(check);
}

TEST(ShownTextLines, EnglishTextsOfTranslatedKeysAreCaughtInAnotherLanguage) {
  phone::LocalizationData data;
  data.languages = {{"en", "English"}, {"sw", "Kiswahili"}};
  data.texts["en"] = {{"Ui.Play", "Play"},          {"Ui.Turn", "{0}'s turn"}, {"Ui.Ok", "OK"},
                      {"Ui.Same", "Instagram"},     {"Ui.Score", "0-0"},       {"Ui.Rate", "Rate (x1.5)"}};
  data.texts["sw"] = {{"Ui.Play", "Cheza"}, {"Ui.Turn", "Zamu ya {0}"}, {"Ui.Ok", "Sawa"},
                      {"Ui.Same", "Instagram"}, {"Ui.Score", "0:0"}, {"Ui.Rate", "Kiwango (x1.5)"}};
  const EnglishTexts english(data, "sw");
  struct Case {
    const char* line;
    bool english;
  } cases[] = {{"PlayButton: Play", true},       {"PlayButton: Cheza", false},  {"Turn: amani's turn", true},
               {"Turn: Zamu ya amani", false},   {"Ok: OK", true},              {"Link: Instagram", false},
               {"Score: 0-0", false},            {"Name: Player", false},       {"Rate: Rate (x1.5)", true},
               {"Rate: Rate (x1x5)", false},     {"Title: Play now", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(!english.In(c.line).empty(), c.english);
  }
}

TEST(ShownTextLines, KeysDebugLinesPlaceholdersAndSpriteTagsAreCaughtPlainTextIsNot) {
  struct Case {
    const char* line;
    bool raw;
  } cases[] = {{"LoadingText: Widget.Loading.FetchingLeaderboardDataFromServer", true},
               {"Title: Page.PlayerProfile.MatchesWon", true},
               {"Play: Ui.PlayVsBot", true},
               {"Site: www.Ui.Example.com", false},
               {"Score: [DEBUG] score 1-0", true},
               {"Score: 0 <sprite name=\"\">", true},
               {"Count: {0} players online", true},
               {"Name: Mr. Smith", false},
               {"Fee: KES 10.50", false},
               {"P1Name: Player 1", false},
               {"Row: <color=#FBF719>ann</color>", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(!ShownTextSweep::RawLinesOf(c.line).empty(), c.raw);
  }
}

}  // namespace
