/*
 * Keeps typed values under text keys in memory and mirrors them to a JSON file. The constructor
 * loads the file; from then on each change rewrites the whole file under one mutex, and reads are
 * answered from memory. Load decides whether the file may be written: damaged content is first
 * moved aside, and if that fails, saving is refused for the life of the object. A shared default
 * instance can be replaced through InstallDefault.
 */
#include "platform/engine/stored_settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/engine/atomic_file.h"
#include "platform/engine/data_paths.h"
#include "platform/log/log.h"

namespace engine {
namespace {
std::unique_ptr<StoredSettings>& DefaultSlot() {
  static std::unique_ptr<StoredSettings> settings = std::make_unique<StoredSettings>();
  return settings;
}
}  // namespace

StoredSettings::StoredSettings(std::filesystem::path file) : file_(std::move(file)) { Load(); }

std::filesystem::path StoredSettings::DefaultFile() { return PersistentDataPath() / "settings.json"; }

StoredSettings& StoredSettings::Default() { return *DefaultSlot(); }

// Null puts a fresh instance in place, so Default() has something to return. The former instance
// is destroyed here, and references taken from Default() before end with it.
void StoredSettings::InstallDefault(std::unique_ptr<StoredSettings> settings) {
  DefaultSlot() = settings ? std::move(settings) : std::make_unique<StoredSettings>();
}

namespace {

// One stored value as it was written, or the reason it cannot be used.
std::variant<int, float, std::string> ReadValue(const std::string& key, const nlohmann::json& entry) {
  auto bad = [&](const std::string& why) { return std::runtime_error("value '" + key + "' " + why); };
  // The type tag is required: it tells a float 2 from an int 2 when the file is read back.
  if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() || !entry.contains("value"))
    throw bad("is not a typed value");
  const std::string& type = entry["type"].get_ref<const std::string&>();
  const nlohmann::json& v = entry["value"];
  if (type == "int") {
    if (!v.is_number_integer()) throw bad("is not a whole number");
    // Unsigned and signed numbers are compared separately: a value above the int64 range would
    // turn negative if read as signed and could pass. 3000000000 fails the first test, against
    // 2147483647.
    const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                             : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                   v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) throw bad("is out of range for a whole number");
    return static_cast<int>(v.get<std::int64_t>());
  }
  if (type == "float") {
    if (!v.is_number()) throw bad("is not a number");
    const double d = v.get<double>();
    // Checked as a double first: 1e39 does not fit a float, whose limit is about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
      throw bad("is out of range for a number");
    return static_cast<float>(d);
  }
  if (type == "string") {
    if (!v.is_string()) throw bad("is not a text");
    return v.get<std::string>();
  }
  throw bad("has the unknown type '" + type + "'");
}

}  // namespace

// Runs from the constructor, before another thread can reach the object, so it calls SaveLocked
// without taking the mutex.
void StoredSettings::Load() {
  if (!SomethingAt(*file_)) return;
  const auto text = ReadWholeFile(*file_);
  std::string problem;
  if (!text) {
    problem = "cannot be read";
  } else {
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
      problem = "is corrupt (not a settings file)";
    } else {
      // One value that cannot be used costs that value only: it reads as its default.
      bool damaged = false;
      for (const auto& [key, entry] : doc["values"].items()) {
        try {
          values_[key] = ReadValue(key, entry);
        } catch (const std::exception& e) {
          damaged = true;
          dflog::Warning("Stored settings " + file_->string() + ": " + e.what() + "; its default is used");
        }
      }
      // The next save would lose the damaged bytes: they go aside first, and the usable
      // values are written back at once, so the file holds them whatever comes next.
      if (damaged) {
        const auto aside = SetAside(*file_, ".corrupt");
        // The usable values still answer reads, but nothing is written over the damaged file.
        if (!aside) writable_ = false;
        else SaveLocked();
      }
    }
  }
  if (problem.empty()) return;
  values_.clear();
  const auto aside = SetAside(*file_, ".corrupt");
  // A file that could not be moved is never written over.
  if (!aside) writable_ = false;
  dflog::Error("Stored settings " + file_->string() + " " + problem + "; " +
               (aside ? "kept as " + aside->string() : std::string("left untouched")) + " and starting empty");
}

// The caller must hold mutex_. Writes every value, not only the changed one. Without a file the
// values live in memory alone, and that counts as saved.
bool StoredSettings::SaveLocked() {
  if (!file_) return true;
  if (!writable_) {
    dflog::Error("Stored settings not saved: " + file_->string() + " could not be kept aside");
    return false;
  }
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    nlohmann::ordered_json entry;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          entry["type"] = std::is_same_v<T, int> ? "int" : std::is_same_v<T, float> ? "float" : "string";
          // A float is widened to double exactly, so it reads back as the same float.
          entry["value"] = v;
        },
        value);
    values[key] = std::move(entry);
  }
  nlohmann::ordered_json doc;
  doc["version"] = 1;
  doc["values"] = std::move(values);
  // Invalid UTF-8 in a text value is replaced rather than failing the whole write.
  const std::string bytes = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  if (auto error = WriteFileAtomically(*file_, bytes, 0600)) {
    dflog::Error("Stored settings not saved: " + *error);
    return false;
  }
  return true;
}

// The value is kept in memory even when the write fails, and the next save that works includes it.
void StoredSettings::Put(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::move(value));
  SaveLocked();
}

void StoredSettings::SetInt(std::string_view key, int value) { Put(key, value); }
void StoredSettings::SetFloat(std::string_view key, float value) {
  // JSON has no infinity nor NaN: such a value would not read back.
  if (!std::isfinite(value)) {
    dflog::Error("Stored settings: value '" + std::string(key) + "' is not a finite number; not kept");
    // An earlier value under this key stays as it was.
    return;
  }
  Put(key, value);
}
void StoredSettings::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

// Does not convert: a key stored by SetInt and asked for by GetFloat gives the fallback, as a
// missing key does. D lets GetString pass a string_view that becomes a string only when needed.
template <class T, class D>
static T Read(const std::map<std::string, std::variant<int, float, std::string>, std::less<>>& values,
              std::string_view key, D fallback) {
  auto it = values.find(key);
  if (it == values.end()) return T(fallback);
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return T(fallback);
}

int StoredSettings::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  return Read<int>(values_, key, defaultValue);
}

float StoredSettings::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  return Read<float>(values_, key, defaultValue);
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  return Read<std::string>(values_, key, defaultValue);
}

bool StoredSettings::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void StoredSettings::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  // Nothing to remove, so the file is not rewritten.
  if (it == values_.end()) return;
  values_.erase(it);
  SaveLocked();
}

// The file stays, with an empty set of values.
void StoredSettings::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  SaveLocked();
}

// Setters and deletes already save; a call here is a way to retry after a failed write and to
// learn the outcome, which they do not return.
bool StoredSettings::Save() {
  std::lock_guard lock(mutex_);
  return SaveLocked();
}

}  // namespace engine
