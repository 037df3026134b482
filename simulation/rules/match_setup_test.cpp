/*
 * Exercises rules::CheckMatchSetup by building a small frame for each case and searching the
 * returned text for a fragment. No case supplies a map, so even acceptable formations produce a
 * problem. The missing-map message therefore shows that the formation checks were passed.
 */
#include <gtest/gtest.h>

#include "simulation/rules/formation.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/rules_state.h"

namespace rules {
namespace {

// A frame with no systems and no map over a formation list of `formations`
// entries, the last `penaltySetups` of them in group 1.
std::string ProblemOf(int32_t updateRate, int formations, Gameplay mode = Gameplay::GoalToWin, int penaltySetups = 0) {
  auto assets = std::make_shared<sim::AssetDatabase>();
  auto list = std::make_shared<FormationList>();
  // The configuration refers to the list by this number. Formations count up from 100, so the two
  // cannot collide.
  list->Guid = 77;
  for (int i = 0; i < formations; ++i) {
    auto formation = std::make_shared<Formation>();
    formation->Guid = 100 + i;
    // With 3 formations and 1 penalty set-up only i = 2 lands in group 1; with 0 set-ups none
    // does.
    formation->Group = i >= formations - penaltySetups ? 1 : 0;
    list->Values.push_back(formation->Guid);
    assets->Add(formation);
  }
  assets->Add(list);
  auto config = std::make_shared<RuntimeConfig>();
  config->Formations.Id = 77;
  config->GameplayConfig.Gameplay = static_cast<uint8_t>(mode);
  // Set in every case, though it matters to the clock mode: the goal-limit case has the same value
  // and is expected to get past the formations without a group 1 entry.
  config->GameplayConfig.MatchExtraTimeDuration = Fixed::FromInt(60);
  sim::SimulationSetup setup;
  setup.Session = {2, updateRate};
  setup.RuntimeConfig = config;
  setup.RegisterComponents = &RegisterRulesComponents;
  setup.Assets = assets;
  Frame f(std::make_shared<sim::SimulationContext>(std::move(setup)));
  return CheckMatchSetup(f);
}

TEST(MatchSetupTest, NamesWhatKeepsAMatchFromStarting) {
  struct Case {
    const char* name;
    std::string problem;
    const char* expected;
  };
  const Case cases[] = {
      {"zero rate", ProblemOf(0, 3), "positive update rate, not 0"},
      {"empty list", ProblemOf(60, 0), "holds no formation"},
      {"penalty without set-ups", ProblemOf(60, 3, Gameplay::Penalty), "holds no penalty set-up (group 1)"},
      {"knockout without set-ups", ProblemOf(60, 3, Gameplay::Knockout), "holds no penalty set-up (group 1)"},
      {"clock with extra time", ProblemOf(60, 3, Gameplay::RegularTime), "holds no penalty set-up (group 1)"},
      // Past the formations, the map is what is missing.
      {"goal limit", ProblemOf(60, 3), "the map 0 is not among the match's assets"},
      {"penalty with a set-up", ProblemOf(60, 3, Gameplay::Penalty, 1), "the map 0 is not among"},
  };
  // Compares a fragment, so the rest of the wording may change freely. EXPECT lets the remaining
  // cases run after a failure.
  for (const Case& c : cases) EXPECT_NE(c.problem.find(c.expected), std::string::npos) << c.name << ": " << c.problem;
}

}  // namespace
}  // namespace rules
