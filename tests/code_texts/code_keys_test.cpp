// The keys the game's code names itself (a loading line, a pop-up's title, a match's
// word) are in every shipped language: a key missing from one is shown to its readers
// as the key itself ("Page.MatchMakingMenu.GetReady"), and a key with a count glued to
// it is never found at all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/phone/localization.h"

namespace {

namespace fs = std::filesystem;

fs::path ContentDir() {
  const char* dir = std::getenv("DF_CONTENT_DIR");
  return dir ? dir : "content";
}

// The first parts of the shipped keys ("Ui", "Widget", "Page"...).
std::set<std::string> KeyFamilies(const phone::LocalizationData& data) {
  std::set<std::string> out;
  for (const auto& [code, table] : data.texts)
    for (const auto& [key, text] : table)
      if (const auto dot = key.find('.'); dot != std::string::npos && dot > 0) out.insert(key.substr(0, dot));
  return out;
}

struct Named {
  std::string key;
  bool glued = false;  // a text follows the key inside the same literal
};

// The string literals of a source that name a key of one of the families: a whole
// literal shaped as a key, or one that starts with a key and a space.
std::vector<Named> NamedKeys(const std::string& source, const std::set<std::string>& families) {
  static const std::regex literal(R"re("([A-Za-z][A-Za-z0-9_]*)((\.[A-Za-z0-9_]+)+)( [^"]*)?")re");
  std::vector<Named> out;
  for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
    const std::smatch& m = *it;
    if (!families.contains(m[1].str())) continue;
    out.push_back({m[1].str() + m[2].str(), m[4].matched});
  }
  return out;
}

TEST(CodeKeys, KeyLiteralsAreFoundAndPrefixesAndOtherTextsAreNot) {
  const std::set<std::string> families = {"Ui", "Page"};
  struct Case {
    const char* source;
    std::vector<std::string> keys;
    bool glued;
  } cases[] = {
      {R"(t->SetText(Localize("Ui.Play"));)", {"Ui.Play"}, false},
      {R"(ShowLoading("Page.MatchMakingMenu.GetReady", "");)", {"Page.MatchMakingMenu.GetReady"}, false},
      {R"(SetLoadingText("Page.MatchMakingMenu.WaitingPlayer " + count);)", {"Page.MatchMakingMenu.WaitingPlayer"}, true},
      {R"(Find("Ui." + name);)", {}, false},
      {R"(Open("www.example.com"); Load("Ui"); Say("Ui rules. Page on");)", {}, false},
      {R"(Log("Match.Start"); Read("ui.play");)", {}, false},
      {R"(A("Ui.One"), B("Page.Two.Three"))", {"Ui.One", "Page.Two.Three"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<std::string> keys;
    bool glued = false;
    for (const Named& n : NamedKeys(c.source, families)) {
      keys.push_back(n.key);
      glued = glued || n.glued;
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(glued, c.glued);
  }
}

TEST(CodeKeys, EveryKeyTheCodeNamesIsInEveryShippedLanguage) {
  std::string error;
  const auto data = phone::LoadLocalization((ContentDir() / "localisation").string(), &error);
  ASSERT_TRUE(data) << error;
  const std::set<std::string> families = KeyFamilies(*data);
  ASSERT_FALSE(families.empty());
  const fs::path root = ContentDir().parent_path();
  std::vector<std::string> faults;
  int files = 0;
  for (const char* part : {"client", "app"})
    for (const auto& entry : fs::recursive_directory_iterator(root / part)) {
      const fs::path& path = entry.path();
      const std::string name = path.filename().string();
      if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
      if (name.ends_with("_test.cpp")) continue;  // tests name keys to check what is missing
      std::ifstream in(path);
      std::stringstream source;
      source << in.rdbuf();
      ++files;
      const std::string where = fs::relative(path, root).string();
      for (const Named& n : NamedKeys(source.str(), families)) {
        if (n.glued) faults.push_back(where + ": a text glued to the key " + n.key);
        for (const phone::Language& language : data->languages) {
          const auto table = data->texts.find(language.languageCode);
          if (table == data->texts.end() || !table->second.contains(n.key))
            faults.push_back(where + ": " + language.languageCode + " lacks " + n.key);
        }
      }
    }
  EXPECT_GT(files, 100) << "the sources were not found under " << root;
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace

namespace {

// A literal that reads as English to a player: two words, or one word handed straight to
// a shown text (a label, a pop-up's title, button or content). Log lines, comparisons
// with what a server or a setting says, rich-text tags and keys are not.
std::vector<std::string> EnglishLiterals(const std::string& source) {
  static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  static const std::regex twoWords(R"re([A-Za-z]{2,}[,.:;!?']* +[A-Za-z]{2,})re");
  static const std::regex oneWord(R"re(^[A-Za-z][a-z]+[.!?]*$)re");
  static const std::regex tag(R"re(<[^>]*(>|$))re");
  static const std::regex shownSink(R"re((SetText|Inform|Say|OnShowInfo|Cancel|SetAction)\(\s*$|\.(title|content|okLable|text) = $)re");
  static const std::regex keyShape(R"re(^[A-Za-z][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+$)re");
  std::vector<std::string> out;
  std::istringstream lines(source);
  bool inLog = false;  // a log call's statement goes on over the next lines
  for (std::string line; std::getline(lines, line);) {
    const std::string trimmed = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    const bool logLine = inLog || line.find("dflog::") != std::string::npos;
    inLog = logLine && line.find_last_not_of(' ') != std::string::npos && line[line.find_last_not_of(' ')] != ';';
    if (trimmed.starts_with("//") || trimmed.starts_with("#include") || logLine) continue;
    for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
      const std::smatch& m = *it;
      const std::string text = std::regex_replace(m[1].str(), tag, " ");
      if (std::regex_match(text, keyShape)) continue;
      const std::string before = line.substr(0, static_cast<size_t>(m.position(0)));
      const size_t cut = before.find_last_not_of(' ');
      const std::string lead = cut == std::string::npos ? before : before.substr(0, cut + 1);
      if (lead.ends_with("==") || lead.ends_with("!=") || lead.ends_with("find(")) continue;  // a value the server or a setting sends
      const bool shown = std::regex_search(before, shownSink);
      if (std::regex_search(text, twoWords) || (shown && std::regex_match(text, oneWord))) out.push_back(m[1].str());
    }
  }
  return out;
}

TEST(CodeTexts, EnglishLiteralsAreFoundAndKeysLogsAndServerValuesAreNot) {
  struct Case {
    const char* source;
    std::vector<std::string> found;
  } cases[] = {
      {R"(t->SetText("Challenge sent: " + left);)", {"Challenge sent: "}},
      {R"(info.title = "Warning";)", {"Warning"}},
      {R"(Inform("Success", m);)", {"Success"}},
      {R"(Inform(Localize("Wallet.Success"), m);)", {}},
      {R"(x = "<color=green>Withdraw is successful</color>";)", {"<color=green>Withdraw is successful</color>"}},
      {R"(x = "<color=red>" + m + "</color>";)", {}},
      {R"(dflog::Info("Purchase is completed, accept the challenge");)", {}},
      {"dflog::Warning(\"share: \" + n +\n    \", who is no player, refused\");\nSay(\"Shown again\");", {"Shown again"}},
      {R"(// says "not now" to the challenger)", {}},
      {R"(if (m == "data not found") return;)", {}},
      {R"(Send({{"mobileNumber", phone}, {"amount", amount}});)", {}},
      {R"(rules.push_back("A short pull gives the disc back");)", {"A short pull gives the disc back"}},
      {R"(Show("All"); v("status", status);)", {}},
      {R"(line = "<sprite name=\"" + coin + "\">";)", {}},
      {R"(if (m.find("Players found") != npos) {})", {}},
      {R"(SetText(FormatText(Localize("Ui.SecondsShort"), {n}));)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(EnglishLiterals(c.source), c.found);
  }
}

// The sources whose every shown text comes from the key table: a literal English text
// written into one of them again is shown to a Kiswahili reader in English.
TEST(CodeTexts, TheKeyedSourcesWriteNoEnglishOfTheirOwn) {
  const fs::path root = ContentDir().parent_path();
  const char* const kKeyed[] = {
      "client/wallet/wallet_manager.cpp",       "client/wallet/stripe_payment_manager.cpp",
      "client/wallet/wallet_widget.cpp",        "client/wallet/transaction_view.cpp",
      "client/tournament/match_ticket.cpp",     "client/friends/challenge_popup.cpp",
      "client/friends/challenge_sender.cpp",    "client/friends/search_player_page.cpp",
      "client/friends/online_players_page.cpp", "client/services/vkr_prize_pool_updater.cpp",
      "client/match_play/game_page.cpp",          "client/friends/friends_page.cpp",
      "client/match_play/match_texts.cpp",      "client/league/league_lobby.cpp",
      "client/league/league_menu_page.cpp",     "client/league/league_rules.cpp",
      "client/league/league_reminders.cpp",     "client/league/league_reminders.h",
      "client/league/league_announcement.cpp",  "client/league/league_announcement.h",
      "client/calls/main_chat_app.cpp",
  };
  std::vector<std::string> faults;
  for (const char* name : kKeyed) {
    std::ifstream in(root / name);
    if (!in) {
      faults.push_back(std::string(name) + ": not found");
      continue;
    }
    std::stringstream source;
    source << in.rdbuf();
    for (const std::string& text : EnglishLiterals(source.str())) faults.push_back(std::string(name) + ": \"" + text + "\"");
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
