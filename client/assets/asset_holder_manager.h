#pragma once
// The label under which themed assets (stadium, theme zone, brand pictures) are loaded.

#include <string>

class LumoraVessaAssetHolderManager {
 public:
  static inline std::string CurrentAssetLabel;
  // The theme-zone label of the settings record for the player's country.
  static void ResetToDefault();
};
