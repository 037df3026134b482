#pragma once
// Rounds: the set-up of discs and ball, and the goal celebration or foul
// sequence that ends a round with the goal limit and the next round's starter.

#include "platform/sim/system.h"
#include "simulation/state/components.h"

class RoundStartSystem final : public sim::SystemMainThread {
 public:
  RoundStartSystem() : SystemMainThread(false) {}
  void OnEnabled(Frame& f) override;
  void Update(Frame& f) override;
  static void Setup(Frame& f, Match& m, Fixed duration);
  static void FinishSetupCheck(Frame& f, Match& m);
};

class RoundEndSystem final : public sim::SystemMainThread {
 public:
  RoundEndSystem() : SystemMainThread(false) {}
  void OnEnabled(Frame& f) override;
  void OnDisabled(Frame& f) override;
  void Update(Frame& f) override;
  static void EndGoalCelibration(Frame& f, Match& m);
  static bool ShouldEndMatch(Frame& f, Match& m);
};
