/*
 * Drives an Animator frame by frame through a small controller and checks the states it enters.
 * The fixture runs one frame in SetUp, so each test begins with the animator already in its
 * default state.
 */
#include "platform/engine/animator.h"

#include <gtest/gtest.h>

#include "platform/engine/test_support.h"

namespace engine {
namespace {

// No defaultState is given, so "idle" is entered because it is listed first. "wave" names both a
// state and a trigger, which do not clash because states and parameters are looked up separately.
std::shared_ptr<AnimatorController> RefereeLike() {
  using Mode = AnimatorCondition::Mode;
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"state", AnimatorParameterType::Int},
                   {"speed", AnimatorParameterType::Float},
                   {"wave", AnimatorParameterType::Trigger},
                   {"happy", AnimatorParameterType::Bool}};
  c->states = {{"idle", "idle", true, 1}, {"whistle", "whistle", false, 2}, {"wave", "wave", false, 1},
               {"cheer", "cheer", true, 1}};
  c->transitions = {
      {"*", "whistle", {{"state", Mode::Equals, 1}}, -1},
      {"whistle", "idle", {{"state", Mode::Equals, 0}}, -1},
      {"idle", "wave", {{"wave", Mode::If, 0}}, -1},
      {"wave", "idle", {}, 1.0f},  // back when the wave has played
      {"idle", "cheer", {{"happy", Mode::If, 0}, {"speed", Mode::Greater, 0.5f}}, -1},
  };
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* o = loop.runtime.CreateObject("referee");
    animator = o->AddComponent<Animator>();
    animator->controller = RefereeLike();
    // Added before the first frame so that the entry into "idle" made by Start is recorded too.
    animator->onStateEnter.AddListener([this](const AnimatorState& s) { entered.push_back(s.name); });
    loop.Frame();
  }
  FakeLoop loop;
  Animator* animator = nullptr;
  std::vector<std::string> entered;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndFollowsAnIntParameter) {
  EXPECT_EQ(animator->CurrentState(), "idle");
  animator->SetInteger("state", 1);
  loop.Frame();
  EXPECT_EQ(animator->CurrentState(), "whistle");
  loop.Frame();
  EXPECT_EQ(animator->CurrentState(), "whistle") << "an any-state transition does not re-enter its own target";
  animator->SetInteger("state", 0);
  loop.Frame();
  EXPECT_EQ(entered, (std::vector<std::string>{"idle", "whistle", "idle"}));
}

TEST_F(AnimatorTest, ATriggerIsUsedUpAndExitTimeWaitsForTheState) {
  animator->SetTrigger("wave");
  // The 0.1 seconds of this frame are not carried into "wave", whose clock starts at 0.
  loop.Frame(0.1);
  EXPECT_EQ(animator->CurrentState(), "wave");
  EXPECT_FALSE(animator->GetBool("wave"));
  loop.Frame(0.5);
  EXPECT_EQ(animator->CurrentState(), "wave");
  // The state's time goes from 0.5 to 1.1, past its duration of 1, and the transition with exit
  // time 1.0 and no conditions is taken.
  loop.Frame(0.6);
  EXPECT_EQ(animator->CurrentState(), "idle");
  loop.Frame(0.1);
  EXPECT_EQ(animator->CurrentState(), "idle") << "the trigger was spent";
}

TEST_F(AnimatorTest, AllConditionsMustHoldAndWrongNamesOrTypesAreRefused) {
  animator->SetBool("happy", true);
  // 0.2 is not above the threshold of 0.5, so "happy" alone does not lead to "cheer".
  animator->SetFloat("speed", 0.2f);
  loop.Frame();
  EXPECT_EQ(animator->CurrentState(), "idle");
  animator->SetFloat("speed", 0.9f);
  animator->SetInteger("speed", 7);   // wrong type: refused
  animator->SetInteger("nothing", 1); // unknown: refused
  // The refused integer has left the earlier float in place.
  EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.9f);
  EXPECT_FALSE(animator->HasParameter("nothing"));
  loop.Frame();
  EXPECT_EQ(animator->CurrentState(), "cheer");
  EXPECT_FALSE(animator->Play("unknown"));
  EXPECT_TRUE(animator->Play("idle"));
}

}  // namespace
}  // namespace engine
