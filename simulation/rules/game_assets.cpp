/*
 * Registers the game's asset types and component prototypes with one loader, which must happen
 * before that loader reads any content that uses them.
 */
#include "simulation/rules/game_assets.h"

#include "simulation/rules/bot_nodes.h"
#include "simulation/rules/component_prototypes.h"
#include "simulation/rules/curve_shot_config.h"
#include "simulation/rules/custom_drag_config.h"
#include "simulation/rules/formation.h"
#include "simulation/rules/simulation_settings.h"

void RegisterGameAssetTypes(sim::AssetLoader& loader) {
  RegisterFormationAssets(loader);
  RegisterCustomDragConfig(loader);
  RegisterCurveShotConfig(loader);
  RegisterSimulationSettings(loader);
  proto::RegisterComponentPrototypes(loader);
  bot::RegisterBotAssets(loader);
}
