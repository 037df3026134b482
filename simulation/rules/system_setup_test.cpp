/*
 * Pins down the match's system list and the names of its component types. The first test flattens
 * the tree of systems and compares names and start states with a table, row by row. The second
 * works on the component registry, a single instance shared by the whole process.
 */
#include "simulation/rules/system_setup.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sim/component_registry.h"
#include "simulation/rules/rules_state.h"

namespace {

struct Entry {
  std::string name;
  bool startEnabled;
};

// Walks depth first and writes a group before its children, which is the order of the expected
// table.
void Flatten(const sim::SystemBase& s, std::vector<Entry>& out) {
  std::string name = s.Name();
  // Cuts everything up to the last "::", so "rules::CustomDragSystem" becomes "CustomDragSystem";
  // a group title without "::" stays whole.
  if (const size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  out.push_back({name, s.StartEnabled()});
  if (const auto* group = dynamic_cast<const sim::SystemGroup*>(&s))
    for (const auto& child : group->Children()) Flatten(*child, out);
}

TEST(SystemSetupTest, ListsTheSystemsInMatchOrderWithTheirStartState) {
  const auto roots = SystemSetup::CreateSystems(nullptr, nullptr);
  // Counts the top level only; with the children of the groups the flattened list has 38 entries.
  ASSERT_EQ(roots.size(), 18u);
  std::vector<Entry> all;
  for (const auto& s : roots) Flatten(*s, all);
  // False marks a system that waits to be switched on, such as TurnSystem, which TurnStartSystem
  // enables as it is left.
  const std::vector<Entry> expected = {
      {"ViewCullingSystem2D", true}, {"MatchPhysicsSystem2D", true}, {"EntityPrototypeSystem", true},
      {"InitializationSystem", true}, {"CustomDragSystem", true}, {"SmoothTransitionUpdateSystem", true},
      {"CommandSystem", true}, {"ReadySystem", true}, {"TurnSystem", false},
      {"Timers & Countdowns", true}, {"FormationSelectCountdownSystem", false}, {"StartCountdownSystem", false},
      {"TurnTimerSystem", false}, {"TurnDisconnectTimerSystem", false},
      {"Match Phases", true}, {"WaitingForPlayersSystem", false}, {"FormationSelectSystem", false},
      {"MatchStartSystem", false}, {"RoundStartSystem", false}, {"TurnStartSystem", false},
      {"DiscSelectSystem", false}, {"DiscPrimeSystem", false}, {"DiscLaunchSystem", false},
      {"CurveShotSystem", false}, {"TurnEndSystem", false}, {"RoundEndSystem", false}, {"MatchEndSystem", false},
      {"Gameplay", true}, {"GoalToWinSystem", false}, {"GameTimerSystem", false}, {"PenaltySystem", false},
      {"KnockoutSystem", false},
      {"BotDebuggerSystem", true}, {"MatchPhaseSystem", true}, {"DeadlineSystem", false},
      {"SmoothTransitionComponentSystem", true}, {"PlayerSystem", true}, {"SetupBotSystem", true},
  };
  // Must stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(all.size(), expected.size());
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(all[i].name, expected[i].name) << i;
    EXPECT_EQ(all[i].startEnabled, expected[i].startEnabled) << expected[i].name;
  }
}

}  // namespace

namespace {

// A type of this test's own, used only to claim a name that is already taken.
struct SecondBall {
  int32_t Value = 0;
};

TEST(ComponentNamesTest, EveryComponentTypeOfAMatchHasItsOwnName) {
  sim::ComponentRegistry& registry = sim::ComponentRegistry::Instance();
  registry.RegisterOnce(&rules::RegisterRulesComponents);
  std::set<std::string> names;
  // insert() reports false for a name already in the set, so a repeated name fails and is printed.
  for (int i = 0; i < registry.Count(); ++i) EXPECT_TRUE(names.insert(registry.Info(i).Name).second) << registry.Info(i).Name;
  // A second type under a taken name is refused, and the table stays as it was.
  const int before = registry.Count();
  EXPECT_THROW(registry.Register<SecondBall>("Ball"), std::logic_error);
  EXPECT_EQ(registry.Count(), before);
  // The refused type must not keep an id either: -1 is the value of a type without a place in the
  // table.
  EXPECT_EQ(sim::ComponentTypeId<SecondBall>::Value, -1);
}

}  // namespace
