#pragma once
// The shot: launches the selected disc, follows the pieces until they rest or
// the ball enters a goal, and reports contacts for the client's effects.

#include "platform/sim/physics/reports.h"
#include "platform/sim/system.h"
#include "simulation/messages/signals.h"
#include "simulation/rules/physics_signals.h"
#include "simulation/state/components.h"

class DiscLaunchSystem final : public sim::SystemMainThread,
                               public ISignalOnTriggerEnter2D,
                               public ISignalOnCollisionEnter2D {
 public:
  DiscLaunchSystem() : SystemMainThread(false) {}
  void OnEnabled(Frame& f) override;
  void OnDisabled(Frame& f) override;
  void Update(Frame& f) override;
  // The physics step's reports: an entity entered a trigger; two parties began touching.
  void OnTriggerEnter2D(Frame& f, EntityRef trigger, EntityRef entered) override;
  void OnCollisionEnter2D(Frame& f, const sim::physics::ContactReport& contact) override;

  static void LaunchDisc(Frame& f, Match& m);
  static void HandleScoredGoal(Frame& f, Match& m, PlayerRef scoringPlayer);
};
