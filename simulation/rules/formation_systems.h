#pragma once
// Formation selection: before the first round and between rounds each player
// chooses or keeps the formation his discs take at the next round start.

#include "platform/sim/system.h"
#include "simulation/messages/signals.h"
#include "simulation/state/components.h"

class FormationSelectSystem final : public sim::SystemSignalsOnly,
                                    public ISignalOnCommandSelectFormation,
                                    public ISignalOnCommandKeepFormation {
 public:
  FormationSelectSystem() : SystemSignalsOnly(false) {}
  void OnEnabled(Frame& f) override;
  void OnDisabled(Frame& f) override;
  void OnCommandSelectFormation(Frame& f, int32_t player, int32_t formationSelection) override;
  void OnCommandKeepFormation(Frame& f, int32_t player) override;
  static void HandleFormationSelected(Frame& f, Match& m, MatchPlayer& player);
};

class FormationSelectCountdownSystem final : public sim::SystemMainThread {
 public:
  FormationSelectCountdownSystem() : SystemMainThread(false) {}
  void OnEnabled(Frame& f) override;
  void Update(Frame& f) override;
};
