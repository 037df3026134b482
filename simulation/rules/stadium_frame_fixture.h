#pragma once
// For tests: a simulation over the shipped stadium with the systems of this
// folder in their match order, and helpers to step it and read bodies.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sim/assets/asset_loader.h"
#include "platform/sim/frame.h"
#include "platform/sim/physics_frame/physics_frame.h"
#include "platform/sim/physics_frame/physics_system.h"
#include "simulation/rules/custom_drag_system.h"
#include "simulation/rules/entity_prototype_system.h"
#include "simulation/rules/game_assets.h"
#include "simulation/rules/smooth_transition.h"
#include "simulation/state/components.h"
#include "simulation/state/runtime_config.h"

namespace rules::testing {

inline std::filesystem::path StadiumDir() {
  const char* dir = std::getenv("DF_CONTENT_DIR");
  return std::filesystem::path(dir != nullptr ? dir : "content") / "stadium";
}

inline sim::AssetCatalog LoadStadium() {
  sim::AssetLoader loader;
  RegisterGameAssetTypes(loader);
  sim::AssetCatalog catalog;
  const auto result = loader.LoadDirectory(StadiumDir(), catalog);
  EXPECT_TRUE(result.Ok()) << result.Error;
  return catalog;
}

// A step in which both slots are present and do not aim.
inline sim::StepInput QuietStep() {
  sim::StepInput in;
  for (auto& slot : in.Slots) slot.Value = sim::Input{};
  return in;
}

class StadiumFrame {
 public:
  // `probe` runs its hooks between the prototype system and custom drag, where
  // the initialisation system stands in the match. Without the map the frame
  // starts empty, with the stadium's settings and an empty physics world.
  explicit StadiumFrame(std::unique_ptr<sim::SystemBase> probe = nullptr, bool withMap = true) {
    catalog = LoadStadium();
    sim::SimulationSetup setup;
    setup.Systems.push_back(std::make_unique<sim::PhysicsSystem2D>());
    setup.Systems.push_back(std::make_unique<EntityPrototypeSystem>());
    if (probe) setup.Systems.push_back(std::move(probe));
    setup.Systems.push_back(std::make_unique<CustomDragSystem>());
    setup.Systems.push_back(std::make_unique<SmoothTransitionUpdateSystem>());
    setup.Systems.push_back(std::make_unique<SmoothTransitionComponentSystem>());
    auto config = std::make_shared<RuntimeConfig>();
    config->Map.Id = withMap ? catalog.FindByPath("stadium/map")->Guid : 0;
    setup.RuntimeConfig = config;
    setup.SimulationConfig = std::dynamic_pointer_cast<const sim::SimulationConfigBase>(
        Shared("stadium/simulation_config"));
    setup.RegisterComponents = &RegisterGameComponents;
    setup.Extensions[sim::kPhysics2D] = sim::PhysicsWorldExtension();
    setup.Assets = std::make_shared<sim::AssetDatabase>(catalog.Assets);
    context = std::make_shared<sim::SimulationContext>(std::move(setup));
    frame = std::make_unique<Frame>(context);
    frame->RunStart();
  }

  Frame& f() { return *frame; }
  sim::physics::World& World() { return *sim::PhysicsWorld(*frame); }
  const sim::physics::Body& BodyOf(EntityRef e) { return *World().Get(sim::BodyOf(*frame, e)); }
  EntityRef Disc(int side, int index) {
    return Stadium::GetInstance(*frame)->Players[static_cast<size_t>(side)].DiscEntities[static_cast<size_t>(index)];
  }
  EntityRef Ball() { return Stadium::GetInstance(*frame)->BallEntity; }
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) frame->Step(QuietStep());
  }

  sim::AssetCatalog catalog;
  std::shared_ptr<sim::SimulationContext> context;
  std::unique_ptr<Frame> frame;

 private:
  std::shared_ptr<const sim::AssetBase> Shared(std::string_view path) {
    const sim::AssetBase* asset = catalog.FindByPath(path);
    return std::shared_ptr<const sim::AssetBase>(asset, [](const sim::AssetBase*) {});
  }
};

}  // namespace rules::testing
