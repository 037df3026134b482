#pragma once
// Turns: whose turn it is, the turn's clocks, a player dropping out during a
// turn, and the end of a turn with discs put back out of the goals.

#include "platform/sim/system.h"
#include "simulation/messages/signals.h"
#include "simulation/state/components.h"

class TurnStartSystem final : public sim::SystemSignalsOnly {
 public:
  TurnStartSystem() : SystemSignalsOnly(false) {}
  void OnEnabled(Frame& f) override;
  void OnDisabled(Frame& f) override;
  static bool IsBallTouchingWall(Frame& f);
  static bool CheckBallRelativeToWall(Frame& f, Fixed additionalRadius);
};

// Enabled while a turn is played: picks the turn timer or the disconnect timer.
class TurnSystem final : public sim::SystemSignalsOnly, public ISignalOnPlayerReady, public ISignalOnPlayerNotReady {
 public:
  TurnSystem() : SystemSignalsOnly(false) {}
  void OnEnabled(Frame& f) override;
  void OnDisabled(Frame& f) override;
  void OnPlayerReady(Frame& f, Match* m, int32_t player) override;
  void OnPlayerNotReady(Frame& f, Match* m, int32_t player) override;
  static void IncrementTurnDisconnect(Frame& f, int32_t player);
};

class TurnTimerSystem final : public sim::SystemMainThread {
 public:
  TurnTimerSystem() : SystemMainThread(false) {}
  void Update(Frame& f) override;
};

class TurnDisconnectTimerSystem final : public sim::SystemMainThread {
 public:
  TurnDisconnectTimerSystem() : SystemMainThread(false) {}
  void Update(Frame& f) override;
};

class TurnEndSystem final : public sim::SystemMainThread {
 public:
  TurnEndSystem() : SystemMainThread(false) {}
  void OnEnabled(Frame& f) override;
  void Update(Frame& f) override;
  static void StartNextTurnCheck(Frame& f, Match& m);
  static void ResetDiscs(Frame& f);
};
