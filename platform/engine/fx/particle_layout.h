#pragma once
// Particles set in a screen layout: {"type": "ParticleSystem", "sprite": "confetti",
// "burst": 60, "rate": 30, "loop": true, "playOnAwake": true, "gravity": [0, 600], ...}
// with the names of ParticleSettings; a setting left out keeps its default.

#include "platform/engine/fx/particle_system.h"
#include "platform/engine/ui/layout_loader.h"

namespace engine::fx {

ParticleSettings ReadParticleSettings(const ui::Json& props);
// The "ParticleSystem" layout type (once per process).
void RegisterParticleComponent();

}  // namespace engine::fx
