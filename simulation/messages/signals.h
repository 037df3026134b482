#pragma once
// The game's signals: synchronous calls inside a step to every enabled system
// that implements the signal's interface, in system order. FrameSignals raises
// them on a frame. `player` is a player index (0 or 1), `m` the frame's Match.

#include <cstdint>

#include "simulation/state/components.h"
#include "simulation/state/sim_types.h"

struct ISignalOnWaitingPlayerData {
  virtual ~ISignalOnWaitingPlayerData() = default;
  virtual void OnWaitingPlayerData(Frame& f, int32_t countdown) = 0;
};
struct ISignalOnPlayerReady {
  virtual ~ISignalOnPlayerReady() = default;
  virtual void OnPlayerReady(Frame& f, Match* m, int32_t player) = 0;
};
struct ISignalOnPlayerNotReady {
  virtual ~ISignalOnPlayerNotReady() = default;
  virtual void OnPlayerNotReady(Frame& f, Match* m, int32_t player) = 0;
};
struct ISignalOnCommandSelectFormation {
  virtual ~ISignalOnCommandSelectFormation() = default;
  virtual void OnCommandSelectFormation(Frame& f, int32_t player, int32_t formationSelection) = 0;
};
struct ISignalOnCommandKeepFormation {
  virtual ~ISignalOnCommandKeepFormation() = default;
  virtual void OnCommandKeepFormation(Frame& f, int32_t player) = 0;
};
struct ISignalOnCommandSelectDisc {
  virtual ~ISignalOnCommandSelectDisc() = default;
  virtual void OnCommandSelectDisc(Frame& f, int32_t player, int32_t discSelection) = 0;
};
struct ISignalOnCommandReleaseDisc {
  virtual ~ISignalOnCommandReleaseDisc() = default;
  virtual void OnCommandReleaseDisc(Frame& f, int32_t player) = 0;
};
struct ISignalOnCommandReselectDisc {
  virtual ~ISignalOnCommandReselectDisc() = default;
  virtual void OnCommandReselectDisc(Frame& f, int32_t player) = 0;
};
struct ISignalOnCommandSkipTurn {
  virtual ~ISignalOnCommandSkipTurn() = default;
  virtual void OnCommandSkipTurn(Frame& f, int32_t player) = 0;
};
struct ISignalOnCommandForfeit {
  virtual ~ISignalOnCommandForfeit() = default;
  virtual void OnCommandForfeit(Frame& f, int32_t player) = 0;
};
struct ISignalOnCommandEndMatch {
  virtual ~ISignalOnCommandEndMatch() = default;
  virtual void OnCommandEndMatch(Frame& f, int32_t player) = 0;
};
struct ISignalOnCommandTimeOut {
  virtual ~ISignalOnCommandTimeOut() = default;
  virtual void OnCommandTimeOut(Frame& f, int32_t player) = 0;
};
struct ISignalOnCommandReceivedPing {
  virtual ~ISignalOnCommandReceivedPing() = default;
  virtual void OnCommandReceivedPing(Frame& f, int32_t player, int32_t ping) = 0;
};
struct ISignalOnCommandGoalScoredDebug {
  virtual ~ISignalOnCommandGoalScoredDebug() = default;
  virtual void OnCommandGoalScoredDebug(Frame& f, int32_t player) = 0;
};
struct ISignalOnCommandEnableCurveShot {
  virtual ~ISignalOnCommandEnableCurveShot() = default;
  virtual void OnCommandEnableCurveShot(Frame& f, int32_t player, uint8_t enable) = 0;
};
struct ISignalOnBotTurnChanged {
  virtual ~ISignalOnBotTurnChanged() = default;
  virtual void OnBotTurnChanged(Frame& f, Bool32 isBotTurn) = 0;
};

// Raises the game's signals on one frame.
class FrameSignals {
 public:
  explicit FrameSignals(Frame& f) : f_(f) {}

  void OnWaitingPlayerData(int32_t countdown) {
    f_.Signal(&ISignalOnWaitingPlayerData::OnWaitingPlayerData, countdown);
  }
  void OnPlayerReady(Match* m, int32_t player) { f_.Signal(&ISignalOnPlayerReady::OnPlayerReady, m, player); }
  void OnPlayerNotReady(Match* m, int32_t player) {
    f_.Signal(&ISignalOnPlayerNotReady::OnPlayerNotReady, m, player);
  }
  void OnCommandSelectFormation(int32_t player, int32_t formationSelection) {
    f_.Signal(&ISignalOnCommandSelectFormation::OnCommandSelectFormation, player, formationSelection);
  }
  void OnCommandKeepFormation(int32_t player) {
    f_.Signal(&ISignalOnCommandKeepFormation::OnCommandKeepFormation, player);
  }
  void OnCommandSelectDisc(int32_t player, int32_t discSelection) {
    f_.Signal(&ISignalOnCommandSelectDisc::OnCommandSelectDisc, player, discSelection);
  }
  void OnCommandReleaseDisc(int32_t player) { f_.Signal(&ISignalOnCommandReleaseDisc::OnCommandReleaseDisc, player); }
  void OnCommandReselectDisc(int32_t player) {
    f_.Signal(&ISignalOnCommandReselectDisc::OnCommandReselectDisc, player);
  }
  void OnCommandSkipTurn(int32_t player) { f_.Signal(&ISignalOnCommandSkipTurn::OnCommandSkipTurn, player); }
  void OnCommandForfeit(int32_t player) { f_.Signal(&ISignalOnCommandForfeit::OnCommandForfeit, player); }
  void OnCommandEndMatch(int32_t player) { f_.Signal(&ISignalOnCommandEndMatch::OnCommandEndMatch, player); }
  void OnCommandTimeOut(int32_t player) { f_.Signal(&ISignalOnCommandTimeOut::OnCommandTimeOut, player); }
  void OnCommandReceivedPing(int32_t player, int32_t ping) {
    f_.Signal(&ISignalOnCommandReceivedPing::OnCommandReceivedPing, player, ping);
  }
  void OnCommandGoalScoredDebug(int32_t player) {
    f_.Signal(&ISignalOnCommandGoalScoredDebug::OnCommandGoalScoredDebug, player);
  }
  void OnCommandEnableCurveShot(int32_t player, uint8_t enable) {
    f_.Signal(&ISignalOnCommandEnableCurveShot::OnCommandEnableCurveShot, player, enable);
  }
  void OnBotTurnChanged(Bool32 isBotTurn) { f_.Signal(&ISignalOnBotTurnChanged::OnBotTurnChanged, isBotTurn); }

 private:
  Frame& f_;
};

inline FrameSignals Signals(Frame& f) { return FrameSignals(f); }
