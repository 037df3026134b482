#include "platform/engine/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/test_support.h"

namespace engine {
namespace {

TEST(EasingTest, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
  struct Case {
    Ease ease;
    float half;  // the value at 0.5
  };
  const Case cases[] = {{Ease::Linear, 0.5f},   {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
                        {Ease::InOutQuad, 0.5f}, {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},
                        {Ease::SmoothStep, 0.5f}, {Ease::InOutSine, 0.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 1), 1);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "overshoots";
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-5f) << "the second bounce";
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.9f), 0.988125f, 1e-5f);
  EXPECT_EQ(EaseByName("OutBounce"), Ease::OutBounce);
  EXPECT_EQ(EaseByName("Wobble"), std::nullopt);
}

class TweenTest : public ::testing::Test {
 protected:
  FakeLoop loop;
  float value = -1;
  std::function<void(float)> set = [this](float v) { value = v; };
};

TEST_F(TweenTest, MovesOverItsDurationAfterItsDelayAndCompletesOnce) {
  int completed = 0;
  auto t = tween::To(set, 0, 10, 1.0);
  t->SetDelay(0.5).OnComplete([&] { ++completed; });
  loop.Frame(0.25);
  EXPECT_EQ(value, -1) << "still in its delay";
  loop.Frame(0.5);  // 0.25 into the tween
  EXPECT_NEAR(value, 2.5f, 1e-4f);
  loop.Frame(1.0);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(t->IsComplete());
  loop.Frame(1.0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(loop.runtime.Tweens().Count(), 0u);
}

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  int completed = 0;
  auto a = tween::To(set, 0, 10, 1.0);
  a->OnComplete([&] { ++completed; });
  loop.Frame(0.5);
  a->Kill();
  loop.Frame(0.5);
  EXPECT_NEAR(value, 5, 1e-4f);
  EXPECT_EQ(completed, 0);

  auto b = tween::To(set, 0, 10, 1.0);
  b->OnComplete([&] { ++completed; });
  loop.Frame(0.2);
  b->Complete();
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, YoyoLoopsGoThereAndBack) {
  auto t = tween::To(set, 0, 1, 1.0);
  t->SetLoops(3, LoopType::Yoyo);
  const std::vector<std::pair<double, float>> steps = {{0.5, 0.5f}, {0.75, 0.75f}, {0.5, 0.25f}, {0.75, 0.5f}};
  for (auto [dt, want] : steps) {
    loop.Frame(dt);
    EXPECT_NEAR(value, want, 1e-4f);
  }
  loop.Frame(1.0);
  EXPECT_EQ(value, 1) << "three loops end forward";
  EXPECT_TRUE(t->IsComplete());
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  auto t = tween::To(set, 0, 1, 0.5);
  t->SetLoops(-1);
  loop.Frames(20, 0.3);
  EXPECT_TRUE(t->IsActive());
  EXPECT_FALSE(t->IsComplete());
}

TEST_F(TweenTest, LinkedTweenDiesWithItsObject) {
  GameObject* o = loop.runtime.CreateObject("o");
  auto t = tween::To(set, 0, 1, 1.0);
  t->SetLink(o->Token());
  loop.Frame(0.5);
  loop.runtime.Destroy(o);
  loop.Frame(0.1);
  const float left = value;
  loop.Frame(0.2);
  EXPECT_EQ(value, left);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TweenTest, SequencePlaysInOrderJoinsAlongsideAndCallsBack) {
  std::vector<std::string> log;
  float other = 0;
  auto s = tween::NewSequence();
  s->Append(tween::To(set, 0, 1, 1.0))
      .Join(tween::To([&](float v) { other = v; }, 0, 2, 1.0))
      .AppendCallback([&] { log.push_back("middle"); })
      .AppendInterval(0.5)
      .Append(tween::To(set, 1, 0, 1.0));
  s->OnComplete([&] { log.push_back("done"); });
  EXPECT_DOUBLE_EQ(s->LoopDuration(), 2.5);
  EXPECT_EQ(loop.runtime.Tweens().Count(), 1u) << "children play inside the sequence";
  loop.Frame(0.5);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
  EXPECT_NEAR(other, 1.0f, 1e-4f);
  loop.Frame(0.75);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"middle"}));
  loop.Frame(1.0);  // 2.25: 0.75 into the last
  EXPECT_NEAR(value, 0.25f, 1e-4f);
  loop.Frame(1.0);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"middle", "done"}));
}

TEST_F(TweenTest, UnscaledTweenPlaysWhileTheGameIsPaused) {
  float scaled = 0, unscaled = 0;
  tween::To([&](float v) { scaled = v; }, 0, 1, 1.0);
  tween::To([&](float v) { unscaled = v; }, 0, 1, 1.0)->SetUnscaled(true);
  loop.runtime.SetTimeScale(0);
  loop.Frame(0.5);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
}

TEST_F(TweenTest, DelayedCallAndAThrowingCallbackDoNotStopTheLoop) {
  int calls = 0;
  tween::DelayedCall(0.3, [&] { throw std::runtime_error("boom"); });
  tween::DelayedCall(0.3, [&] { ++calls; });
  loop.Frame(0.2);
  EXPECT_EQ(calls, 0);
  loop.Frame(0.2);
  loop.Frame(0.2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
