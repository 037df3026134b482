// The mask over the disc selected in the match: nothing while no disc is primed; on the
// disc once one is, turned round for the second player's discs (turned twice, as it was),
// following the disc when asked to, and hidden at the launch.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>

#include "client/tutorial/t_ui_attach_mask_selected_disk.h"
#include "client/tutorial/tutorial_scenes.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_driver.h"

namespace {

using engine::ui::Json;
using engine::ui::Vec2;

// Builds a canvas with a single mask and replaces the running match with the `discs` map, so a
// test moves a disc by editing its entry.
class SelectedDiscMask : public testing::Test {
 protected:
  void SetUp() override {
    // The layout below names its components by type string, so the types are registered before it
    // is built.
    RegisterTutorialMatchComponents();
    const Json screen = {{"name", "Screen"},
                         {"components", {{{"type", "Canvas"}}}},
                         {"children",
                          {{{"name", "Mask"},
                            {"rect", {{"size", {100, 100}}}},
                            {"components", {{{"type", "Image"}}, {{"type", "T_UIAttachMaskSelectedDisk"}, {"alwaysUpdate", true}}}}}}}};
    ASSERT_NE(engine::ui::BuildLayout(screen, nullptr, loop.runtime, "screen"), nullptr);
    driver.Frames(1);
    maskObject = driver.FindAny("Mask");
    mask = maskObject->GetComponent<T_UIAttachMaskSelectedDisk>();
    ASSERT_NE(mask, nullptr);
    // Read afresh on each call, so edits to the map show at the next placement. A pair that isn't
    // in the map gives no position, as DiscOnCanvas does without a running match.
    mask->discPoint = [this](int player, int disc) -> std::optional<Vec2> {
      auto it = discs.find({player, disc});
      if (it == discs.end()) return std::nullopt;
      return it->second;
    };
  }
  // Compares centres because the mask is placed by its centre, whatever its size.
  Vec2 Centre() const {
    const auto r = engine::ui::WorldRectOf(*maskObject);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  float Facing() const { return maskObject->GetComponent<engine::ui::RectTransform>()->geometry.scale.x; }
  // Hiding disables the Image and leaves the object active, so the component's flag is what tells.
  bool Drawn() const { return maskObject->GetComponent<engine::ui::Image>()->Enabled(); }

  engine::FakeLoop loop;
  engine::ui::UiDriver driver{loop.runtime, *loop.clock};
  engine::GameObject* maskObject = nullptr;
  T_UIAttachMaskSelectedDisk* mask = nullptr;
  // Keys are player and disc index: one disc for each side, far enough apart that a mask left on
  // the first would fail the second check.
  std::map<std::pair<int, int>, Vec2> discs{{{0, 2}, {300, 200}}, {{1, 4}, {-250, 120}}};
};

TEST_F(SelectedDiscMask, SitsOnThePrimedDiscFacingItsPlayerAndGoesAtTheLaunch) {
  const Vec2 before = Centre();
  // Called by hand without a selection, so Attach must return before it moves or turns anything.
  mask->Attach();
  EXPECT_FALSE(mask->Selected());
  EXPECT_FLOAT_EQ(Centre().x, before.x) << "no disc selected: nothing moves";
  EXPECT_FALSE(Drawn()) << "and nothing is shown";

  struct Primed {
    int player, disc;
    float facing;
  };
  // Both cases use the same mask, so its facing carries over. Player 0 leaves the scale at 1, and
  // player 1's single attach then turns it to -1.
  for (const Primed& p : {Primed{0, 2, 1.0f}, Primed{1, 4, -1.0f}}) {
    SCOPED_TRACE(p.player);
    // The null target skips the copying of anchors; the place comes from discPoint alone.
    mask->OnMatchPhase(true, MatchPhase::DiscPrime, p.player, p.disc, nullptr);
    ASSERT_TRUE(mask->Selected());
    EXPECT_TRUE(Drawn());
    const Vec2 disc = discs[{p.player, p.disc}];
    EXPECT_NEAR(Centre().x, disc.x, 0.01);
    EXPECT_NEAR(Centre().y, disc.y, 0.01);
    EXPECT_FLOAT_EQ(Facing(), p.facing);
    mask->OnMatchPhase(true, MatchPhase::DiscLaunch, p.player, p.disc, nullptr);
    EXPECT_FALSE(mask->Selected());
    EXPECT_FALSE(Drawn()) << "hidden at the launch";
    if (p.facing < 0) {
      // The launch cleared the selection, and Attach would return early without this call. The
      // second attach for player 1 turns the scale from -1 back to 1, which the check after the
      // loop reads.
      mask->SetTarget(true, p.player, p.disc, nullptr);
      mask->Attach();
    }
  }
  EXPECT_FLOAT_EQ(Facing(), 1.0f) << "a second player's disc attached twice faces as before";
}

TEST_F(SelectedDiscMask, FollowsTheDiscWhileItIsSelected) {
  mask->OnMatchPhase(true, MatchPhase::DiscPrime, 0, 2, nullptr);
  // The disc moves without any phase event, so only the mask's own Update can carry it from (300,
  // 200) to (310, 180) in the next frame.
  discs[{0, 2}] = {310, 180};
  driver.Frames(1);
  EXPECT_NEAR(Centre().x, 310, 0.01);
  EXPECT_NEAR(Centre().y, 180, 0.01);
  mask->OnMatchPhase(true, MatchPhase::DiscLaunch, 0, 2, nullptr);
  const Vec2 left = Centre();
  // Moves the disc well away from where it was released, so a mask that still followed it would
  // show up in the comparison.
  discs[{0, 2}] = {0, 0};
  driver.Frames(1);
  EXPECT_FLOAT_EQ(Centre().x, left.x) << "a released disc is not followed";
}

}  // namespace
