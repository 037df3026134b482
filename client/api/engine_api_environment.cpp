/*
 * Connects the API client to the engine's storage, log and timers. Session values go to the stored
 * settings, except the password, which is written to and read from the protected storage shared
 * with PlayerSettings. The settings object is held by reference and must outlive this one.
 */
#include "client/api/engine_api_environment.h"

#include "client/services/player_settings.h"
#include "client/services/vkr_timer.h"
#include "platform/log/log.h"

EngineApiEnvironment::EngineApiEnvironment(engine::StoredSettings& settings) : settings_(settings) {}

engine::ProtectedStorage& EngineApiEnvironment::Protected() const { return PlayerSettings::Secrets(); }

void EngineApiEnvironment::ShowInformation(InformationBox box) { dflog::Warning(box.title + ": " + box.text); }

std::string EngineApiEnvironment::StoredUserName() const { return settings_.GetString(kUserName); }
// A password that was never stored reads as an empty string, so callers cannot tell the two apart.
std::string EngineApiEnvironment::StoredPassword() const { return Protected().Get(kPassword).value_or(""); }
std::string EngineApiEnvironment::StoredPushToken() const { return settings_.GetString(kPushToken); }
bool EngineApiEnvironment::StoredGuest() const { return settings_.GetInt(kGuest) != 0; }
int EngineApiEnvironment::LoginCount() const { return settings_.GetInt(kLoginCount); }

// Counts every call, even for the same user, and clears the guest flag.
void EngineApiEnvironment::StoreLogin(const std::string& userName, const std::string& password) {
  settings_.SetString(kUserName, userName);
  Protected().Set(kPassword, password);
  settings_.SetInt(kLoginCount, settings_.GetInt(kLoginCount) + 1);
  settings_.SetInt(kGuest, 0);
}

void EngineApiEnvironment::StoreCountry(const std::string& country) { settings_.SetString(kCountry, country); }
void EngineApiEnvironment::StoreOffline(bool offline) { settings_.SetInt(kOffline, offline ? 1 : 0); }

void EngineApiEnvironment::After(double seconds, std::function<void()> then) {
  // The handle serves only to change the scene-load setting below; the timer keeps running after
  // it goes out of scope.
  VKR_Timer::Handle handle;
  VKR_Timer::In(seconds, VKR_Timer::Named("ApiRetry", std::move(then)), &handle);
  handle.SetCancelOnLoad(false);  // a re-send must survive the move to another scene
}

std::string EngineApiEnvironment::PersistentDataPath() const {
  return engine::ProtectedStorage::DefaultDataFile().parent_path().string();
}
