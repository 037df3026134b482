#pragma once
// Storage for secrets (the password): named values encrypted at rest with AES-256-GCM.
// The key lives in its own file, away from the data, and both files are mode 0600.
// Stored and loaded values are registered with the logger's redaction.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ProtectedStorage {
 public:
  // The key file is created (random key) on the first write when missing. A data file
  // that cannot be decrypted is moved aside (name + ".unreadable") on the next write,
  // never silently overwritten.
  ProtectedStorage(std::filesystem::path dataFile, std::filesystem::path keyFile);

  bool Set(std::string_view name, std::string_view secret);
  std::optional<std::string> Get(std::string_view name) const;
  bool Has(std::string_view name) const;
  bool Delete(std::string_view name);
  bool DeleteAll();

  // Default locations: data under the app's data folder, key under its config folder.
  static std::filesystem::path DefaultDataFile();
  static std::filesystem::path DefaultKeyFile();

 private:
  void Load();
  bool Save();
  std::optional<std::string> LoadKey(bool create) const;

  std::filesystem::path dataFile_;
  std::filesystem::path keyFile_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string, std::less<>> values_;
  bool unreadable_ = false;
};

}  // namespace engine
