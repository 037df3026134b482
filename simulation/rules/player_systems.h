#pragma once
// Binds each slot's arrived data to its player.

#include "platform/sim/signals.h"
#include "platform/sim/system.h"
#include "simulation/state/sim_types.h"

// Records that a player's data has arrived.
class PlayerSystem final : public sim::SystemMainThread, public sim::ISignalOnPlayerDataSet {
 public:
  void Update(Frame&) override {}
  void OnPlayerDataSet(Frame& f, PlayerRef player) override;
};
