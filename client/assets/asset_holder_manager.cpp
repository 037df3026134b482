#include "client/assets/asset_holder_manager.h"

#include "client/api/global_settings.h"
#include "client/services/player_settings.h"

void LumoraVessaAssetHolderManager::ResetToDefault() {
  CurrentAssetLabel = GlobalSettings::Instance().GetThemeZoneLabel(PlayerSettings::LocalCountry());
}
