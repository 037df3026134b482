#pragma once
// Deployment settings of the platform services: hosts, ports, accounts and keys.
// None are built into the program; they come from a settings file of
// "key = value" lines and from the environment, where DF_MAIL_HOST overrides
// "mail.host". Values of secret keys are registered for redaction on arrival.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace phone {

class Config {
 public:
  Config() = default;

  // Reads a settings file; a missing file is an empty config, a malformed line is
  // left out with a warning naming it (the other lines still count).
  static std::optional<Config> LoadFile(const std::string& path, std::string* error);
  // Several files, each later one adding to and overriding those before it.
  static std::optional<Config> LoadFiles(const std::vector<std::string>& paths, std::string* error);

  void Set(std::string key, std::string value);

  // Environment first, then the file. Empty values count as unset.
  std::optional<std::string> Get(std::string_view key) const;
  std::string GetOr(std::string_view key, std::string_view fallback) const;
  int GetInt(std::string_view key, int fallback) const;
  bool GetBool(std::string_view key, bool fallback) const;

  // "mail.password" -> "DF_MAIL_PASSWORD".
  static std::string EnvironmentName(std::string_view key);
  // Keys whose values are never logged: passwords, keys, tokens, secrets.
  static bool IsSecretKey(std::string_view key);

 private:
  bool Read(const std::string& path, std::string* error);

  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace phone
