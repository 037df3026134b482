#pragma once
// The gameplay modes: the base that starts the configured mode and switches
// between modes, first-to-N goals, and regular time with its extra time. The
// penalty and knockout modes hold their places here; their kicks come later.

#include <typeindex>

#include "platform/sim/system.h"
#include "simulation/state/components.h"

class GameplaySystem : public sim::SystemMainThread {
 public:
  explicit GameplaySystem(Gameplay gameplay) : SystemMainThread(false), gameplay_(gameplay) {}
  void OnInit(Frame& f) override;
  void Update(Frame&) override {}

  Gameplay Mode() const { return gameplay_; }
  virtual void UpdateGameMode(Frame& f, Match& m, Gameplay nextMode);
  // std::invalid_argument for a value that is not one of the four modes.
  static std::type_index GetMatchPhaseSystemType(Gameplay gameplay);
  static void UpdateGamePhase(Frame& f, int32_t nextPhase);
  static void SkipCurrentTurn(Match& m, MatchPhase nextPhase);
  // Stops every body and glides the ball to `position` over half a second.
  static void MoveBall(Frame& f, FixedVector2 position);

 private:
  Gameplay gameplay_;
};

class GoalToWinSystem final : public GameplaySystem {
 public:
  GoalToWinSystem() : GameplaySystem(Gameplay::GoalToWin) {}
};

class GameTimerSystem final : public GameplaySystem {
 public:
  static constexpr int32_t kNormal = 0;
  static constexpr int32_t kExtraTime = 1;
  GameTimerSystem() : GameplaySystem(Gameplay::RegularTime) {}
  void Update(Frame& f) override;
};

// The shoot-out and the knockout kicks: a later piece of work fills them in.
class TrickshotSystem : public GameplaySystem {
 public:
  using GameplaySystem::GameplaySystem;
  void OnEnabled(Frame& f) override;
};

class PenaltySystem final : public TrickshotSystem {
 public:
  PenaltySystem() : TrickshotSystem(Gameplay::Penalty) {}
};

class KnockoutSystem final : public TrickshotSystem {
 public:
  KnockoutSystem() : TrickshotSystem(Gameplay::Knockout) {}
};
