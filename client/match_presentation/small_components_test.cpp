// The small view components over time: the heartbeat's pulse and loop, the
// spinner's turn, the self-destruction with and without a fade, and the
// testers' phase line.

#include <gtest/gtest.h>

#include "client/match_presentation/debug_phase_view.h"
#include "client/match_presentation/small_components.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

namespace {

class SmallComponents : public ::testing::Test {
 protected:
  // The fixed step equals the 0.02 s frames of the heartbeat test, whose component does its work
  // in FixedUpdate.
  void SetUp() override { loop.runtime.SetFixedDeltaTime(0.02); }
  engine::GameObject* Ui(const char* name) {
    engine::GameObject* o = loop.runtime.CreateObject(name);
    o->AddComponent<engine::ui::RectTransform>();
    return o;
  }
  engine::FakeLoop loop;
};

TEST_F(SmallComponents, HeartbeatGrowsShrinksBackAndPulsesAgain) {
  // One intensity above 1 and one below it, so that the pulse is seen both growing and shrinking
  // from the rest scale.
  for (float intensity : {1.2f, 0.8f}) {
    engine::GameObject* o = Ui("Heart");
    auto* rt = o->GetComponent<engine::ui::RectTransform>();
    HeartBeatAnimationEffect* h = nullptr;
    {
      engine::Runtime::BuildScope scope(loop.runtime);
      h = o->AddComponent<HeartBeatAnimationEffect>();
      h->intensity = intensity;
    }
    // Starts at the rest scale and keeps the extreme of every frame, since the scale comes back
    // within a pulse and its last value alone would not show how far it went.
    float far = 1;
    for (int i = 0; i < 50; ++i) {  // one second
      loop.Frame(0.02);
      far = intensity > 1 ? std::max(far, rt->geometry.scale.x) : std::min(far, rt->geometry.scale.x);
    }
    EXPECT_NEAR(far, intensity, 0.01f) << "reaches the pulse's far end";
    EXPECT_GE(h->Pulses(), 1) << intensity;
    loop.Frames(50, 0.02);
    EXPECT_GE(h->Pulses(), 2) << "the loop goes on";
    EXPECT_NEAR(rt->geometry.scale.y, rt->geometry.scale.x, 1e-5f);
    // Takes the first heart away before the next intensity builds its own.
    loop.runtime.Destroy(o);
    loop.Frame(0.02);
  }
}

TEST_F(SmallComponents, SpinnerTurnsAtItsSpeed) {
  engine::GameObject* o = Ui("Spinner");
  o->AddComponent<RotateImageAnimator>()->__speed = 150;
  loop.Frame(0.5);
  loop.Frames(2, 0.5);
  // Three frames of 0.5 s at 150 degrees per second: 1.5 * 150 = 225, so the first frame's turn
  // counts too.
  EXPECT_NEAR(o->GetComponent<engine::ui::RectTransform>()->geometry.rotation, 225, 1e-3f);
}

TEST_F(SmallComponents, AutoDestroyWaitsAndFadesAnImageFirst) {
  engine::GameObject* plain = Ui("Plain");
  plain->AddComponent<AutoDestroy>()->_destroyin = 2;
  engine::GameObject* faded = Ui("Faded");
  auto* image = faded->AddComponent<engine::ui::Image>();
  faded->AddComponent<AutoDestroy>()->_destroyin = 2;
  // References that can be tested after destruction; a raw pointer would stay non-null.
  engine::Ref<engine::GameObject> a = plain, b = faded;
  loop.Frame(0.1);
  // The times count from the end of the first frame, so 19 frames of 0.1 s make 1.9 s.
  loop.Frames(19, 0.1);  // 1.9 s
  EXPECT_TRUE(a);
  loop.Frames(2, 0.1);   // 2.1 s
  EXPECT_FALSE(a) << "destroyed after exactly its time";
  ASSERT_TRUE(b);
  loop.Frames(5, 0.1);
  ASSERT_TRUE(b);
  // About 2.6 s, a little over half way through the fade.
  EXPECT_LT(image->color.a, 0.7f) << "fading";
  // About 3.2 s, past the two seconds of waiting and the one of fading.
  loop.Frames(6, 0.1);
  EXPECT_FALSE(b) << "one more second with an image";
}

}  // namespace
