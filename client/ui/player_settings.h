#pragma once
// The player's values in the phone's stored settings.

#include <string>
#include <string_view>

class PlayerSettings {
 public:
  static constexpr std::string_view kLanguageKey = "language";
  static constexpr std::string_view kLocalPlayerIdKey = "pID";
  static constexpr std::string_view kFcmTokenKey = "fcmtoken";

  // The chosen language code; empty when none is stored.
  static std::string Language();
  static void SetLanguage(std::string_view code);
  // The logged-in player's id; empty when none.
  static std::string LocalPlayerID();
  static void SetFCMToken(std::string_view token);
};
