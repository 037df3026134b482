#pragma once
// The localisation package: the list of available languages (in the data's own
// order, the first being the default), the active language, and texts by key.
// Data: <dir>/languages.json lists {"languageCode", "nativeName"} entries under
// "languages"; <dir>/<code>.json maps keys to texts for each listed language.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace phone {

struct Language {
  std::string languageCode;
  std::string nativeName;
  bool operator==(const Language&) const = default;
};

struct LocalizationData {
  std::vector<Language> languages;
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts;  // by code, then key
};

// Reads a data folder; a clear error (file and cause) when a file is missing or malformed.
std::optional<LocalizationData> LoadLocalization(const std::string& dir, std::string* error);

class Localization {
 public:
  // The first language becomes active. Data without languages gives an empty list
  // and every lookup answers with its key.
  explicit Localization(LocalizationData data);

  const std::vector<Language>& AvailableLanguages() const { return data_.languages; }
  const std::string& CurrentLanguage() const { return current_; }
  // False (with a logged line) for a code that is not in the list; the language stays.
  bool SetLanguage(std::string_view code);

  // The text in the active language, else in the default language, else nothing.
  std::optional<std::string> Find(std::string_view key) const;
  // As Find, but a missing key answers with the key itself (logged once per key),
  // so a screen shows something a developer can trace.
  std::string Text(std::string_view key) const;

 private:
  std::optional<std::string> FindIn(std::string_view code, std::string_view key) const;

  LocalizationData data_;
  std::string current_;
  mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace phone
