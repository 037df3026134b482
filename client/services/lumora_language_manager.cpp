/*
 * Reads one JSON file of texts per language and answers lookups from the map built from it.
 * Instance() chooses English on first use, and SetLanguage replaces the whole map and then tells
 * the listeners. A failed switch raises no event.
 */
#include "client/services/lumora_language_manager.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace {

std::filesystem::path LocalizationDir() {
  const char* dir = std::getenv("DF_CONTENT_DIR");
  return std::filesystem::path(dir && *dir ? dir : "content") / "localization";
}

}  // namespace

namespace menu_texts {

LumoraLanguageManager* LumoraLanguageManager::Instance() {
  static LumoraLanguageManager manager;
  if (manager.language_.empty()) manager.SetLanguage("en");
  return &manager;
}

std::string LumoraLanguageManager::GetTextValue(std::string_view key) const {
  // The map's transparent comparator (std::less<>) lets a string_view be looked up without
  // building a string first.
  auto it = texts_.find(key);
  return it != texts_.end() ? it->second : std::string(key);
}

bool LumoraLanguageManager::SetLanguage(std::string_view language) {
  // Assigned before the file is read, so Instance() finds a language set even when loading fails,
  // or when a listener calls it during the event, and does not load English again.
  language_ = std::string(language);
  std::filesystem::path file = LocalizationDir() / (language_ + ".json");
  std::ifstream in(file);
  if (!in) {
    dflog::Error("no texts for the language \"" + language_ + "\" at " + file.string());
    return false;
  }
  try {
    auto json = nlohmann::json::parse(in);
    std::map<std::string, std::string, std::less<>> texts;
    // Entries that are not text, such as numbers or nested objects, are skipped, and their keys
    // then read as themselves.
    for (const auto& [key, value] : json.items())
      if (value.is_string()) texts[key] = value.get<std::string>();
    // Replaced only after the whole file was read, so a file that fails to parse leaves the
    // earlier texts in use.
    texts_ = std::move(texts);
  } catch (const nlohmann::json::exception& e) {
    dflog::Error("the texts of \"" + language_ + "\" are not valid JSON: " + e.what());
    return false;
  }
  OnLanguageChanged.Invoke();
  return true;
}

}  // namespace menu_texts
