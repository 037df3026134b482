/*
 * Reads settings from files of "key = value" lines and answers look-ups by key. LoadFiles runs
 * Read over the paths in order, and Read passes each good line to Set. Get asks the environment
 * first and the stored values second, and GetOr, GetInt and GetBool build on it. Values whose key
 * IsSecretKey recognises are registered with the log for redaction, in Set or when Get takes them
 * from the environment.
 */
#include "platform/phone/config.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/log/log.h"

namespace phone {
namespace {

// The result is a view into the caller's text and lives no longer than it. isspace needs the
// unsigned cast, as a negative char is undefined there.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The length is compared first, or the subtraction would wrap for a text shorter than the
  // suffix.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Environment values do not pass through Set, so this registers them as they are read.
std::optional<std::string> Remember(std::optional<std::string> value, std::string_view key) {
  if (value && Config::IsSecretKey(key)) dflog::AddSecret(*value);
  return value;
}

}  // namespace

std::optional<Config> Config::LoadFile(const std::string& path, std::string* error) {
  return LoadFiles({path}, error);
}

std::optional<Config> Config::LoadFiles(const std::vector<std::string>& paths, std::string* error) {
  Config config;
  // A later file overrides an earlier one key by key, because Set overwrites.
  for (const std::string& path : paths)
    if (!config.Read(path, error)) return std::nullopt;
  return config;
}

bool Config::Read(const std::string& path, std::string*) {
  Config& config = *this;
  std::ifstream in(path);
  // A file that cannot be opened counts as one without settings.
  if (!in) return true;
  std::string line;
  // Blank and comment lines are counted too, so a warning gives the line's true place in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '#') continue;
    // Split at the first '=', so "a = b=c" stores "b=c". A '#' starts a comment only at the front
    // of a line; later it is part of the value.
    const size_t eq = text.find('=');
    const std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(text.substr(0, eq));
    if (key.empty()) {
      // One bad line costs that line, not the rest of the phone's settings.
      dflog::Warning(path + ":" + std::to_string(number) + ": expected key = value; the line is ignored");
      continue;
    }
    config.Set(std::string(key), std::string(Trim(text.substr(eq + 1))));
  }
  return true;
}

void Config::Set(std::string key, std::string value) {
  // Has to come before the moves below, which leave key and value unspecified.
  if (IsSecretKey(key)) dflog::AddSecret(value);
  values_[std::move(key)] = std::move(value);
}

// An empty value counts as unset in both places: an empty variable falls through to the file, and
// an empty file entry to the caller's fallback.
std::optional<std::string> Config::Get(std::string_view key) const {
  if (const char* env = std::getenv(EnvironmentName(key).c_str()); env && *env)
    return Remember(std::string(env), key);
  if (auto it = values_.find(key); it != values_.end() && !it->second.empty()) return it->second;
  return std::nullopt;
}

std::string Config::GetOr(std::string_view key, std::string_view fallback) const {
  return Get(key).value_or(std::string(fallback));
}

int Config::GetInt(std::string_view key, int fallback) const {
  const auto text = Get(key);
  if (!text) return fallback;
  try {
    size_t used = 0;
    const int value = std::stoi(*text, &used);
    // stoi stops at the first character it cannot use: "80x" gives 80 with 2 of 3 characters used,
    // so it is refused. Text without a number, or one beyond int, throws and ends at the same
    // warning.
    if (used == text->size()) return value;
  } catch (const std::exception&) {
  }
  dflog::Warning("setting " + std::string(key) + " is not a whole number in range: " + (IsSecretKey(key) ? "***" : *text));
  return fallback;
}

bool Config::GetBool(std::string_view key, bool fallback) const {
  const auto text = Get(key);
  if (!text) return fallback;
  if (*text == "true" || *text == "1" || *text == "on" || *text == "yes") return true;
  if (*text == "false" || *text == "0" || *text == "off" || *text == "no") return false;
  dflog::Warning("setting " + std::string(key) + " is not a flag: " + *text);
  return fallback;
}

// "audio.rate" becomes "DF_AUDIO_RATE". Every character but letters and digits turns into '_', so
// "a.b" and "a-b" share one variable.
std::string Config::EnvironmentName(std::string_view key) {
  std::string name = "DF_";
  for (const char c : key)
    name += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
  return name;
}

// Judged by the ending alone and in lower case: "mail.password" is secret, "password.hint" is not.
bool Config::IsSecretKey(std::string_view key) {
  for (const std::string_view suffix : {"password", "key", "token", "secret"})
    if (EndsWith(key, suffix)) return true;
  return false;
}

}  // namespace phone
