#pragma once
// The gameplay modes: the base that starts the configured mode and switches
// between modes, first-to-N goals, and regular time with its extra time. The
// penalty and knockout modes build on the base in kick_mode_systems.h.

#include <typeindex>

#include "platform/sim/system.h"
#include "simulation/rules/formation.h"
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
  // The kicker's built-in set-up of the penalty and knockout kicks (not from the formation list).
  static Formation GetKickFormation();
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

// The penalty and knockout modes are in kick_mode_systems.h.
