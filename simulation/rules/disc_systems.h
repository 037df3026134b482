/*
 * Declares two systems that act only on signals and pass a turn along through the match phase and
 * TurnData.DiscSelection.
 */
#pragma once
// A human player's choice of disc: select or skip, then release or reselect.

#include "platform/sim/system.h"
#include "simulation/messages/signals.h"
#include "simulation/state/components.h"

class DiscSelectSystem final : public sim::SystemSignalsOnly,
                               public ISignalOnCommandSelectDisc,
                               public ISignalOnCommandSkipTurn {
 public:
  DiscSelectSystem() : SystemSignalsOnly(false) {}
  void OnEnabled(Frame& f) override;
  void OnCommandSelectDisc(Frame& f, int32_t player, int32_t discSelection) override;
  void OnCommandSkipTurn(Frame& f, int32_t player) override;
  // Stores the index unchecked: OnCommandSelectDisc has tested the turn and the range, so any
  // other caller must pass 0 to PlayerDiscCount - 1.
  static void SelectDisc(Frame& f, Match& m, int32_t discSelection);
  // Tests the disc named by DiscSelection; the index argument is not read.
  static bool isDiscCloseToWall(Frame& f, Match& m, int32_t discIndex);
  static void SkipTurn(Frame& f, Match& m);
};

class DiscPrimeSystem final : public sim::SystemSignalsOnly,
                              public ISignalOnCommandReleaseDisc,
                              public ISignalOnCommandReselectDisc,
                              public ISignalOnPlayerNotReady {
 public:
  DiscPrimeSystem() : SystemSignalsOnly(false) {}
  void OnEnabled(Frame& f) override;
  void OnCommandReleaseDisc(Frame& f, int32_t player) override;
  void OnCommandReselectDisc(Frame& f, int32_t player) override;
  void OnPlayerNotReady(Frame& f, Match* m, int32_t player) override;
  // Leaves DiscSelection in place, since the launch reads it.
  static void ReleaseDisc(Frame& f, Match& m);
  // Does nothing on a bot turn, but leaves the check of whose turn it is to the caller.
  static void ReselectDisc(Frame& f, Match& m);
};
