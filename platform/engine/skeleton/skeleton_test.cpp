/*
 * Checks the path from JSON text to drawn quads: parsing and its refusals, bone transforms,
 * animation playback, and a graphic driven by an animator. The transform and playback tests share
 * one small in-memory figure whose times and angles make the expected numbers easy to work out.
 * The tests of shipped figures and of the graphic read files from the content folder, so changes
 * to those files can fail them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/skeleton/animation_state.h"
#include "platform/engine/skeleton/skeleton.h"
#include "platform/engine/skeleton/skeleton_data.h"
#include "platform/engine/skeleton/skeleton_graphic.h"
#include "platform/engine/test_support.h"

namespace engine::skeleton {
namespace {

// The tests index into this figure by position: bones root 0, upper 1, lower 2; slots hand 0, flag
// 1. Reordering it breaks them. The animator names no default state and the condition gives no
// mode, so both optional forms are parsed too.
constexpr const char* kArm = R"({
  "size": [200, 100],
  "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "x": 10, "rotation": 90},
            {"name": "lower", "parent": "upper", "x": 20}],
  "slots": [{"name": "hand", "bone": "lower", "sprite": "star", "width": 8, "height": 4},
            {"name": "flag", "bone": "root", "sprite": ""}],
  "animations": {
    "wave": {"duration": 1,
      "bones": {"upper": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
      "slots": {"flag": {"attachment": [{"time": 0, "sprite": ""}, {"time": 0.5, "sprite": "card_yellow"}]}},
      "events": [{"time": 0.25, "name": "tick", "string": "a"}, {"time": 0.75, "name": "tock", "int": 3}]},
    "step": {"duration": 2,
      "bones": {"root": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 1, "x": 50}]}}}
  },
  "animator": {"parameters": {"go": "trigger"}, "states": [{"name": "rest"}, {"name": "waving", "animation": "wave"}],
               "transitions": [{"from": "rest", "to": "waving", "conditions": [{"parameter": "go"}]}]}
})";

std::shared_ptr<const SkeletonData> Arm() {
  LoadResult r = ParseSkeleton(kArm);
  // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
  EXPECT_EQ(r.error, "");
  return r.data;
}

TEST(SkeletonDataTest, ShippedFiguresLoadWithTheirAnimators) {
  for (const char* file : {"animations/referee.json", "animations/goal_celebration.json"}) {
    LoadResult r = LoadSkeleton(file);
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_FALSE(r.data->animations.empty()) << file;
  }
  auto referee = LoadSkeleton("animations/referee.json").data;
  ASSERT_TRUE(referee->animator);
  // Tied to the shipped file: adding a state there means changing this count.
  EXPECT_EQ(referee->animator->states.size(), 4u);
  EXPECT_NE(LoadSkeleton("animations/none.json").error.find("not found"), std::string::npos);
}

// Each case breaks one rule and gives the part of the message that names it, so rewording an error
// in the loader means changing it here as well.
TEST(SkeletonDataTest, BadFiguresAreRefusedWithThePlaceNamed) {
  struct Case {
    const char* json;
    const char* error;  // part of the message
  };
  const Case cases[] = {
      {"{", "not valid JSON"},
      {"[]", "not a JSON object"},
      {R"({"bones": []})", "no bones"},
      {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "unknown parent bone \"b\""},
      {R"({"bones": [{"name": "a"}, {"name": "a", "parent": "a"}]})", "used twice"},
      {R"({"bones": [{"name": "a"}, {"name": "b"}]})", "only the first bone"},
      {R"({"bones": [{"name": "a", "x": "far"}]})", "\"x\" is not a number"},
      {R"({"bones": [{"name": "a", "x": 1e30}]})", "out of range"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "unknown bone \"z\""},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "#zz"}]})", "unknown colour"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"a": {"rotate":
          [{"time": 0.5}, {"time": 0.2}]}}}}})", "not in time order"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"a": {"rotate":
          [{"time": 2}]}}}}})", "outside the animation"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"a": {"rotate":
          [{"time": 0, "curve": "Wobbly"}]}}}}})", "unknown curve"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 9999}}})", "duration out of range"},
      {R"({"bones": [{"name": "a"}], "animator": {"states": [{"name": "s", "animation": "none"}]}})",
       "unknown animation"},
      {R"({"bones": [{"name": "a"}], "animator": {"states": [{"name": "s"}], "transitions":
          [{"from": "s", "to": "s", "conditions": [{"parameter": "p"}]}]}})", "unknown parameter"},
  };
  for (const Case& c : cases) {
    LoadResult r = ParseSkeleton(c.json);
    EXPECT_FALSE(r.data) << c.json;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
  std::string many = R"({"bones": [{"name": "b0"})";
  // b0 and 299 children make 300 bones. They are otherwise valid, so only the limit can refuse the
  // figure.
  for (int i = 1; i < 300; ++i) many += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b0"})";
  many += "]}";
  EXPECT_NE(ParseSkeleton(many).error.find("more than 256"), std::string::npos);
}

// UpdateWorldTransform is not called: the constructor must already leave valid world transforms.
// lower sits 20 along upper's x axis, which points down from (10, 0), so it lands at (10, 20).
TEST(SkeletonTest, ChildBonesFollowTheirParentsTurn) {
  Skeleton s(Arm());
  // upper is turned 90 degrees clockwise (y down): its +x points down the screen.
  const Vec2 lower = s.Bones()[2].world.Apply({0, 0});
  EXPECT_NEAR(lower.x, 10, 1e-4f);
  EXPECT_NEAR(lower.y, 20, 1e-4f);
  EXPECT_NEAR(s.Bones()[2].world.RotationDegrees(), 90, 1e-3f);
}

// Both listeners write to one list, so the order between events and completion is checked as well
// as their number.
TEST(AnimationStateTest, KeysInterpolateEventsFireAndCompletionIsReported) {
  auto data = Arm();
  Skeleton s(data);
  AnimationState state(data);
  std::vector<std::string> seen;
  state.onEvent.AddListener([&](const TrackEntry&, const EventData& e) { seen.push_back(e.name + ":" + e.text); });
  state.onComplete.AddListener([&](const TrackEntry& e) { seen.push_back("complete " + e.animation->name); });
  ASSERT_TRUE(state.SetAnimation(0, "wave", true));
  state.Update(0.5f);
  state.Apply(s);
  // Halfway from 0 to 90 gives 45, added to the setup rotation of 90.
  EXPECT_NEAR(s.Bones()[1].rotation, 90 + 45, 1e-3f);
  // A key takes effect at its own time: the flag's second key is at exactly 0.5.
  EXPECT_EQ(s.Slots()[1].sprite, "card_yellow");
  EXPECT_EQ(seen, (std::vector<std::string>{"tick:a"}));
  state.Update(0.75f);  // 1.25: tock, the loop's end, tick again
  EXPECT_EQ(seen, (std::vector<std::string>{"tick:a", "tock:", "complete wave", "tick:a"}));
  state.Apply(s);
  EXPECT_EQ(s.Slots()[1].sprite, "") << "the next loop starts hidden again";
  EXPECT_EQ(state.SetAnimation(0, "nothing", false), nullptr);
}

// step is 2 long and moves the root to 50 at time 1; wave waits behind it on the same track.
TEST(AnimationStateTest, SteppedKeysJumpAndAQueuedAnimationFollowsACompletedOne) {
  auto data = Arm();
  Skeleton s(data);
  AnimationState state(data);
  int completions = 0;
  state.onComplete.AddListener([&](const TrackEntry&) { ++completions; });
  state.SetAnimation(0, "step", false);
  state.AddAnimation(0, "wave", false);
  state.Update(0.9f);
  state.Apply(s);
  // At 0.9 a linear curve would give 45; stepped holds 0 until the key at 1.
  EXPECT_EQ(s.Bones()[0].position.x, 0);
  state.Update(0.2f);
  state.Apply(s);
  EXPECT_EQ(s.Bones()[0].position.x, 50);
  state.Update(1.0f);  // 2.1: step completes once, wave begins
  EXPECT_EQ(completions, 1);
  ASSERT_TRUE(state.Current(0));
  EXPECT_EQ(state.Current(0)->animation->name, "wave");
  // Far past wave's length of 1: it must report its end once and not again.
  state.Update(5.0f);
  EXPECT_EQ(completions, 2) << "a non-looping animation completes once";
}

TEST(SkeletonGraphicTest, DrawsFittedIntoItsRectAndPlaysWhatItsAnimatorEnters) {
  FakeLoop loop;
  GameObject* o = loop.runtime.CreateObject("arm");
  Animator* animator = nullptr;
  SkeletonGraphic* g = nullptr;
  {
    Runtime::BuildScope scope(loop.runtime);
    animator = o->AddComponent<Animator>();
    g = o->AddComponent<SkeletonGraphic>();
    // Set before the scope closes, because the figure is read when the component wakes.
    g->figure = "animations/referee.json";
  }
  ASSERT_TRUE(g->Loaded());
  loop.Frame();
  EXPECT_EQ(animator->CurrentState(), "idle") << "the figure's own animator is used";
  // The referee's own transitions lead from this value to the state that plays "foul".
  animator->SetInteger("state", 2);
  loop.Frame(0.5);
  loop.Frame(0.1);
  ASSERT_TRUE(g->State()->Current(0));
  EXPECT_EQ(g->State()->Current(0)->animation->name, "foul");
  std::vector<ui::SpriteQuad> quads;
  g->AppendQuads({0, 0, 480, 520}, quads);  // twice the figure's box
  ASSERT_FALSE(quads.empty());
  bool card = false;
  for (const auto& q : quads) card |= *q.sprite == "card_yellow";
  EXPECT_TRUE(card) << "the foul shows the card";
  // Index 1 follows the slot order in the file, and 160 is the body's posed width of 80 times the
  // fit of 2.
  EXPECT_NEAR(quads[1].size.x, 160, 1) << "the body is drawn at twice its size";
}

}  // namespace
}  // namespace engine::skeleton
