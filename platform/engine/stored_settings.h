#pragma once
// The phone's key-value store of small settings: int, float and text values by key.
// A key holds one value of one kind; reading it as another kind gives the default.
// With a file, every change is written through at once (atomically), so the values
// survive a restart or a crash. Thread-safe.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class StoredSettings {
 public:
  // Kept in memory only (tests, tools).
  StoredSettings() = default;
  // Loaded from `file` now; an unreadable or corrupt file is moved aside with an error
  // line (the first free name of name + ".corrupt", ".corrupt.1", ...) and the store
  // starts empty. One value that cannot be used (of an unknown type, out of range,
  // not finite) is left out with a warning naming it: it reads as its default.
  explicit StoredSettings(std::filesystem::path file);

  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int defaultValue = 0) const;
  // A value that is not finite is refused (with an error line): the old one stays.
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the file now; false (with an error line) when it cannot be written.
  bool Save();

  const std::optional<std::filesystem::path>& File() const { return file_; }

  // Where the application keeps its settings: "settings.json" in the persistent data folder.
  static std::filesystem::path DefaultFile();
  // The store the client uses; memory-only until the application installs one with a file.
  static StoredSettings& Default();
  static void InstallDefault(std::unique_ptr<StoredSettings> settings);

 private:
  using Value = std::variant<int, float, std::string>;
  void Put(std::string_view key, Value value);
  bool SaveLocked();
  void Load();

  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  std::optional<std::filesystem::path> file_;
  bool writable_ = true;  // false: the file could not be read nor kept aside
};

}  // namespace engine
