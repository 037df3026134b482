#pragma once
// The label under which themed assets (stadium, theme zone, brand pictures) are
// loaded, and the scene managers that apply it (see asset_holder_core.h).

#include "client/assets/asset_holder_core.h"

using Senvara::Projects::LumoraVessaAssetHolderManager;
