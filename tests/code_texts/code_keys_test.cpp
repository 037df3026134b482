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
