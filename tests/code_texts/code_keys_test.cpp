// The keys the game's code names itself (a loading line, a pop-up's title, a match's
// word) are in every shipped language: a key missing from one is shown to its readers
// as the key itself ("Page.MatchMakingMenu.GetReady"), and a key with a count glued to
// it is never found at all.

#include <gtest/gtest.h>

#include <algorithm>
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

namespace {

// The texts the code hands straight to what shows them: a label's text, a pop-up's
// title, content or button, a loading or status line, a failure's message. A literal
// there that is neither a key, an identifier (a loading tag, a setting's name) nor only
// marks and placeholders is English to every reader.
struct Shown {
  size_t at;
  std::string text;
};

// The source with its comments blanked; literals and line breaks stay where they were.
std::string WithoutComments(std::string s) {
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '"' || s[i] == '\'') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != s[i]) j += s[j] == '\\' ? 2 : 1;
      i = j + 1;
    } else if (s.compare(i, 2, "//") == 0) {
      for (; i < s.size() && s[i] != '\n'; ++i) s[i] = ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      const size_t end = std::min(s.find("*/", i + 2), s.size() - 2) + 2;
      for (; i < end; ++i)
        if (s[i] != '\n') s[i] = ' ';
    } else {
      ++i;
    }
  }
  return s;
}

// The literals standing at the top of an argument list (or of one assigned value, which
// ends at a comma too): one inside a call, an index or a lambda's body is handed to
// something else. A brace that opens an argument is an initializer, not a body.
std::vector<Shown> TopLiterals(const std::string& s, size_t i, bool oneValue) {
  std::vector<Shown> out;
  int depth = 0;
  std::vector<bool> initializers;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"' || c == '\'') {
      size_t j = i + 1;
      while (j < s.size() && s[j] != c) j += s[j] == '\\' ? 2 : 1;
      if (c == '"' && depth == 0) out.push_back({i, s.substr(i + 1, j - i - 1)});
      i = j;
    } else if (c == '(' || c == '[') {
      ++depth;
    } else if (c == '{') {
      const size_t p = s.find_last_not_of(" \t\n", i - 1);
      const bool initializer = depth == 0 && p != std::string::npos && std::string_view("(,{=").find(s[p]) != std::string_view::npos;
      initializers.push_back(initializer);
      if (!initializer) ++depth;
    } else if (c == '}') {
      if (initializers.empty()) break;
      if (!initializers.back()) --depth;
      initializers.pop_back();
    } else if (c == ')' || c == ']') {
      if (depth == 0) break;
      --depth;
    } else if (c == ';' || (oneValue && c == ',' && depth == 0 && initializers.empty())) {
      break;
    }
  }
  return out;
}

std::vector<Shown> ShownLiterals(const std::string& source) {
  static const std::regex showCall(
      "(^|[^A-Za-z0-9_])(SetText|Say|Inform|Toast|ShowMessage|ShowActualMessage|ShowInformation|ChangeLoadingMessage|"
      "CodeStatus|StopWatcher|OnRequestFailed|OnNoDataOrFailed|OnFailedGetCards|OnLoginVerificationFailed|onFailed|"
      "OnUploadFailed|OnFailedGetData|"
      "OnShowInfo|ShowLoading|UpdateLoadingText|SetLoadingText|ShowLine|SetAction)\\s*\\(");
  static const std::regex shownField(R"re(\.(title|content|okLable|cancelLable|text|message)\s*=[^=])re");
  static const std::regex marks(R"re(<[^>]*(>|$)|#[A-Za-z0-9]+|\{\d+\}|\\[nt])re");
  static const std::regex keyOrName(R"re(^([A-Za-z][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+|[a-z][A-Za-z0-9_]*)$)re");
  static const std::regex word(R"re([A-Za-z]{2,})re");
  const std::string s = WithoutComments(source);
  std::vector<Shown> found;
  for (std::sregex_iterator it(s.begin(), s.end(), showCall), end; it != end; ++it)
    for (Shown& l : TopLiterals(s, static_cast<size_t>(it->position(0) + it->length(0)), false)) found.push_back(std::move(l));
  for (std::sregex_iterator it(s.begin(), s.end(), shownField), end; it != end; ++it)
    for (Shown& l : TopLiterals(s, static_cast<size_t>(it->position(0) + it->length(0) - 1), true)) found.push_back(std::move(l));
  // A named constant that reads as English is kept to be shown somewhere.
  static const std::regex constant(R"re((constexpr|const)\s[^;=(){}]*(char\s*\*|string_view|string)\s+k[A-Z][A-Za-z0-9]*\s*=\s*)re");
  static const std::regex twoWords(R"re([A-Za-z]{2,}[,.:;!?']* +[A-Za-z]{2,})re");
  for (std::sregex_iterator it(s.begin(), s.end(), constant), end; it != end; ++it)
    for (Shown& l : TopLiterals(s, static_cast<size_t>(it->position(0) + it->length(0)), true))
      if (std::regex_search(std::regex_replace(l.text, marks, " "), twoWords)) found.push_back(std::move(l));
  std::sort(found.begin(), found.end(), [](const Shown& a, const Shown& b) { return a.at < b.at; });
  std::vector<Shown> out;
  for (Shown& l : found) {
    if (!out.empty() && out.back().at == l.at) continue;
    const size_t p = s.find_last_not_of(" \t\n", l.at - 1);
    if (p != std::string::npos && p > 0 && s[p] == '=' && (s[p - 1] == '=' || s[p - 1] == '!')) continue;  // compared with a value
    const std::string bare = std::regex_replace(l.text, marks, " ");
    if (std::regex_match(l.text, keyOrName) || !std::regex_search(bare, word)) continue;
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<std::string> ShownTexts(const std::string& source) {
  std::vector<std::string> out;
  for (const Shown& l : ShownLiterals(source)) out.push_back(l.text);
  return out;
}

TEST(ShownTexts, LiteralsHandedToWhatShowsThemAreFoundAndKeysTagsAndValuesAreNot) {
  struct Case {
    const char* source;
    std::vector<std::string> found;
  } cases[] = {
      {R"(label->SetText("Loading, Please Wait.."); label->SetText(Localize("Ui.Loading"));)", {"Loading, Please Wait.."}},
      {R"(ShowInformation({"Login Failed", Localize("Ui.Empty"), "Ok", {}});)", {"Login Failed", "Ok"}},
      {R"(info.title = "Purchase Tier"; info.okLable = Localize("Ui.Ok"); x.text = ok ? "Yes" : "No";)", {"Purchase Tier", "Yes", "No"}},
      {R"(Say(title, "Tournaments" + (zone == "Default" ? std::string() : " | " + zone));)", {"Tournaments"}},
      {"Inform(Localize(\"Ui.Info\"),\n       \"This game is no longer open\", [] {\n  Log(\"a line the log keeps\");\n});", {"This game is no longer open"}},
      {R"(ShowLoading("Widget.Loading.ConnectingToServer", "photon"); SetText("pID", v);)", {}},
      {R"(Say(title, a + " vs " + b);)", {" vs "}},
      {"static constexpr const char* kTitle = \"Match is over\";\nconstexpr std::string_view kTag = \"theme\", kKey = \"Ui.Play\";", {"Match is over"}},
      {R"(SetText(Replaced(format, "#Legs", legs)); SetText(SpriteTag("cash") + fee);)", {}},
      {R"(OnShowInfo(title, m == "data not found" ? Localize("Wallet.OtpWrong") : m);)", {}},
      {R"(SetText("<color=red>" + name + "</color>"); SetText("{0} #1 - " + n);)", {}},
      {"// SetText(\"Not shown\");\n/* Inform(\"Nor this\"); */ Toast(\"Shown\\n\");", {"Shown\\n"}},
      {R"(Resend("Ok"); OnFailedGetCards("No connection to the server"); onFailed("The server did not answer");)",
       {"No connection to the server", "The server did not answer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(ShownTexts(c.source), c.found);
  }
}

// What the client's code shows of its own is a key's text. The few literals below are
// shown as they are on purpose.
TEST(ShownTexts, TheClientShowsNoLiteralTextButTheReviewedOnes) {
  struct Allowed {
    const char* file;
    const char* text;
    const char* why;
  };
  const Allowed kAllowed[] = {
      {"client/tournament/tournament_screens.cpp", "WhatsApp", "a brand's name"},
      {"client/assets/asset_holder_manager.cpp", "theme assets", "the loading overlay's tag"},
      {"client/api/api_handler.cpp", "already logged in", "what the server's answer says"},
      {"client/menu_pages/registration_page.h", "User name is taken", "what the server's answer says"},
      {"client/friends/challenge_rules.h", "The offer does not match its table", "the refusal sent to the challenger; each phone shows it keyed"},
      {"client/chat/vkr_main_chat.h", "Build version is not the same", "the refusal sent to the challenger; each phone shows it keyed"},
  };
  const fs::path root = ContentDir().parent_path();
  std::vector<std::string> faults;
  std::set<std::pair<std::string, std::string>> seen;
  for (const char* part : {"client", "app/game", "app/discfootball"})
    for (const auto& entry : fs::recursive_directory_iterator(root / part)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
      if (path.filename().string().ends_with("_test.cpp")) continue;
      std::ifstream in(path);
      std::stringstream buffer;
      buffer << in.rdbuf();
      const std::string source = buffer.str();
      const std::string where = fs::relative(path, root).generic_string();
      for (const Shown& l : ShownLiterals(source)) {
        const bool allowed = std::any_of(std::begin(kAllowed), std::end(kAllowed),
                                         [&](const Allowed& a) { return where == a.file && l.text == a.text; });
        if (allowed) {
          seen.insert({where, l.text});
          continue;
        }
        const long line = 1 + std::count(source.begin(), source.begin() + static_cast<long>(l.at), '\n');
        faults.push_back(where + ":" + std::to_string(line) + ": \"" + l.text + "\"");
      }
    }
  for (const Allowed& a : kAllowed)
    if (!seen.contains({a.file, a.text})) faults.push_back(std::string(a.file) + ": \"" + a.text + "\" is allowed but no longer shown");
  EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
