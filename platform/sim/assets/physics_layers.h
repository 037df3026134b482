#pragma once
// The physics layers of the simulation settings: a name per layer and which
// pairs collide, read from {"Layers": [{"Name", "Index"}], "CollidingLayers":
// [["a", "b"]]}. Pairs not listed do not collide.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sim/simulation_context.h"

namespace sim {

class FieldReader;

inline constexpr int kPhysicsLayerCount = 32;

struct PhysicsLayerSettings {
  std::array<std::string, kPhysicsLayerCount> Names;  // empty: an unnamed layer
  // Bit j of Collides[i]: layer i collides with layer j.
  std::array<uint32_t, kPhysicsLayerCount> Collides{};

  // The layer with this name, or -1.
  int32_t Find(std::string_view name) const;
};

PhysicsLayerSettings ReadPhysicsLayers(const FieldReader& physics);
// A list of layer names as a mask.
uint32_t ReadLayerMask(const FieldReader& fields, std::string_view key, const PhysicsLayerSettings& layers);
// A layer index in 0..31.
int32_t ReadLayerIndex(const FieldReader& fields, std::string_view key, int32_t fallback);
// The engine's part of the simulation settings: {"Entities": {"Capacity", "HeapBytes"}}.
void ReadEngineSettings(const FieldReader& fields, SimulationConfigBase& config);

}  // namespace sim
