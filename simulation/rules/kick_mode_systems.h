#pragma once
// The kick modes: the penalty shoot-out and the knockout kicks that follow a
// level one. Both set up every kick at its turn's start through the common
// base: the ball on a penalty spot, the kicker in the kick set-up and the
// defender in one of the penalty set-ups of the formation list.

#include <vector>

#include "simulation/rules/formation.h"
#include "simulation/rules/gameplay_systems.h"

// The kick state, kept in the frame so that copies and rollback carry it.
struct KickState {
  int32_t Selected = 0;  // index among the penalty set-ups
  int32_t LastP1Score = 0;
  int32_t LastP2Score = 0;
  int32_t KnockoutKicks = 0;  // kicks set up since the knockout began
};

void Serialize(sim::StateStream& s, KickState& k);

class TrickshotSystem : public GameplaySystem {
 public:
  static constexpr int32_t MaxTurn = 10;
  enum Phase : int32_t { LastRound = 0, Deciding = 1 };

  using GameplaySystem::GameplaySystem;
  void OnEnabled(Frame& f) override;

  // The penalty set-ups (group 1), in list order.
  static std::vector<const Formation*> PenaltyFormations(Frame& f);
  static KickState& State(Frame& f);
  // Knockout kicks still level after this many are decided by lot, so that every
  // match ends even when neither side can score.
  static constexpr int32_t MaxKnockoutKicks = 40;

  // The set-up's ball spot for the kick: as it stands on odd kicks and mirrored
  // through the centre on even ones.
  static FixedVector2 KickSpot(FixedVector2 ballPosition, int32_t gameTurn);

  void CheckPhase(Frame& f, Match& m);
  virtual void NewTurnStarted(Frame& f, Match& m);
  static void SetFormation(Frame& f, Match& m);
  static void SwicthFormation(Frame& f, Match& m);
};

class PenaltySystem final : public TrickshotSystem {
 public:
  PenaltySystem() : TrickshotSystem(Gameplay::Penalty) {}
  void OnEnabled(Frame& f) override;
  void Update(Frame& f) override;

 private:
  void Finish(Frame& f, Match& m, int32_t loser);
};

class KnockoutSystem final : public TrickshotSystem {
 public:
  KnockoutSystem() : TrickshotSystem(Gameplay::Knockout) {}
  void OnEnabled(Frame& f) override;
  void OnDisabled(Frame& f) override;
  void Update(Frame& f) override;
  void NewTurnStarted(Frame& f, Match& m) override;
};
