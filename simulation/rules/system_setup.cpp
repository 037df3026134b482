/*
 * Builds a new list of the match's systems and hands ownership to the caller. Nine systems come
 * first, then three named groups, then six more; the groups hold 20 further systems. Any change to
 * the order, the names or the grouping must also be made in the expected table of
 * system_setup_test.cpp.
 */
#include "simulation/rules/system_setup.h"

#include "simulation/messages/commands.h"
#include "simulation/rules/custom_drag_system.h"
#include "simulation/rules/disc_launch_system.h"
#include "simulation/rules/disc_systems.h"
#include "simulation/rules/formation_systems.h"
#include "simulation/rules/gameplay_systems.h"
#include "simulation/rules/kick_mode_systems.h"
#include "simulation/rules/phase_systems.h"
#include "simulation/rules/physics_signals.h"
#include "simulation/rules/player_systems.h"
#include "simulation/rules/reserved_systems.h"
#include "simulation/rules/round_systems.h"
#include "simulation/rules/smooth_transition.h"
#include "simulation/rules/turn_systems.h"
#include "simulation/rules/entity_prototype_system.h"

namespace {

// Builds a group's children in the order of the type arguments, because a fold over the comma
// operator runs from left to right. The systems are pushed one by one since a unique_ptr cannot be
// copied out of an initializer list.
template <class... Ts>
std::vector<std::unique_ptr<sim::SystemBase>> Make() {
  std::vector<std::unique_ptr<sim::SystemBase>> list;
  (list.push_back(std::make_unique<Ts>()), ...);
  return list;
}

}  // namespace

std::vector<std::unique_ptr<sim::SystemBase>> SystemSetup::CreateSystems(const RuntimeConfig*, const SimulationConfig*) {
  std::vector<std::unique_ptr<sim::SystemBase>> list;
  list.push_back(std::make_unique<ViewCullingSystem2D>());
  list.push_back(std::make_unique<rules::MatchPhysicsSystem2D>());
  list.push_back(std::make_unique<rules::EntityPrototypeSystem>());
  list.push_back(std::make_unique<InitializationSystem>());
  list.push_back(std::make_unique<rules::CustomDragSystem>());
  list.push_back(std::make_unique<rules::SmoothTransitionUpdateSystem>());
  list.push_back(std::make_unique<CommandSystem>());
  list.push_back(std::make_unique<ReadySystem>());
  list.push_back(std::make_unique<TurnSystem>());
  // A group takes one place in the top-level list, however many children it has. The timers stand
  // ahead of the phases, so TurnTimerSystem has its turn before TurnEndSystem within a step.
  list.push_back(std::make_unique<sim::SystemGroup>(
      "Timers & Countdowns",
      Make<FormationSelectCountdownSystem, StartCountdownSystem, TurnTimerSystem, TurnDisconnectTimerSystem>()));
  list.push_back(std::make_unique<sim::SystemGroup>(
      "Match Phases", Make<WaitingForPlayersSystem, FormationSelectSystem, MatchStartSystem, RoundStartSystem,
                           TurnStartSystem, DiscSelectSystem, DiscPrimeSystem, DiscLaunchSystem, CurveShotSystem,
                           TurnEndSystem, RoundEndSystem, MatchEndSystem>()));
  list.push_back(std::make_unique<sim::SystemGroup>(
      "Gameplay", Make<GoalToWinSystem, GameTimerSystem, PenaltySystem, KnockoutSystem>()));
  list.push_back(std::make_unique<BotDebuggerSystem>());
  // Stands after the groups, whose systems ask for phase changes: TurnTimerSystem, TurnStartSystem
  // and TurnEndSystem all call RequestPhase.
  list.push_back(std::make_unique<MatchPhaseSystem>());
  list.push_back(std::make_unique<DeadlineSystem>());
  list.push_back(std::make_unique<rules::SmoothTransitionComponentSystem>());
  list.push_back(std::make_unique<PlayerSystem>());
  list.push_back(std::make_unique<SetupBotSystem>());
  return list;
}
