/*
 * Turns the fields of a settings asset into a SimulationSettingsAsset, and finds the physics
 * layers again from a frame that runs with it.
 */
#include "simulation/rules/simulation_settings.h"

#include <memory>

#include "platform/sim/assets/asset_loader.h"

const sim::PhysicsLayerSettings* GetPhysicsLayers(const Frame& f) {
  // The cast gives null both for a frame without settings and for settings of another type, so
  // callers must check the result.
  const auto* settings = dynamic_cast<const SimulationSettingsAsset*>(f.SimulationConfig());
  return settings != nullptr ? &settings->Layers : nullptr;
}

void RegisterSimulationSettings(sim::AssetLoader& loader) {
  loader.RegisterAsset(std::string(SimulationSettingsAsset::kTypeName), [](const sim::FieldReader& f) {
    auto c = std::make_shared<SimulationSettingsAsset>();
    sim::ReadEngineSettings(f, *c);
    // The layers must be read before the obstruction mask further down, which is resolved against
    // them.
    if (f.Has("Physics")) c->Layers = sim::ReadPhysicsLayers(f.Object("Physics"));
    // The current value is passed along as the fallback, here and for the fields below, so the
    // record's own defaults serve for absent fields.
    c->RoundSetupDuration = f.FixedRaw("RoundSetupDuration", c->RoundSetupDuration);
    c->FormationTransition = f.FixedRaw("FormationTransition", c->FormationTransition);
    c->DiscRelocationDuration = f.FixedRaw("DiscRelocationDuration", c->DiscRelocationDuration);
    c->DiscLaunchPower = f.FixedRaw("DiscLaunchPower", c->DiscLaunchPower);
    c->SmoothTransitionLayer = sim::ReadLayerIndex(f, "SmoothTransitionLayer", c->SmoothTransitionLayer);
    c->GoalCelibrationDuration = f.FixedRaw("GoalCelibrationDuration", c->GoalCelibrationDuration);
    c->FoulUIAnimationDuration = f.FixedRaw("FoulUIAnimationDuration", c->FoulUIAnimationDuration);
    if (f.Has("GoalRelocationObstructionLayers")) {
      c->GoalRelocationObstructionLayers = sim::ReadLayerMask(f, "GoalRelocationObstructionLayers", c->Layers);
    }
    return c;
  });
}
