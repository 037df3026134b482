#pragma once
// The systems of the match's start and end and the phase machine.

#include "platform/sim/frame.h"
#include "platform/sim/system.h"
#include "simulation/messages/signals.h"
#include "simulation/state/components.h"

// Sets up the match state, the players and the discs when the simulation starts.
class InitializationSystem final : public sim::SystemSignalsOnly {
 public:
  void OnInit(sim::Frame& f) override;
};

// Follows each player's presence in verified steps.
class ReadySystem final : public sim::SystemMainThread {
 public:
  void Update(sim::Frame& f) override;
};

class WaitingForPlayersSystem final : public sim::SystemMainThread {
 public:
  WaitingForPlayersSystem() : SystemMainThread(false) {}
  void Update(sim::Frame& f) override;
};

class MatchStartSystem final : public sim::SystemSignalsOnly {
 public:
  MatchStartSystem() : SystemSignalsOnly(false) {}
  void OnEnabled(sim::Frame& f) override;
  void OnDisabled(sim::Frame& f) override;
};

class StartCountdownSystem final : public sim::SystemMainThread {
 public:
  StartCountdownSystem() : SystemMainThread(false) {}
  void OnEnabled(sim::Frame& f) override;
  void Update(sim::Frame& f) override;
};

class DeadlineSystem final : public sim::SystemMainThread {
 public:
  DeadlineSystem() : SystemMainThread(false) {}
  void OnInit(sim::Frame& f) override;
  void Update(sim::Frame& f) override;
};

class MatchEndSystem final : public sim::SystemSignalsOnly {
 public:
  MatchEndSystem() : SystemSignalsOnly(false) {}
  void OnEnabled(sim::Frame& f) override;
};

// The phase machine; also the listener of the commands that apply in every phase.
class MatchPhaseSystem final : public sim::SystemMainThread,
                               public ISignalOnCommandReceivedPing,
                               public ISignalOnCommandEnableCurveShot,
                               public ISignalOnCommandForfeit,
                               public ISignalOnCommandEndMatch,
                               public ISignalOnCommandTimeOut,
                               public ISignalOnCommandGoalScoredDebug {
 public:
  void OnInit(sim::Frame& f) override;
  void Update(sim::Frame& f) override;

  void OnCommandReceivedPing(sim::Frame& f, int32_t player, int32_t ping) override;
  void OnCommandEnableCurveShot(sim::Frame& f, int32_t player, uint8_t enable) override;
  void OnCommandForfeit(sim::Frame& f, int32_t player) override;
  void OnCommandEndMatch(sim::Frame& f, int32_t player) override;
  void OnCommandTimeOut(sim::Frame& f, int32_t player) override;
  void OnCommandGoalScoredDebug(sim::Frame& f, int32_t player) override;

  static void CheckNextPhase(sim::Frame& f, Match& m);
  static void EnterPhase(sim::Frame& f, Match& m);
  static void ExitPhase(sim::Frame& f, Match& m);
  // The system that runs a phase; std::invalid_argument for a phase without one.
  static std::type_index GetMatchPhaseSystemType(MatchPhase phase);
};
