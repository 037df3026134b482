// What a screen shows in words comes from the localisation tables: a layout names a
// key, never a text of its own, and every key it names is in every shipped language,
// so a player reading one language never meets another.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/phone/localization.h"

namespace phone {
namespace {

using Json = nlohmann::json;

std::filesystem::path ContentDir() {
  const char* dir = std::getenv("DF_CONTENT_DIR");
  return dir ? dir : "content";
}

// Words, not digits or signs ("0-0", "#", "▼" are the same in every language).
bool HasWords(const Json& text) {
  static const std::regex letter("[A-Za-z]");
  // The type test comes first, because get<std::string> throws on a value that is not a string.
  return text.is_string() && std::regex_search(text.get<std::string>(), letter);
}

// Walks a layout tree depth first and collects a line for each fault instead of stopping at the
// first. Several layouts can share one collector, since the `at` prefix tells them apart.
class TextFaults {
 public:
  explicit TextFaults(const LocalizationData& data) : data_(data) {}

  void Node(const Json& node, const std::string& at) {
    if (!node.is_object()) return;
    // A node without a name goes by its template, then by "?", which gives paths such as
    // "menu.json/Menu/Back".
    const std::string here = at + "/" + node.value("name", node.value("template", std::string("?")));
    // An absent label arrives as null and has no words, so node["label"] is reached only when the
    // member exists; the const operator[] must not be used on a missing key.
    if (HasWords(node.value("label", Json()))) Literal(here, node["label"]);
    if (node.contains("key")) Key(here, node["key"]);
    if (auto it = node.find("texts"); it != node.end() && it->is_object())
      for (const auto& [name, text] : it->items())
        if (HasWords(text)) Literal(here + "/" + name, text);
    if (auto it = node.find("keys"); it != node.end() && it->is_object())
      for (const auto& [name, key] : it->items()) Key(here + "/" + name, key);
    if (auto it = node.find("components"); it != node.end() && it->is_array())
      for (const Json& c : *it) {
        // Only Text components are judged: an Image whose "text" is "x" passes.
        if (!c.is_object() || c.value("type", "") != "Text") continue;
        if (HasWords(c.value("text", Json()))) Literal(here, c["text"]);
        if (c.contains("key")) Key(here, c["key"]);
      }
    // Children come last and extend this node's path, so a parent's own faults are listed before
    // those below it.
    if (auto it = node.find("children"); it != node.end() && it->is_array())
      for (const Json& child : *it) Node(child, here);
  }

  const std::vector<std::string>& Found() const { return found_; }

 private:
  void Literal(const std::string& at, const Json& text) {
    found_.push_back(at + ": text \"" + text.get<std::string>() + "\" is not a key");
  }
  // A key missing from several languages gives one line for each, in the order of data_.languages.
  void Key(const std::string& at, const Json& key) {
    if (!key.is_string()) {
      found_.push_back(at + ": a key that is not text");
      return;
    }
    for (const Language& language : data_.languages) {
      // A listed language without any table counts as lacking the key.
      auto table = data_.texts.find(language.languageCode);
      if (table == data_.texts.end() || !table->second.contains(key.get<std::string>()))
        found_.push_back(at + ": " + language.languageCode + " lacks " + key.get<std::string>());
    }
  }

  // Held by reference, so the data must outlive this object.
  const LocalizationData& data_;
  std::vector<std::string> found_;
};

TEST(LayoutTexts, LiteralWordsAndKeysMissingFromALanguageAreFound) {
  LocalizationData data;
  data.languages = {{"en", "English"}, {"sw", "Kiswahili"}};
  data.texts["en"] = {{"Ui.Play", "Play"}, {"Ui.Back", "Back"}};
  data.texts["sw"] = {{"Ui.Play", "Cheza"}};
  const Json layout = Json::parse(R"({"name": "Menu", "children": [
    {"name": "Play", "key": "Ui.Play"},
    {"name": "Back", "key": "Ui.Back"},
    {"name": "Quit", "label": "Quit"},
    {"name": "Score", "label": "0-0"},
    {"name": "Field", "texts": {"Placeholder": "User name", "Mark": "#"}, "keys": {"Hint": "Ui.Play"}},
    {"name": "Title", "components": [{"type": "Text", "text": "Welcome"}, {"type": "Image", "text": "x"}]},
    {"name": "Caption", "components": [{"type": "Text", "key": "Ui.Missing"}]}
  ]})");
  TextFaults faults(data);
  faults.Node(layout, "menu.json");
  // The order is compared too, with en before sw for Ui.Missing. "0-0" and "#" add nothing because
  // they have no letters, and neither does Hint, because Ui.Play is in both tables.
  EXPECT_EQ(faults.Found(), (std::vector<std::string>{
                                "menu.json/Menu/Back: sw lacks Ui.Back",
                                "menu.json/Menu/Quit: text \"Quit\" is not a key",
                                "menu.json/Menu/Field/Placeholder: text \"User name\" is not a key",
                                "menu.json/Menu/Title: text \"Welcome\" is not a key",
                                "menu.json/Menu/Caption: en lacks Ui.Missing",
                                "menu.json/Menu/Caption: sw lacks Ui.Missing",
                            }));
}

TEST(LayoutTexts, EveryShippedLayoutShowsKeysThatEveryShippedLanguageHas) {
  std::string error;
  const auto data = LoadLocalization((ContentDir() / "localisation").string(), &error);
  ASSERT_TRUE(data) << error;
  TextFaults faults(*data);
  int layouts = 0;
  // directory_iterator does not descend, so the templates folder is named on its own; met as an
  // entry of "ui", it is dropped by the extension test.
  for (const auto& folder : {ContentDir() / "ui", ContentDir() / "ui" / "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      // With exceptions off, bad JSON comes back as a discarded value, so the assertion can name
      // the file.
      const Json layout = Json::parse(in, nullptr, false);
      ASSERT_FALSE(layout.is_discarded()) << entry.path();
      faults.Node(layout, entry.path().filename().string());
      ++layouts;
    }
  }
  // Without this, a run that met no layouts would pass with an empty fault list; at least 11 are
  // needed.
  EXPECT_GT(layouts, 10);
  EXPECT_EQ(faults.Found(), std::vector<std::string>{});
}

}  // namespace
}  // namespace phone
