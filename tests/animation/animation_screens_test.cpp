// The animated characters as a person meets them: the mascot on the main menu, the
// two characters of the formation screen, the goal banner over a match and the
// players' characters on the result page.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "client/animation/animation_widgets.h"
#include "client/match_play/win_loss_data.h"
#include "client/services/ui_manager.h"
#include "tests/screens/screen_fixture.h"

namespace {

// Each missing link, whether graphic, state, entry or animation, ends in the same fallback instead
// of a dereference, so a figure that plays nothing fails the caller's name comparison rather than
// crashing the test.
std::string Playing(SkeletonGraphic* g) {
  if (!g || !g->State()) return "";
  const auto* entry = g->State()->Current(0);
  return entry && entry->animation ? entry->animation->name : "";
}

// The fallback of -1 can't be mistaken for a real result: the tests expect scale 1 for the shown
// word and 0 for hidden letters, so a missing component or RectTransform fails both.
float ScaleOf(engine::Component* c) {
  auto* r = c ? c->GetComponent<engine::ui::RectTransform>() : nullptr;
  return r ? r->geometry.scale.x : -1;
}

class AnimatedScreens : public GameScreen {
 protected:
  void SetUp() override {
    GameScreen::SetUp();
    OnTheMainMenuOffline();
  }
  template <class T>
  T* Find() {
    return loop.runtime.FindFirstObjectOfType<T>(true);
  }
  // Into a match against the bot, as from the menu's Play vs bot.
  void StartMatch() {
    // Gtest's ASSERT macros need a function that returns void, and a failed one leaves just this
    // helper, not the test that called it. The scene name is checked half a second after Play,
    // once the load has had time to run.
    Press("PlayVsBot");
    ASSERT_TRUE(driver.IsShown("Play against the bot")) << driver.Screen();
    Press("Play");
    Seconds(0.5);
    ASSERT_EQ(loop.runtime.ActiveScene().Name(), "InGame");
  }
  // Returns a pointer, so it can't use ASSERT; it records the failure and hands the null on.
  // Callers assert on the result again before they touch it.
  GoalAnimationWidgetSpine* Banner() {
    auto* b = Find<GoalAnimationWidgetSpine>();
    EXPECT_TRUE(b) << "the match shows the goal banner";
    return b;
  }
};

TEST_F(AnimatedScreens, TheMascotWavesBesideTheModesOfTheMainMenu) {
  auto* mascot = Find<MainMenuMaskotAnimation>();
  ASSERT_TRUE(mascot);
  auto* figure = mascot->skeletonGraphicAnimation.Get();
  ASSERT_TRUE(figure) << "the mascot takes the figure of its own object";
  EXPECT_EQ(Playing(figure), "wave");
  // The time is copied as a plain float before more frames run. Reading it through the entry
  // afterwards would compare the clock with itself.
  const float before = figure->State()->Current(0)->time;
  Seconds(0.4);
  EXPECT_GT(figure->State()->Current(0)->time, before) << "the wave plays on";
  const render::PngImage shot = Shot("mascot.png");
  // Counts pixels inside the mascot's own screen area that have strong blue and little red. A
  // colour of (40, 90, 200) counts, while white fails on its red of 255, so a pale background
  // doesn't help to reach the 150.
  EXPECT_GT(shot.Count(OnScreen("Mascot"), [](render::Color c) { return c.b > 150 && c.r < 90; }), 150)
      << "the blue shirt is drawn";
}

TEST_F(AnimatedScreens, TheFormationCharactersTakeNewStancesEachTimeTheFormationScreenOpens) {
  const std::set<std::string> stances = {"stance1", "stance2", "stance3"};
  std::set<std::string> left, right;
  for (int i = 0; i < 12; ++i) {
    Press("PassAndPlay");
    ASSERT_TRUE(driver.IsShown("FormationPopup")) << driver.Screen();
    auto* characters = Find<FormationWidgetAnimationSpine>();
    ASSERT_TRUE(characters);
    const std::string l = Playing(characters->skeletonGraphicLeft.Get());
    const std::string r = Playing(characters->skeletonGraphicRight.Get());
    EXPECT_TRUE(stances.count(l)) << l;
    EXPECT_TRUE(stances.count(r)) << r;
    left.insert(l), right.insert(r);
    if (i == 0) Shot("formation.png");
    // The popup has to close before the next round, because the test is about stances being drawn
    // on opening. The assert below stops the loop if it stays up.
    Press("FormationBack");
    ASSERT_FALSE(driver.IsShown("FormationPopup"));
  }
  // After one opening each set holds one name, so the sum is at least 2. A sum of 3 or more means
  // that at least one side showed two different stances; which side varied doesn't matter.
  EXPECT_GT(left.size() + right.size(), 2u) << "twelve openings drew the same stances every time";
}

TEST_F(AnimatedScreens, TheGoalBannerShowsTheSideOfTheRoundAndRevealsItsWordLetterByLetter) {
  StartMatch();
  UI_Manager* ui = UI_Manager::Instance();
  ASSERT_TRUE(ui);
  struct Case {
    bool goal;
    const char* shown;
  };
  // Both cases run in the same match, one after the other, so the Sad round also shows that
  // nothing of the Happy round was left standing.
  for (const Case c : {Case{true, "Happy"}, Case{false, "Sad"}}) {
    SCOPED_TRACE(c.shown);
    GoalAnimationWidgetSpine* banner = Banner();
    ASSERT_TRUE(banner);
    ui->AddWidget(Widget_ID::GoalAnimation, c.goal);
    // A single frame is enough for the groups to switch, and short enough that the letters are
    // still coming in when Revealing is checked below.
    Frame();
    ASSERT_EQ(banner->animationGroups.size(), 2u);
    for (const auto& g : banner->animationGroups) {
      // Comparing the two flags checks both directions at once: a group of the shown side must be
      // active, and a group of the other side must not be.
      EXPECT_EQ(g.graphic->Owner().ActiveInHierarchy(), g.goal == c.goal) << g.graphic->Owner().Name();
      if (g.goal == c.goal) {
        EXPECT_FALSE(g.lastPlayed.empty()) << "a matching group plays one of its animations";
      }
    }
    EXPECT_TRUE(driver.FindAny(c.shown)->ActiveInHierarchy());
    EXPECT_TRUE(banner->Revealing());
    EXPECT_FALSE(banner->textGoal->Owner().ActiveInHierarchy()) << "the word waits for its letters";
    Seconds(1.5);
    EXPECT_FALSE(banner->Revealing());
    EXPECT_TRUE(banner->textGoal->Owner().ActiveInHierarchy()) << "the whole word stands after the last letter";
    EXPECT_FLOAT_EQ(ScaleOf(banner->textGoal.Get()), 1);
    // Once the whole word stands, the single letters are back at scale 0, so the word and its
    // letters aren't shown together.
    for (const auto& letter : banner->childTextGoal) EXPECT_FLOAT_EQ(ScaleOf(letter.Get()), 0);
    ASSERT_TRUE(banner->seqShining && banner->seqShining->IsActive()) << "the shine sweeps";
    const float x = banner->imgSHining->geometry.anchoredPosition.x;
    // The lower bound is strict, so a shine resting at its start position fails; the upper bound
    // allows one that has just arrived at the end.
    EXPECT_GT(x, banner->startPos.x);
    EXPECT_LE(x, banner->endPos.x);
    Shot(std::string("banner_") + c.shown + ".png");

    // Removal must stop the shine and put its image back at the start. The next case depends on
    // that: its check that the image has moved past startPos would mean nothing if the image still
    // stood where this sweep left it.
    ui->RemoveWidget(Widget_ID::GoalAnimation);
    Frame();
    EXPECT_FALSE(banner->seqShining->IsActive());
    EXPECT_FALSE(banner->textGoal->Owner().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(banner->imgSHining->geometry.anchoredPosition.x, banner->startPos.x);
    for (const auto& g : banner->animationGroups) EXPECT_FALSE(g.graphic->Owner().ActiveInHierarchy());
  }
}

TEST_F(AnimatedScreens, AGoalBannerHiddenWhileItsLettersAppearNeverShines) {
  StartMatch();
  UI_Manager* ui = UI_Manager::Instance();
  GoalAnimationWidgetSpine* banner = Banner();
  ASSERT_TRUE(ui && banner);
  ui->AddWidget(Widget_ID::GoalAnimation, true);
  Seconds(0.2);  // a letter or two in
  ASSERT_TRUE(banner->Revealing());
  ui->RemoveWidget(Widget_ID::GoalAnimation);
  // Waits as long as the full reveal takes in the test above, so a leftover letter step or a late
  // start of the shine would have happened by the time of the checks.
  Seconds(1.5);
  EXPECT_FALSE(banner->Revealing());
  // Passes both when no shine sequence was ever made and when one exists but isn't running.
  EXPECT_FALSE(banner->seqShining && banner->seqShining->IsActive()) << "the shine started after the banner went";
  EXPECT_FALSE(banner->textGoal->Owner().ActiveInHierarchy());
  for (const auto& letter : banner->childTextGoal) EXPECT_FLOAT_EQ(ScaleOf(letter.Get()), 0);

  // Shown again at once, it reveals its word in full.
  ui->AddWidget(Widget_ID::GoalAnimation, true);
  Seconds(1.5);
  EXPECT_TRUE(banner->textGoal->Owner().ActiveInHierarchy());
  EXPECT_TRUE(banner->seqShining && banner->seqShining->IsActive());
}

TEST_F(AnimatedScreens, EachPlayersCharacterOnTheResultPageCelebratesOrHangsItsHead) {
  StartMatch();
  struct Case {
    const char* name;
    bool p1Wins, p2Wins;
  };
  // In a draw neither win flag is set, so both sides are expected to show their losing figure.
  for (const Case c : {Case{"first wins", true, false}, Case{"second wins", false, true}, Case{"draw", false, false}}) {
    SCOPED_TRACE(c.name);
    WinLossPageData data;
    data.PlayerData1 = {3, "ann", c.p1Wins, 0, "", true, 0, 0};
    data.PlayerData2 = {c.p2Wins ? 3 : 1, "Bot", c.p2Wins, 0, "", false, 0, 0};
    UI_Manager::Instance()->GoToPage(Page_ID::WinLossScreen, data);
    Seconds(0.2);
    for (auto [side, wins] : {std::pair{"P1Character", c.p1Wins}, std::pair{"P2Character", c.p2Wins}}) {
      auto* animation = driver.Get(side).GetComponentInChildren<WinLoseAnimation>();
      ASSERT_TRUE(animation) << side;
      SkeletonGraphic* shown = (wins ? animation->skeletonGraphicWin : animation->skeletonGraphicLose).Get();
      SkeletonGraphic* other = (wins ? animation->skeletonGraphicLose : animation->skeletonGraphicWin).Get();
      ASSERT_TRUE(shown && other);
      // The two checks differ on purpose: the shown figure needs its whole chain of parents
      // active, while the other one must be switched off itself and not merely sit under a hidden
      // parent.
      EXPECT_TRUE(shown->Owner().ActiveInHierarchy()) << side;
      EXPECT_FALSE(other->Owner().ActiveSelf()) << side;
      const std::string name = Playing(shown);
      std::vector<std::string> allowed;
      // Variants are numbered from 1 up to and including Variants. Any of them is accepted, since
      // the test fixes the mood of the animation but not which variant is picked.
      for (int n = 1; n <= WinLoseAnimation::Variants; ++n) allowed.push_back(WinLoseAnimation::AnimationName(wins, n));
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), name), allowed.end()) << side << " plays " << name;
      EXPECT_EQ(shown->startingAnimation, name);
    }
    Shot(std::string("result_") + (c.p1Wins ? "p1" : c.p2Wins ? "p2" : "draw") + ".png");
  }
}

}  // namespace
