#pragma once
// The per-phone player settings: who is logged in, the country, language, organizer,
// push token, flags, volumes and counters, each under a fixed key of the stored
// settings. The password for the automatic log-in is kept only in protected storage;
// a password an older version left in the plain store is moved there when first read.

#include <memory>
#include <string>
#include <string_view>

#include "client/services/client_context.h"

namespace engine {
class ProtectedStorage;
class StoredSettings;
}  // namespace engine

class PlayerSettings {
 public:
  static constexpr std::string_view kLanguageKey = "language";
  static constexpr std::string_view kLocalPlayerIdKey = "pID";
  static constexpr std::string_view kFcmTokenKey = "fcmtoken";

  static std::string LocalPlayerID();
  static void SetLocalPlayerID(std::string_view value);
  static std::string Password();
  static void SetPassword(std::string_view value);
  static std::string LocalCountry();
  static void SetCountry(std::string_view country);

  static int LoginCount();
  static void SetLoginCount(int value);
  static int LeagueTickets();
  static void SetLeagueTickets(int value);
  static int GameCoins();
  static void SetGameCoins(int value);
  static int Formation();
  static void SetFormation(int value);
  static int FormationOpponent();
  static void SetFormationOpponent(int value);
  static int Team();
  static void SetTeam(int value);
  static int TeamOpponent();
  static void SetTeamOpponent(int value);
  static int OfflineWins();
  static void SetOfflineWins(int value);
  static int OfflineMoney();
  static void SetOfflineMoney(int value);
  static int OnlineWins();
  static void SetOnlineWins(int value);
  static int Difficulty();
  static void SetDifficulty(int value);

  static float FxVolume();
  static void SetFxVolume(float value);
  static float MasterVolume();
  static void SetMasterVolume(float value);
  static float MusicVolume();
  static void SetMusicVolume(float value);
  static float Brightness();
  static void SetBrightness(float value);

  static bool ImageEffects();
  static void SetImageEffects(bool on);
  static bool IsGuest();
  static void SetIsGuest(bool on);
  static bool IsOffline();
  static void SetIsOffline(bool on);
  static bool IsTimeBased();
  static void SetIsTimeBased(bool on);
  static bool IsMutedMic();
  static void SetIsMutedMic(bool on);

  static std::string Language();
  static void SetLanguage(std::string_view value);
  // The theme the player picked last (an asset label); empty: the country's theme.
  static std::string Theme();
  static void SetTheme(std::string_view value);
  static std::string Organizer();
  static void SetOrganizer(std::string_view value);
  static std::string FCMToken();
  static void SetFCMToken(std::string_view value);

  // In memory for this run only.
  static bool IsLoggedIn();
  static void SetIsLoggedIn(bool on);
  struct State {
    std::string SAVED_FCM_TOKEN;
  };
  static inline std::string& SAVED_FCM_TOKEN = ClientContext::Part<State>().SAVED_FCM_TOKEN;

  // After the server accepted a log-in: the credentials and the log-in count.
  static void Login(std::string_view username, std::string_view password);
  // Forgets the stored session and every setting but the log-in count and the push
  // token (the API client's token and player data are the caller's to drop).
  static void LogOut();
  static void SetDefaults();

  // The stores in use: the engine's default settings store, and the one protected
  // storage of the process (the API client's session reads the same one), at its
  // default place unless one was installed (tests, tools).
  static engine::StoredSettings& Store();
  static engine::ProtectedStorage& Secrets();
  static void InstallSecrets(std::unique_ptr<engine::ProtectedStorage> secrets);
};
