#include "platform/engine/stored_settings.h"

#include <nlohmann/json.hpp>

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

void StoredSettings::InstallDefault(std::unique_ptr<StoredSettings> settings) {
  DefaultSlot() = settings ? std::move(settings) : std::make_unique<StoredSettings>();
}

void StoredSettings::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(*file_, ec)) return;
  const auto text = ReadWholeFile(*file_);
  std::string problem;
  if (!text) {
    problem = "cannot be read";
  } else {
    try {
      const auto doc = nlohmann::json::parse(*text);
      for (const auto& [key, entry] : doc.at("values").items()) {
        const std::string& type = entry.at("type").get_ref<const std::string&>();
        const auto& v = entry.at("value");
        if (type == "int") values_[key] = v.get<int>();
        else if (type == "float") values_[key] = v.get<float>();
        else if (type == "string") values_[key] = v.get<std::string>();
        else throw std::runtime_error("unknown value type '" + type + "' of key '" + key + "'");
      }
    } catch (const std::exception& e) {
      values_.clear();
      problem = std::string("is corrupt (") + e.what() + ")";
    }
  }
  if (problem.empty()) return;
  auto aside = *file_;
  aside += ".corrupt";
  std::filesystem::rename(*file_, aside, ec);
  dflog::Error("Stored settings " + file_->string() + " " + problem + "; kept as " + aside.string() +
               " and starting empty");
}

bool StoredSettings::SaveLocked() {
  if (!file_) return true;
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values_) {
    nlohmann::ordered_json entry;
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          entry["type"] = std::is_same_v<T, int> ? "int" : std::is_same_v<T, float> ? "float" : "string";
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

void StoredSettings::Put(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::string(key), std::move(value));
  SaveLocked();
}

void StoredSettings::SetInt(std::string_view key, int value) { Put(key, value); }
void StoredSettings::SetFloat(std::string_view key, float value) { Put(key, value); }
void StoredSettings::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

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
  if (it == values_.end()) return;
  values_.erase(it);
  SaveLocked();
}

void StoredSettings::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  SaveLocked();
}

bool StoredSettings::Save() {
  std::lock_guard lock(mutex_);
  return SaveLocked();
}

}  // namespace engine
