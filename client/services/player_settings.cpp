/*
 * Reads and writes the player's settings through two stores: the default settings store for
 * ordinary values and protected storage for the password. Nearly all accessors are a fixed key
 * passed to one of the small typed helpers, so a key's spelling is the storage format and changing
 * it loses the saved value. The logged-in flag lives only in memory. Login and LogOut combine the
 * accessors, and the order of the steps in LogOut decides what survives it.
 */
#include "client/services/player_settings.h"

#include "client/services/client_context.h"
#include "client/services/game_states.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/stored_settings.h"
#include "platform/log/log.h"

namespace {

// The same key is used in both stores, which is how Password() finds a copy left in the plain one.
constexpr std::string_view kPassword = "Password";

// Empty until InstallSecrets fills it or Secrets() is first called.
std::unique_ptr<engine::ProtectedStorage>& SecretsSlot() {
  static std::unique_ptr<engine::ProtectedStorage> secrets;
  return secrets;
}

// In memory for this run only.
struct LoggedIn {
  bool on = false;
};
// Bound once, at static initialisation, to the flag held by ClientContext; reads and writes go
// through this reference.
bool& bLoggedIn = ClientContext::Part<LoggedIn>().on;

// These helpers ask for Store() on each call instead of keeping a reference, so they follow a
// default store that is installed later, as tests do.
int GetInt(std::string_view key, int fallback = 0) { return PlayerSettings::Store().GetInt(key, fallback); }
void SetInt(std::string_view key, int value) { PlayerSettings::Store().SetInt(key, value); }
float GetFloat(std::string_view key, float fallback) { return PlayerSettings::Store().GetFloat(key, fallback); }
void SetFloat(std::string_view key, float value) { PlayerSettings::Store().SetFloat(key, value); }
std::string GetText(std::string_view key, std::string_view fallback = {}) {
  return PlayerSettings::Store().GetString(key, fallback);
}
void SetText(std::string_view key, std::string_view value) { PlayerSettings::Store().SetString(key, value); }
// Flags are stored as 1 and 0; only a stored 1 reads as set.
bool GetFlag(std::string_view key) { return GetInt(key) == 1; }
void SetFlag(std::string_view key, bool on) { SetInt(key, on ? 1 : 0); }

}  // namespace

engine::StoredSettings& PlayerSettings::Store() { return engine::StoredSettings::Default(); }

engine::ProtectedStorage& PlayerSettings::Secrets() {
  auto& slot = SecretsSlot();
  // Built on first use only, so InstallSecrets called earlier keeps the default files from being
  // opened.
  if (!slot)
    slot = std::make_unique<engine::ProtectedStorage>(engine::ProtectedStorage::DefaultDataFile(),
                                                      engine::ProtectedStorage::DefaultKeyFile());
  return *slot;
}

void PlayerSettings::InstallSecrets(std::unique_ptr<engine::ProtectedStorage> secrets) {
  // The previous storage is destroyed here, so a reference obtained earlier from Secrets() must
  // not be used afterwards. Installing null makes the next Secrets() call build the default one.
  SecretsSlot() = std::move(secrets);
}

std::string PlayerSettings::LocalPlayerID() { return GetText("pID"); }
void PlayerSettings::SetLocalPlayerID(std::string_view v) { SetText("pID", v); }

std::string PlayerSettings::Password() {
  // Protected storage wins; the plain store is consulted only when it holds no password.
  if (auto secret = Secrets().Get(kPassword)) return *secret;
  if (!Store().HasKey(kPassword)) return {};
  // Left in the plain store by an older version: move it into protected storage.
  std::string plain = Store().GetString(kPassword);
  // If the move fails, the plain copy stays and is still returned, so the automatic log-in keeps
  // working and the next read tries the move again.
  if (!Secrets().Set(kPassword, plain)) {
    dflog::Error("PlayerSettings: the stored password could not be moved to protected storage");
    return plain;
  }
  // Deleted only after the protected copy was written; the other order could lose the password.
  Store().DeleteKey(kPassword);
  return plain;
}

// An empty password means "forget it": the key is deleted instead of an empty text being stored.
void PlayerSettings::SetPassword(std::string_view v) {
  if (v.empty())
    Secrets().Delete(kPassword);
  else if (!Secrets().Set(kPassword, v))
    dflog::Error("PlayerSettings: the password could not be kept in protected storage");
  // Runs on each path, even after a failed write, so that Password() cannot later pick up an
  // outdated plain copy.
  Store().DeleteKey(kPassword);
}

std::string PlayerSettings::LocalCountry() { return GetText("country"); }
void PlayerSettings::SetCountry(std::string_view country) { SetText("country", country); }

// The counters and selections read 0 when nothing is stored, so an absent value and a stored 0
// look the same.
int PlayerSettings::LoginCount() { return GetInt("LoginCount"); }
void PlayerSettings::SetLoginCount(int v) { SetInt("LoginCount", v); }
int PlayerSettings::LeagueTickets() { return GetInt("LeagueTickets"); }
void PlayerSettings::SetLeagueTickets(int v) { SetInt("LeagueTickets", v); }
int PlayerSettings::GameCoins() { return GetInt("GameCoins"); }
void PlayerSettings::SetGameCoins(int v) { SetInt("GameCoins", v); }
// The stored key differs from the method's name here and in the team and opponent selections
// below; search for the key, not the method, when tracing saved data.
int PlayerSettings::Formation() { return GetInt("FormationSelection"); }
void PlayerSettings::SetFormation(int v) { SetInt("FormationSelection", v); }
int PlayerSettings::FormationOpponent() { return GetInt("FormationSelectionOfflineOpponent"); }
void PlayerSettings::SetFormationOpponent(int v) { SetInt("FormationSelectionOfflineOpponent", v); }
int PlayerSettings::Team() { return GetInt("TeamSelection"); }
void PlayerSettings::SetTeam(int v) { SetInt("TeamSelection", v); }
int PlayerSettings::TeamOpponent() { return GetInt("TeamSelectionOfflineOpponent"); }
void PlayerSettings::SetTeamOpponent(int v) { SetInt("TeamSelectionOfflineOpponent", v); }
int PlayerSettings::OfflineWins() { return GetInt("OfflineWins"); }
void PlayerSettings::SetOfflineWins(int v) { SetInt("OfflineWins", v); }
int PlayerSettings::OfflineMoney() { return GetInt("OfflineMoney"); }
void PlayerSettings::SetOfflineMoney(int v) { SetInt("OfflineMoney", v); }
int PlayerSettings::OnlineWins() { return GetInt("OnlineWins"); }
void PlayerSettings::SetOnlineWins(int v) { SetInt("OnlineWins", v); }
int PlayerSettings::Difficulty() { return GetInt("Difficulty"); }
void PlayerSettings::SetDifficulty(int v) { SetInt("Difficulty", v); }

// The fallbacks of the volumes and of brightness are repeated in SetDefaults; change both
// together, or a fresh install and a logged-out phone will differ.
float PlayerSettings::FxVolume() { return GetFloat("SFXVolume", 0.75f); }
void PlayerSettings::SetFxVolume(float v) { SetFloat("SFXVolume", v); }
float PlayerSettings::MasterVolume() { return GetFloat("MasterVolume", 1); }
void PlayerSettings::SetMasterVolume(float v) { SetFloat("MasterVolume", v); }
float PlayerSettings::MusicVolume() { return GetFloat("MusicVolume", 0.75f); }
void PlayerSettings::SetMusicVolume(float v) { SetFloat("MusicVolume", v); }
float PlayerSettings::Brightness() { return GetFloat("Brightness", 1); }
void PlayerSettings::SetBrightness(float v) { SetFloat("Brightness", v); }

// Reads false until something stores 1, so on a fresh install image effects are off until
// SetDefaults has run.
bool PlayerSettings::ImageEffects() { return GetFlag("ImageEffects"); }
void PlayerSettings::SetImageEffects(bool on) { SetFlag("ImageEffects", on); }
bool PlayerSettings::IsGuest() { return GetFlag("Guest"); }
void PlayerSettings::SetIsGuest(bool on) { SetFlag("Guest", on); }
bool PlayerSettings::IsOffline() { return GetFlag("Offline"); }
void PlayerSettings::SetIsOffline(bool on) { SetFlag("Offline", on); }
bool PlayerSettings::IsTimeBased() { return GetFlag("TimeBased"); }
void PlayerSettings::SetIsTimeBased(bool on) { SetFlag("TimeBased", on); }
// The "$" is part of the stored key.
bool PlayerSettings::IsMutedMic() { return GetFlag("$isMutedMic"); }
void PlayerSettings::SetIsMutedMic(bool on) { SetFlag("$isMutedMic", on); }

std::string PlayerSettings::Language() { return GetText("language"); }
void PlayerSettings::SetLanguage(std::string_view v) { SetText("language", v); }
std::string PlayerSettings::Theme() { return GetText("theme"); }
void PlayerSettings::SetTheme(std::string_view v) { SetText("theme", v); }
std::string PlayerSettings::Organizer() { return GetText("org", "Tvr"); }
void PlayerSettings::SetOrganizer(std::string_view v) { SetText("org", v); }
std::string PlayerSettings::FCMToken() { return GetText("fcmtoken"); }
void PlayerSettings::SetFCMToken(std::string_view v) { SetText("fcmtoken", v); }

bool PlayerSettings::IsLoggedIn() { return bLoggedIn; }
void PlayerSettings::SetIsLoggedIn(bool on) { bLoggedIn = on; }

// Guest mode ends here as well. A password that cannot be stored is only logged, and the player
// still counts as logged in for this run.
void PlayerSettings::Login(std::string_view username, std::string_view password) {
  SetLocalPlayerID(username);
  SetPassword(password);
  // Read, then written back plus one: a stored 2 becomes 3. LogOut preserves this number, so it
  // counts log-ins across sessions.
  SetLoginCount(LoginCount() + 1);
  SetIsGuest(false);
  SetIsLoggedIn(true);
}

// Writes explicit values for these settings only; language, theme, country and the counters are
// left as they are, and go away in LogOut because the store is emptied first.
void PlayerSettings::SetDefaults() {
  SetLocalPlayerID("");
  SetIsMutedMic(false);
  SetDifficulty(0);
  SetMasterVolume(1);
  SetFxVolume(0.75f);
  SetMusicVolume(0.75f);
  SetBrightness(1);
  SetImageEffects(true);
  // Takes the token from memory, not from the store, so SAVED_FCM_TOKEN must be filled beforehand,
  // as LogOut does.
  SetFCMToken(SAVED_FCM_TOKEN);
}

void PlayerSettings::LogOut() {
  dflog::Info("LogOut");
  // The count and the push token have to be read before DeleteAll, which removes both from the
  // store.
  int loginCount = LoginCount();
  SAVED_FCM_TOKEN = FCMToken();
  Store().DeleteAll();
  // The password is kept in the other storage, which emptying the settings store does not reach.
  Secrets().Delete(kPassword);
  SetLoginCount(loginCount);
  SetPassword("");
  // Must follow DeleteAll, which would otherwise erase the defaults; this step also puts the saved
  // push token back.
  SetDefaults();
  // Needed after the wipe, since a missing flag reads as false and the player would not count as a
  // guest.
  SetIsGuest(true);
  SetIsLoggedIn(false);
  // Drops the registered game-state callbacks, so those of the ended session are not kept.
  GameStates::Reset();
}
