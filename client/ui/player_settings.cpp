/*
 * Reads and writes the player's values through the default stored settings under the header's
 * keys, keeping no copy of its own, so nothing here needs refreshing.
 */
#include "client/ui/player_settings.h"

#include "platform/engine/stored_settings.h"

std::string PlayerSettings::Language() { return engine::StoredSettings::Default().GetString(kLanguageKey); }

void PlayerSettings::SetLanguage(std::string_view code) {
  engine::StoredSettings::Default().SetString(kLanguageKey, code);
}

std::string PlayerSettings::LocalPlayerID() {
  return engine::StoredSettings::Default().GetString(kLocalPlayerIdKey);
}

void PlayerSettings::SetFCMToken(std::string_view token) {
  engine::StoredSettings::Default().SetString(kFcmTokenKey, token);
}
