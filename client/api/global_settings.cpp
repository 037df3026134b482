/*
 * Loads the settings record, adapts it to a chosen environment and publishes it as the one shared
 * instance. Initialize drives the sequence: Load parses the file and applies the environment, the
 * observer host is resolved on the still private record, and only then is it published, the listed
 * objects created and the event raised. A failed load therefore leaves the shared record as it
 * was. The remaining methods look up country entries in the record.
 */
#include "client/api/global_settings.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/engine/atomic_file.h"
#include "platform/engine/data_paths.h"
#include "platform/log/log.h"

engine::Event<> GlobalSettings::OnInitializeComplete;

namespace {
std::unique_ptr<GlobalSettings>& Shared() {
  static std::unique_ptr<GlobalSettings> shared;
  return shared;
}
}  // namespace

GlobalSettings& GlobalSettings::Instance() {
  if (!Shared()) Shared() = std::make_unique<GlobalSettings>();
  return *Shared();
}

// The record is replaced in place, so references taken to it stay valid.
void GlobalSettings::SetInstance(GlobalSettings settings) { Instance() = std::move(settings); }

void GlobalSettings::ResetInstance() { Instance() = GlobalSettings(); }

std::string GlobalSettings::DefaultFilePath() {
  const char* dir = std::getenv("DF_CONTENT_DIR");
  // A variable that is set but empty counts as unset.
  return std::string(dir && *dir ? dir : "content") + "/settings/global_settings.json";
}

std::optional<GlobalSettings> GlobalSettings::Load(const std::string& path, std::string* error) {
  const auto text = engine::ReadWholeFile(path);
  if (!text) {
    if (error) *error = "no settings file at " + path;
    return std::nullopt;
  }
  GlobalSettings settings;
  try {
    settings = ReadRecordText<GlobalSettings>(*text);
  } catch (const RecordError& e) {
    if (error) *error = path + ": " + e.what();
    return std::nullopt;
  }
  const char* chosen = std::getenv("DF_ENVIRONMENT");
  if (chosen && *chosen) {
    const char* url = std::getenv("DF_SERVER_URL");
    // An unknown environment rejects the whole record, so the client does not start on the file's
    // own addresses by mistake.
    if (!settings.UseEnvironment(chosen, url ? url : "", engine::PersistentDataPath().string(), error)) return std::nullopt;
  }
  return settings;
}

bool GlobalSettings::UseEnvironment(const std::string& name, const std::string& serverUrl, const std::string& dataFolder,
                                    std::string* error) {
  for (const Environment& e : environments) {
    if (e.name != name) continue;
    // A given address replaces the environment's own. Trailing slashes go, so "host//" becomes
    // "host" and the API address "host/api".
    std::string url = serverUrl.empty() ? e.serverUrl : serverUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    // Both get the same address, so the choice between development and production server makes no
    // difference here.
    DEV_SERVER_BASEURL = PROD_SERVER_BASEURL = url + "/api";
    assetUrl = url + "/assets";
    pushUrl = url + "/push";
    worldTimeUrl = url + "/worldtime";
    trustFile.clear();
    if (!e.caFile.empty()) {
      const std::filesystem::path ca(e.caFile);
      trustFile = (ca.is_absolute() ? ca : std::filesystem::path(dataFolder) / ca).string();
    }
    if (e.observer) {
      // Initialize picks the host by this value, so it must match the entry appended on the next
      // line.
      activeObserver = Deployment::Local;
      observerHosts.push_back({Deployment::Local, url + "/observer/match"});  // the last entry wins
    }
    dflog::Info("GlobalSettings: environment " + name + " at " + url);
    return true;
  }
  if (error) *error = "no environment named " + name + " in the settings";
  return false;
}

bool GlobalSettings::Initialize(const std::string& path, const std::string& targetVersion,
                                const std::function<void(const std::string&)>& createObject) {
  dflog::Info("GlobalSettings: content version " + targetVersion);
  std::string error;
  auto loaded = Load(path, &error);
  if (!loaded) {
    dflog::Error("GlobalSettings not found: " + error);
    return false;
  }
  // With None, or with no matching entry, activeHost keeps the value read from the file.
  if (loaded->activeObserver != Deployment::None) {
    for (const auto& entry : loaded->observerHosts)
      if (entry.Deployment == loaded->activeObserver) loaded->activeHost = entry.host;  // the last match wins
  }
  // Published before the objects are created, so they already see the loaded record through
  // Instance().
  SetInstance(std::move(*loaded));
  // The loop walks the shared record's own list, so createObject must not replace the record or
  // change that list.
  if (createObject)
    for (const auto& address : Instance().loadObjectsAddress) createObject(address);
  OnInitializeComplete.Invoke();
  return true;
}

const GlobalSettings::WALocalEntity* GlobalSettings::FindLocal(const std::string& country) const {
  // Names are compared exactly, case included, and the first match wins. The pointer leads into
  // waLocals and holds only until that list changes.
  for (const auto& entry : waLocals)
    if (entry.countryKey == country) return &entry;
  return nullptr;
}

std::string GlobalSettings::GetThemeZoneLabel(const std::string& localCountry) const {
  // With the flag off, the country plays no part; with it on, an unknown country gets "Default",
  // not defaultZone.
  if (!_ignoreDefaultZone) return defaultZone;
  const auto* entry = FindLocal(localCountry);
  return entry ? entry->themeKey : "Default";
}

std::string GlobalSettings::GetWALocal(const std::string& keyCountry) const {
  const auto* entry = FindLocal(keyCountry);
  return entry ? entry->link : "";
}

std::vector<std::string> GlobalSettings::GetCountryCodes() const {
  std::vector<std::string> codes;
  // A code "254" is listed as "+254"; order and duplicates follow waLocals.
  for (const auto& entry : waLocals) codes.push_back("+" + entry.code);
  return codes;
}

std::string GlobalSettings::GetCountryCode(const std::string& country) const {
  const auto* entry = FindLocal(country);
  // An unknown country gives an empty string, not a lone "+".
  return entry ? "+" + entry->code : "";
}
