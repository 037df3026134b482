/*
 * Loads the language list first and then one table per listed language, giving up with a message
 * at the first fault. Localization takes over the loaded data and answers lookups in two steps,
 * active language and then first language. Text adds the last resort, the key itself, and
 * remembers which keys it has reported.
 */
#include "platform/phone/localization.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/phone/log_text.h"

namespace phone {
namespace {

// The error pointer may be null, in which case only the empty result tells of the failure.
std::optional<nlohmann::json> ReadJson(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  // Parsing without exceptions marks bad input as discarded, which becomes an ordinary error
  // below.
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  if (json.is_discarded()) {
    if (error) *error = path + ": not valid JSON";
    return std::nullopt;
  }
  return json;
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// On failure `data` may already hold the entries before the bad one; LoadLocalization then drops
// it whole.
bool ReadLanguages(const nlohmann::json& json, const std::string& path, LocalizationData& data, std::string* error) {
  if (!json.is_object() || !json.contains("languages") || !json["languages"].is_array())
    return Fail(error, path + ": expected an object with a \"languages\" array");
  for (const auto& entry : json["languages"]) {
    if (!entry.is_object() || !entry.contains("languageCode") || !entry["languageCode"].is_string() ||
        !entry.contains("nativeName") || !entry["nativeName"].is_string())
      return Fail(error, path + ": each language needs text members \"languageCode\" and \"nativeName\"");
    Language language{entry["languageCode"].get<std::string>(), entry["nativeName"].get<std::string>()};
    // The code becomes part of a file name, so separators and dots are refused: "../en" would lead
    // out of the folder.
    if (language.languageCode.empty() || language.languageCode.find_first_of("/\\.") != std::string::npos)
      return Fail(error, path + ": bad language code \"" + language.languageCode + "\"");
    for (const auto& known : data.languages)
      if (known.languageCode == language.languageCode)
        return Fail(error, path + ": language \"" + language.languageCode + "\" listed twice");
    data.languages.push_back(std::move(language));
  }
  return true;
}

}  // namespace

std::optional<LocalizationData> LoadLocalization(const std::string& dir, std::string* error) {
  LocalizationData data;
  const std::string listPath = dir + "/languages.json";
  const auto list = ReadJson(listPath, error);
  // `list` is tested first, as ReadLanguages needs a parsed document and ReadJson has already set
  // the error.
  if (!list || !ReadLanguages(*list, listPath, data, error)) return std::nullopt;
  for (const auto& language : data.languages) {
    const std::string path = dir + "/" + language.languageCode + ".json";
    const auto texts = ReadJson(path, error);
    if (!texts) return std::nullopt;
    if (!texts->is_object()) {
      Fail(error, path + ": expected an object of texts by key");
      return std::nullopt;
    }
    // operator[] creates the table even when the file is an empty object, so after a successful
    // load each listed language has one.
    auto& table = data.texts[language.languageCode];
    for (const auto& [key, value] : texts->items()) {
      if (!value.is_string()) {
        Fail(error, path + ": the text of \"" + key + "\" is not a string");
        return std::nullopt;
      }
      table.emplace(key, value.get<std::string>());
    }
  }
  return data;
}

Localization::Localization(LocalizationData data) : data_(std::move(data)) {
  // front() needs a non-empty list; without languages current_ stays "".
  if (!data_.languages.empty()) current_ = data_.languages.front().languageCode;
}

bool Localization::SetLanguage(std::string_view code) {
  for (const auto& language : data_.languages) {
    if (language.languageCode != code) continue;
    current_ = language.languageCode;
    return true;
  }
  // The code is cleaned by ForLog because it may be any text, while current_ comes from the list
  // or is empty.
  dflog::Warning("no language \"" + ForLog(code) + "\" in the localisation data; staying with \"" + current_ + "\"");
  return false;
}

std::optional<std::string> Localization::FindIn(std::string_view code, std::string_view key) const {
  const auto table = data_.texts.find(code);
  if (table == data_.texts.end()) return std::nullopt;
  const auto text = table->second.find(key);
  if (text == table->second.end()) return std::nullopt;
  return text->second;
}

std::optional<std::string> Localization::Find(std::string_view key) const {
  if (auto text = FindIn(current_, key)) return text;
  // Guards front() below. When the default language is already active, the second lookup repeats
  // the first and finds nothing either.
  if (data_.languages.empty()) return std::nullopt;
  return FindIn(data_.languages.front().languageCode, key);
}

std::string Localization::Text(std::string_view key) const {
  if (auto text = Find(key)) return *text;
  // emplace reports true only on first insertion, so a screen that asks in every frame logs once.
  // The set is mutable because this lookup is const.
  if (reportedMissing_.emplace(key).second) dflog::Warning("no localised text for key \"" + std::string(key) + "\"");
  return std::string(key);
}

}  // namespace phone
