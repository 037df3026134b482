#include <gtest/gtest.h>

#include "simulation/rules/formation.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/rules_state.h"

namespace rules {
namespace {

// A frame with no systems over a formation list of `formations` entries.
std::string ProblemOf(int32_t updateRate, int formations) {
  auto assets = std::make_shared<sim::AssetDatabase>();
  auto list = std::make_shared<FormationList>();
  list->Guid = 77;
  for (int i = 0; i < formations; ++i) {
    auto formation = std::make_shared<Formation>();
    formation->Guid = 100 + i;
    list->Values.push_back(formation->Guid);
    assets->Add(formation);
  }
  assets->Add(list);
  auto config = std::make_shared<RuntimeConfig>();
  config->Formations.Id = 77;
  sim::SimulationSetup setup;
  setup.Session = {2, updateRate};
  setup.RuntimeConfig = config;
  setup.RegisterComponents = &RegisterRulesComponents;
  setup.Assets = assets;
  Frame f(std::make_shared<sim::SimulationContext>(std::move(setup)));
  return CheckMatchSetup(f);
}

TEST(MatchSetupTest, NamesWhatKeepsAMatchFromStarting) {
  EXPECT_EQ(ProblemOf(60, 3), "");
  EXPECT_NE(ProblemOf(0, 3).find("positive update rate, not 0"), std::string::npos);
  EXPECT_NE(ProblemOf(60, 0).find("holds no formation"), std::string::npos);
}

}  // namespace
}  // namespace rules
