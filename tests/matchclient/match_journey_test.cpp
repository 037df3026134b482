// A whole match as a person plays it in the window, through the real renderer
// offscreen: from the main menu to the match scene, every shot dragged on the
// stadium by a scripted player, the result page, and back to the menu; the
// match's input log replays to the same checksum.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <memory>

#include "client/animation/animation_widgets.h"
#include "client/match/game_manager.h"
#include "client/match/local_match.h"
#include "client/match_play/match_camera.h"
#include "client/match_play/match_stadium_view.h"
#include "client/match_play/quantum_input.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_presentation/fog_banks.h"
#include "client/match_presentation/goal_animation.h"
#include "client/match_presentation/match_audio.h"
#include "client/match_presentation/match_feed.h"
#include "client/match_presentation/match_vfx.h"
#include "client/match_presentation/referee_weather.h"
#include "client/match_view/stadium_view.h"
#include "client/services/menu_card_event.h"
#include "client/services/ui_manager.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/toggle.h"
#include "simulation/autoplay/bot_match.h"
#include "simulation/replay/input_log.h"
#include "simulation/replay/match_runner.h"
#include "simulation/rules/entity_position.h"
#include "tests/matchclient/scripted_player.h"
#include "tests/screens/screen_fixture.h"

namespace {

constexpr double kMatchFrame = 0.1;  // six simulation steps per drawn frame
constexpr int kMaxFrames = 6000;

class MatchJourney : public GameScreen {
 protected:
  void SetUp() override {
    GameScreen::SetUp();
    QuantumSimulation::NextSeed = 7;
    QuantumSimulation::RecordPath = (folder->path / "match.dfil").string();
    OnTheMainMenuOffline();
  }
  void TearDown() override {
    GameScreen::TearDown();
  }

  bool InScene(const char* name) { return loop.runtime.ActiveScene().Name() == name; }
  // A match against the bot, on the player's first turn to pick a disc.
  QuantumSimulation* OnMyTurn() {
    Press("PlayVsBot");
    Press("Play");
    Seconds(0.5);
    if (!InScene("InGame")) return nullptr;
    QuantumSimulation* game = QuantumSimulation::Default();
    const auto myTurn = [&] {
      const Match& m = *game->CurrentMatch();
      return m.Phase == MatchPhase::DiscSelect && m.TurnData.Player.IsValid() && m.TurnData.Player.Slot() == 0 &&
             !rules::AnySmoothTransitionActive(*game->Verified());
    };
    for (int i = 0; i < 3000 && !myTurn(); ++i) driver.Frames(1, 1.0 / 30);
    return myTurn() ? game : nullptr;
  }
  // The Curve switch, off and on as a person sees it: an empty white box, and the box
  // filled with the check. It takes presses when the ball lies at a wall at the turn's start.
  void ExpectTheCurveSwitchShowsItsState() {
    ASSERT_NE(OnMyTurn(), nullptr) << loop.runtime.ActiveScene().Name() << "\n" << driver.Screen();
    auto* toggle = driver.Get("CurveShot").GetComponent<engine::ui::Toggle>();
    ASSERT_NE(toggle, nullptr);
    toggle->SetInteractable(true);  // as the page does for a ball at the wall
    const auto white = [](render::Color c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    const auto yellow = [](render::Color c) { return c.r > 200 && c.g > 150 && c.b < 80; };
    for (const bool on : {false, true, false}) {
      SCOPED_TRACE(on ? "on" : "off");
      if (on != toggle->IsOn()) Press("CurveShot");
      Frame();
      ASSERT_EQ(toggle->IsOn(), on);
      const auto* input = loop.runtime.FindFirstObjectOfType<QuantumInput>();
      EXPECT_EQ(input && input->CurveShot(), on) << "the switch sets the shot's curve";
      const render::PngImage shot = Shot(std::string("curve_") + (on ? "on" : "off") + ".png");
      const engine::GameObject* check = driver.Get("CurveShot").Find("Box");
      ASSERT_NE(check, nullptr);
      const render::Rect box = view->Ui().ToCanvas(engine::ui::WorldRectOf(*check));
      const int area = static_cast<int>(box.w * box.h);
      const int whites = shot.Count(box, white), yellows = shot.Count(box, yellow);
      EXPECT_GT(on ? yellows : whites, area / 4) << whites << " white, " << yellows << " yellow of " << area;
      EXPECT_LT(yellows, on ? area : area / 50) << "off, no check shows";
    }
  }
  // A press on one of an object's children (selectors share their button names).
  void PressIn(std::string_view parent, std::string_view child) {
    engine::GameObject* o = driver.Get(parent).Find(child);
    ASSERT_NE(o, nullptr) << parent << "/" << child;
    TapAt(view->Ui().ToCanvas(engine::ui::WorldRectOf(*o)));
  }
  MatchStadiumView* Stadium() {
    auto views = loop.runtime.FindObjectsOfType<MatchStadiumView>();
    return views.empty() ? nullptr : views[0];
  }

  struct Seen {
    bool formation = false, drag = false, goal = false, result = false;
    int shots = 0;
    int frames = 0;
    float ballTurn = 0;  // how far from upright the ball's view has rolled, at most
  };

  // Plays the match in the scene until the result page is shown.
  Seen PlayToTheEnd() {
    Seen seen;
    ScriptedPlayer player(*input, view->Ui());
    // Frames are drawn only for the screenshots; the match runs as fast as it can in between.
    view->SetDrawing(false);
    for (; seen.frames < kMaxFrames; ++seen.frames) {
      QuantumSimulation* game = QuantumSimulation::Default();
      if (!game) break;
      player.Act(*game);
      driver.Frames(1, kMatchFrame);
      const Match* m = game->CurrentMatch();
      if (!m) continue;
      if (MatchStadiumView* stadium = Stadium()) seen.ballTurn = std::max(seen.ballTurn, 1 - std::abs(stadium->Ball().rotation.w));
      if (player.Dragging() && !seen.drag && ArrowShown()) {
        seen.drag = true;
        // The match's random weather (fog banks, rain) may lie over the arrow: its colour is looked at under a clear sky.
        AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, 5);
        const render::PngImage shot = DrawnShot("drag.png");
        EXPECT_GT(shot.Count(ArrowBox(*game), [](render::Color c) { return c.r > 200 && c.g > 170 && c.b < 90; }), 30)
            << "the charge arrow is drawn under the dragged disc";
      }
      if (m->Phase == MatchPhase::RoundEnd && m->Players[0].Score + m->Players[1].Score > 0 && !seen.goal) {
        seen.goal = true;
        DrawnShot("goal.png");
        EXPECT_EQ(driver.Read("P1Score") + "-" + driver.Read("P2Score"),
                  std::to_string(m->Players[0].Score) + "-" + std::to_string(m->Players[1].Score));
      }
      if (m->Phase == MatchPhase::EndOfRoundFormationSelect && !seen.formation && driver.IsShown("FormationPopup")) {
        seen.formation = true;
        DrawnShot("round_formation.png");
        EXPECT_NE(driver.Read("TimerText").find(" s"), std::string::npos) << "the countdown runs";
      }
      if ((UI_Manager::Instance() && UI_Manager::Instance()->OpenPage == Page_ID::WinLossScreen) || driver.IsShown("PlayAgain")) {
        seen.result = true;
        break;
      }
    }
    seen.shots = player.Shots();
    view->SetDrawing(true);
    Seconds(0.2);
    return seen;
  }

  // The frame as it stands, drawn for once.
  render::PngImage DrawnShot(const std::string& name) {
    view->SetDrawing(true);
    view->Render();
    view->SetDrawing(false);
    return Shot(name);
  }

  bool ArrowShown() {
    auto views = loop.runtime.FindObjectsOfType<MatchStadiumView>();
    if (views.empty()) return false;
    for (int side = 0; side < 2; ++side)
      for (int d = 0; d < 5; ++d)
        if (views[0]->ArrowOf(side, d).Show && views[0]->ArrowOf(side, d).arrow.x > 0.5f) return true;
    return false;
  }
  // The screen pixels round the primed disc.
  render::Rect ArrowBox(QuantumSimulation& game) {
    const Match& m = *game.CurrentMatch();
    sim::Frame& f = *game.Verified();
    const FixedVector2 p = rules::PositionOf(f, rules::GetDiscEntity(f, m.TurnData.Player.Slot(), m.TurnData.DiscSelection));
    const engine::ui::Vec2 c = match_play::MatchCamera::ToCanvas(f, {p.X.Raw / 65536.0f, p.Y.Raw / 65536.0f});
    const render::Rect s = view->Ui().ToCanvas({c.x, c.y, 0, 0});
    return {s.x - 120, s.y - 120, 240, 240};
  }

  void ExpectTheLogReplays() {
    const replay::InputLogReadResult read = replay::LoadInputLog(QuantumSimulation::RecordPath);
    ASSERT_TRUE(read.Log) << read.Error;
    ASSERT_FALSE(read.Log->Steps.empty());
    const replay::ReplayResult r = replay::ReplayMatch(*read.Log);
    EXPECT_TRUE(r.Ok) << r.Error;
    ASSERT_FALSE(r.Checksums.empty());
    EXPECT_EQ(r.Checksums.back(), read.Log->Checksums.back());
    EXPECT_EQ(r.Final.Phase, MatchPhase::MatchEnd);

    // The match runner's own command line ends on the app's checksum.
    const std::string command = std::string(DF_SIM_RUNNER) + " --quiet --replay \"" + QuantumSimulation::RecordPath + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    const std::string expected = autoplay::ResultLine(r.Final, static_cast<int32_t>(read.Log->Steps.size()), read.Log->Checksums.back());
    EXPECT_EQ(out, expected + "\n");
  }

  // The scene's presentation heard the whole match: sounds, effects and widgets, and no
  // listener threw.
  void ExpectThePresentationFollowed() {
    MatchFeed* feed = MatchFeed::Current();
    ASSERT_TRUE(feed) << "the match scene has its presentation";
    EXPECT_EQ(feed->Failures(), 0u);
    EXPECT_GT(feed->Delivered(), 100u);
    auto* crowd = loop.runtime.FindFirstObjectOfType<CrowdAudioController>(true);
    ASSERT_TRUE(crowd);
    EXPECT_GT(crowd->Cheers(), 0);
    auto* referee = loop.runtime.FindFirstObjectOfType<RefereeAudioController>(true);
    ASSERT_TRUE(referee);
    EXPECT_GE(referee->Plays(), 2) << "the kick-off and the final whistle";
    auto* goal = loop.runtime.FindFirstObjectOfType<GoalAnimationWidgetSpine>(true);
    ASSERT_TRUE(goal) << "the match shows the goal banner";
    EXPECT_GT(goal->Opened(), 0);
    auto* ball = loop.runtime.FindFirstObjectOfType<BallVFX>(true);
    ASSERT_TRUE(ball);
    EXPECT_GT(ball->ballTrail->Points().size() + static_cast<size_t>(ball->ImpactsShown()), 0u);
  }

  // The page as drawn now keeps the layout rules (texts fit and stay on the screen,
  // controls on it, apart and large enough to press).
  void ExpectTheLayoutKept(const std::string& page) {
    Frame();
    Shot(page + ".png");
    for (const std::string& p : engine::ui::LayoutProblems()) ADD_FAILURE() << page << ": " << p;
  }

  void ExpectBackOnTheMenu() {
    Press("ResultHome");
    Seconds(1);
    EXPECT_TRUE(InScene("MainMenu")) << loop.runtime.ActiveScene().Name();
    EXPECT_TRUE(driver.IsShown("Play vs bot")) << driver.Screen();
  }
};

// The match scene tells the scene's card holders once, as it starts, to load the brand's assets.
TEST_F(MatchJourney, TheMatchSceneAsksItsCardHoldersForTheBrandAsItStarts) {
  std::vector<std::string> heard;
  const auto id = MenuCardEvent::Register([&](const std::string& n) { heard.push_back(n); });
  Press("PlayVsBot");
  const size_t before = heard.size();
  Press("Play");
  Seconds(0.5);
  MenuCardEvent::Unregister(id);
  ASSERT_TRUE(InScene("InGame"));
  EXPECT_EQ(std::vector<std::string>(heard.begin() + static_cast<std::ptrdiff_t>(before), heard.end()),
            std::vector<std::string>{"Brand"});
}

TEST_F(MatchJourney, AWholeMatchAgainstTheBotFromTheMenuToTheResultAndBack) {
  ASSERT_TRUE(driver.IsShown("Play vs bot")) << driver.Screen();
  Press("PlayVsBot");
  ASSERT_TRUE(driver.IsShown("Play against the bot")) << driver.Screen();
  Press("Formation");
  ASSERT_TRUE(driver.IsShown("FormationPopup")) << driver.Screen();
  Shot("formation.png");
  Press("FormationBalance");
  EXPECT_EQ(GameManager::selectedFormation, 1);
  EXPECT_NE(driver.Read("Selected").find("Balance"), std::string::npos);
  Press("Apply");
  EXPECT_FALSE(driver.IsShown("FormationPopup"));
  // The selectors choose the rules and the stadium of the match that Play starts.
  EXPECT_TRUE(driver.IsShown("Goals to win")) << driver.Screen();
  EXPECT_TRUE(driver.IsShown("Green Park")) << driver.Screen();
  PressIn("Stadium", "Next");
  Seconds(0.1);
  EXPECT_TRUE(driver.IsShown("Night Arena")) << driver.Screen();
  Shot("vs_bot_menu.png");
  Press("Play");
  Seconds(0.5);
  ASSERT_TRUE(InScene("InGame")) << loop.runtime.ActiveScene().Name();
  QuantumSimulation* game = QuantumSimulation::Default();
  EXPECT_EQ(game->LocalHumanPlayers(), std::vector<int32_t>{0});
  EXPECT_EQ(game->Stadium(), 1);
  EXPECT_EQ(game->RunningConfig().GameplayConfig.GetGameplay(), Gameplay::GoalToWin);
  const render::PngImage night = Shot("night_arena.png");
  // Beside a goal, outside the walls: the night stadium's dark surround.
  EXPECT_GT(night.Count({0, 300, 28, 100}, [](render::Color c) { return c.b > c.g && c.r < 40; }), 2000);

  // The stadium camera keeps its fit until the C key asks for a fresh one.
  const uint64_t camera = match_play::MatchCamera::Version();
  const int redraws = view->Screen().BackdropRedraws();
  Seconds(0.2);
  EXPECT_EQ(match_play::MatchCamera::Version(), camera);
  EXPECT_EQ(view->Screen().BackdropRedraws(), redraws) << "the still stadium is drawn once and kept";
  engine::ui::EventSystem::Get().TextInput("c");
  Seconds(0.1);
  EXPECT_EQ(match_play::MatchCamera::Version(), camera + 1);
  EXPECT_EQ(view->Screen().BackdropRedraws(), redraws + 1);

  const Seen seen = PlayToTheEnd();
  ASSERT_TRUE(seen.result) << "no result after " << seen.frames << " frames, " << seen.shots << " shots\n" << driver.Screen();
  EXPECT_TRUE(seen.drag);
  EXPECT_TRUE(seen.goal);
  EXPECT_GT(seen.shots, 2);
  EXPECT_GT(seen.ballTurn, 0.05f) << "the ball's view rolls as it moves";
  ExpectThePresentationFollowed();
  const render::PngImage result = Shot("result.png");
  ExpectTheLayoutKept("result_page");
  const std::string score = driver.Read("ResultScore");
  EXPECT_TRUE(score == "3-0" || score == "3-1" || score == "3-2" || score == "0-3" || score == "1-3" || score == "2-3") << score;
  EXPECT_TRUE(driver.IsShown("Winner"));
  ExpectTheLogReplays();
  ExpectBackOnTheMenu();
}

// The pop-up says what will be played: a playable default under its highlighted tab, a
// tap on a tab selects that tab's formation, and a choice the tabs cannot show (a kick
// formation) never stands behind a highlighted tab.
TEST_F(MatchJourney, TheFormationPopupSelectsWhatItHighlights) {
  const auto tabOn = [&](const char* tab) { return driver.Get(tab).GetComponent<engine::ui::Toggle>()->IsOn(); };
  Press("PlayVsBot");
  Press("Formation");
  ASSERT_TRUE(driver.IsShown("FormationPopup")) << driver.Screen();
  EXPECT_EQ(GameManager::selectedFormation, 1);
  EXPECT_EQ(driver.Read("Selected"), "Formation selected Balance");
  EXPECT_TRUE(tabOn("TabBalance"));
  struct Case {
    const char* tab;
    int formation;
    const char* name;
    const char* list;
  };
  for (const Case& c : {Case{"TabAttacking", 2, "Attacking", "AttackingList"}, Case{"TabDefensive", 0, "Defensive", "DefensiveList"},
                        Case{"TabBalance", 1, "Balance", "BalanceList"}, Case{"TabAttacking", 2, "Attacking", "AttackingList"}}) {
    SCOPED_TRACE(c.tab);
    Press(c.tab);
    EXPECT_EQ(GameManager::selectedFormation, c.formation);
    EXPECT_EQ(driver.Read("Selected"), std::string("Formation selected ") + c.name);
    EXPECT_TRUE(tabOn(c.tab));
    EXPECT_TRUE(driver.IsShown(c.list));
    for (const char* other : {"TabDefensive", "TabBalance", "TabAttacking"})
      if (std::string_view(other) != c.tab) {
        EXPECT_FALSE(tabOn(other)) << other;
      }
  }
  Press("Apply");
  ASSERT_FALSE(driver.IsShown("FormationPopup"));
  // A kick formation left behind (or any index the tabs do not hold): the pop-up shows
  // and keeps a formation of its tabs, never "Balance" highlighted over "PenaltyBox".
  GameManager::selectedFormation = 4;
  Press("Formation");
  ASSERT_TRUE(driver.IsShown("FormationPopup"));
  EXPECT_EQ(GameManager::selectedFormation, 0);
  EXPECT_EQ(driver.Read("Selected"), "Formation selected Defensive");
  EXPECT_TRUE(tabOn("TabDefensive"));
  EXPECT_FALSE(tabOn("TabBalance"));
}

TEST_F(MatchJourney, PassAndPlayTwoPeopleTakeTurnsOnOneScreen) {
  Press("PassAndPlay");
  ASSERT_TRUE(driver.IsShown("FormationPopup")) << driver.Screen();
  Shot("formation.png");
  Press("TabAttacking");
  Press("FormationAttacking");
  Press("Apply");
  EXPECT_TRUE(driver.IsShown("FormationPopup")) << "the second player chooses next";
  EXPECT_NE(driver.Read("ChoosingPlayer").find("Player2"), std::string::npos);
  Press("TabDefensive");
  Press("FormationDefensive");
  Press("Apply");
  Seconds(0.5);
  ASSERT_TRUE(InScene("InGame")) << loop.runtime.ActiveScene().Name();
  EXPECT_EQ(GameManager::selectedFormationsLocalMode, (std::array<int, 2>{2, 0}));
  EXPECT_EQ(QuantumSimulation::Default()->LocalHumanPlayers(), (std::vector<int32_t>{0, 1}));
  Seconds(0.5);
  EXPECT_NE(driver.Read("TurnStatus").find("turn"), std::string::npos) << driver.Screen();

  const Seen seen = PlayToTheEnd();
  ASSERT_TRUE(seen.result) << "no result after " << seen.frames << " frames\n" << driver.Screen();
  EXPECT_TRUE(seen.drag);
  EXPECT_TRUE(seen.goal);
  Shot("result.png");
  // One phone, two people: the one-phone result names who won, whichever side it was.
  EXPECT_NE(UI_Manager::Instance()->OpenPage, Page_ID::WinLossScreen);
  const std::string score = driver.Read("OfflineScore");
  ASSERT_EQ(score.size(), 3u) << score;
  EXPECT_EQ(driver.Read("OfflineMessage"), score[0] > score[2] ? "Player 1 wins!" : "Player 2 wins!") << score;
  ExpectTheLogReplays();
  // Play again: the same two people and formations, at once in a fresh match.
  Press("PlayAgain");
  Seconds(1);
  ASSERT_TRUE(InScene("InGame")) << loop.runtime.ActiveScene().Name();
  EXPECT_FALSE(driver.IsShown("PlayAgain"));
  EXPECT_EQ(QuantumSimulation::Default()->LocalHumanPlayers(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(GameManager::selectedFormationsLocalMode, (std::array<int, 2>{2, 0}));
  const Match* fresh = QuantumSimulation::Default()->CurrentMatch();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Players[0].Score + fresh->Players[1].Score, 0);
  const Seen again = PlayToTheEnd();
  ASSERT_TRUE(again.result) << "no result after " << again.frames << " frames\n" << driver.Screen();
  Press("OfflineHome");
  Seconds(1);
  EXPECT_TRUE(InScene("MainMenu")) << loop.runtime.ActiveScene().Name();
  EXPECT_TRUE(driver.IsShown("Play vs bot")) << driver.Screen();
}

TEST_F(MatchJourney, TheCurveSwitchShowsWhetherItIsOn) { ExpectTheCurveSwitchShowsItsState(); }

// Fog greys the whole stadium and sends its banks drifting across, to the right and
// round again; a clear sky takes both away.
TEST_F(MatchJourney, FogHazesTheStadiumAndItsBanksDriftAcross) {
  QuantumSimulation* game = OnMyTurn();
  ASSERT_NE(game, nullptr) << loop.runtime.ActiveScene().Name() << "\n" << driver.Screen();
  for (WeatherHandler* handler : loop.runtime.FindObjectsOfType<WeatherHandler>()) handler->maxDelaySeconds = 0;
  const auto show = [&](int weather) {
    AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, 5);
    if (weather != 5) AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, weather);
    Frame();
    Frame();
  };
  // A pitch point in the middle, under no widget and away from the discs and the ball.
  sim::Frame& f = *game->Verified();
  const match_view::PitchBounds pitch = match_view::PitchOf(f);
  const engine::ui::Vec2 c = match_play::MatchCamera::ToCanvas(f, {(pitch.min.x + pitch.max.x) / 2 - 2.5f, pitch.max.y - 0.6f});
  const render::Rect at = view->Ui().ToCanvas({c.x, c.y, 0, 0});
  const auto brightness = [&](const render::PngImage& shot) {
    const render::Color p = shot.At(static_cast<int>(at.x), static_cast<int>(at.y));
    return p.r + p.g + p.b;
  };
  show(5);
  const int clear = brightness(Shot("clear.png"));
  show(2);
  const auto* fog = loop.runtime.FindFirstObjectOfType<FogBanks>();
  ASSERT_NE(fog, nullptr);
  EXPECT_TRUE(FogBanks::Shown());
  const int hazed = brightness(Shot("fog.png"));
  EXPECT_GT(hazed, clear + 30) << "the pitch shows paler under the fog";

  const engine::ui::Rect screen = engine::ui::WorldRectOf(fog->Owner());
  std::vector<engine::ui::SpriteQuad> before, after;
  fog->AppendQuads(screen, before);
  ASSERT_FALSE(before.empty());
  Seconds(1);
  fog->AppendQuads(screen, after);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    const float moved = after[i].center.x - before[i].center.x;
    // A bank that left at the right comes back in at the left: a long way back.
    EXPECT_TRUE((moved > 10 && moved < 80) || moved < -screen.width) << "bank " << i << " moved " << moved;
    EXPECT_FLOAT_EQ(after[i].center.y, before[i].center.y);
    EXPECT_GT(after[i].center.x + after[i].size.x / 2, screen.x) << "within reach of the screen";
    EXPECT_LT(after[i].center.x - after[i].size.x / 2, screen.Right());
  }
  show(5);
  EXPECT_FALSE(FogBanks::Shown());
  EXPECT_EQ(brightness(Shot("clear_again.png")), clear) << "the haze goes with the fog";
}

// The same game on other screen shapes.
struct ScreenShape {
  int width, height;
};
std::string ShapeName(const ::testing::TestParamInfo<ScreenShape>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The same road on a phone held upright: each page on it keeps the layout rules.
class MatchJourneyUpright : public MatchJourney {
 protected:
  render::VideoOptions Video() const override {
    render::VideoOptions video = HeadlessVideo();
    video.width = 720;
    video.height = 1280;
    return video;
  }
};

TEST_F(MatchJourneyUpright, EveryPageFromTheMenuToTheResultFitsTheScreen) {
  Press("PlayVsBot");
  ASSERT_TRUE(driver.IsShown("Play against the bot")) << driver.Screen();
  ExpectTheLayoutKept("upright_vs_bot_menu");
  Press("Formation");
  ASSERT_TRUE(driver.IsShown("FormationPopup")) << driver.Screen();
  ExpectTheLayoutKept("upright_formation");
  Press("FormationBalance");
  EXPECT_EQ(GameManager::selectedFormation, 1);
  Press("Apply");
  EXPECT_FALSE(driver.IsShown("FormationPopup"));
  Press("Play");
  Seconds(0.5);
  ASSERT_TRUE(InScene("InGame")) << loop.runtime.ActiveScene().Name();
  ExpectTheLayoutKept("upright_match");
  const Seen seen = PlayToTheEnd();
  ASSERT_TRUE(seen.result) << "no result after " << seen.frames << " frames, " << seen.shots << " shots\n" << driver.Screen();
  ExpectTheLayoutKept("upright_result");
  EXPECT_TRUE(driver.IsShown("Winner"));
  ExpectBackOnTheMenu();
}

TEST_F(MatchJourneyUpright, TheCurveSwitchShowsWhetherItIsOn) { ExpectTheCurveSwitchShowsItsState(); }

class StadiumOnScreen : public MatchJourney, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  render::VideoOptions Video() const override { return HeadlessVideo(GetParam().width, GetParam().height); }
  // A world point's place on the screen (screen pixels).
  render::WorldPoint OnScreenAt(sim::Frame& f, render::WorldPoint world) {
    const engine::ui::Vec2 c = match_play::MatchCamera::ToCanvas(f, world);
    const render::Rect s = view->Ui().ToCanvas({c.x, c.y, 0, 0});
    return {s.x, s.y};
  }
  void TouchAt(render::TouchPhase phase, render::WorldPoint at) {
    render::InputEvent e;
    e.kind = render::InputEvent::Kind::Touch;
    e.phase = phase;
    e.x = at.x;
    e.y = at.y;
    input->Push(e);
    Frame();
  }
  bool Upright() const { return GetParam().height > GetParam().width; }
};

TEST_P(StadiumOnScreen, EveryWallIsInSightAndADiscAtTheTopWallCanBePicked) {
  QuantumSimulation* game = OnMyTurn();
  ASSERT_NE(game, nullptr) << loop.runtime.ActiveScene().Name() << "\n" << driver.Screen();

  // One of the player's discs is moved against the top wall, where nothing else lies.
  sim::Frame& f = *game->Verified();
  const match_view::PitchBounds pitch = match_view::PitchOf(f);
  const EntityRef disc = rules::GetDiscEntity(f, 0, 3);
  const float radius = static_cast<float>(rules::BoundingRadiusOf(f, disc).Raw) / 65536;
  const float y = pitch.max.y - radius;
  float x = pitch.min.x + 1;
  const auto clear = [&](float at) {
    for (int side = 0; side < 2; ++side)
      for (int d = 0; d < Constants::PlayerDiscCount; ++d) {
        const EntityRef other = rules::GetDiscEntity(f, side, d);
        const FixedVector2 p = rules::PositionOf(f, other);
        if (other != disc && std::hypot(p.X.Raw / 65536.0f - at, p.Y.Raw / 65536.0f - y) < 1.2f) return false;
      }
    const FixedVector2 ball = rules::GetBallPosition(f);
    return std::hypot(ball.X.Raw / 65536.0f - at, ball.Y.Raw / 65536.0f - y) > 1;
  };
  while (x < -1 && !clear(x)) x += 0.5f;
  ASSERT_TRUE(clear(x));
  rules::SetEntityPosition(f, disc, {Fixed::FromRaw(std::lround(x * 65536)), Fixed::FromRaw(std::lround(y * 65536))});
  // A local match draws a random weather that starts at a random moment; its rain or leaves may
  // fall across a wall. The walls are looked at under a clear sky.
  AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, 5);
  Frame();
  const render::PngImage shot = Shot("top_wall_" + std::to_string(GetParam().width) + ".png");

  // Nothing of the page lies over the disc.
  const render::WorldPoint at = OnScreenAt(f, {x, y});
  const render::WorldPoint rim = OnScreenAt(f, {x + radius, y + radius});
  const float r = std::abs(rim.x - at.x);  // a turned stadium's y runs to the left
  const engine::ui::Rect discBox{at.x - r, at.y - r, 2 * r, 2 * r};
  for (const char* cover : {"HudBack", "Home", "CurveShot"}) {
    const render::Rect c = OnScreen(cover);
    EXPECT_TRUE(discBox.Intersect({c.x, c.y, c.w, c.h}).Empty()) << cover << " lies over the disc";
  }
  // Every wall shows in its own colour: in the screen and under nothing.
  const render::Color wall = match_view::StadiumLookAt(0).wall;
  const auto isWall = [&](render::Color c) {
    return std::abs(c.r - wall.r) < 8 && std::abs(c.g - wall.g) < 8 && std::abs(c.b - wall.b) < 8;
  };
  const float top = pitch.max.y + 0.3f, bottom = pitch.min.y - 0.3f, end = pitch.max.x + 0.3f;
  const render::WorldPoint walls[] = {{0, top},        {-10.2f, top},  {10.2f, top}, {0, bottom},
                                      {-10.2f, bottom}, {10.2f, bottom}, {-end, 3.5f}, {end, -3.5f}};
  for (const render::WorldPoint& w : walls) {
    const render::WorldPoint p = OnScreenAt(f, w);
    ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < shot.Width() && p.y < shot.Height()) << w.x << "," << w.y << " is off the screen";
    const render::Color c = shot.At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(isWall(c)) << "the wall at " << w.x << "," << w.y << " shows " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }

  // A press on the disc by the wall picks it.
  TouchAt(render::TouchPhase::Began, at);
  for (int i = 0; i < 10 && game->CurrentMatch()->Phase == MatchPhase::DiscSelect; ++i) Frame();
  EXPECT_EQ(game->CurrentMatch()->Phase, MatchPhase::DiscPrime);
  EXPECT_EQ(game->CurrentMatch()->TurnData.DiscSelection, 3);
  TouchAt(render::TouchPhase::Ended, at);
}

// The stadium fills most of the screen, lying along its longer side; a disc pulled on
// the screen flies the opposite way on the screen, whichever way the stadium is shown.
// A match against the clock: its HUD (mode, clock, phase) keeps the layout rules, and
// so does the shoot-out's (its kicks' marks) once a goalless draw goes to it.
TEST_P(StadiumOnScreen, TheClockAndTheShootOutKeepTheLayoutRules) {
  const std::string shape = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  LocalMatch::NextMode = Gameplay::RegularTime;
  Press("PassAndPlay");
  Press("Apply");
  Press("Apply");
  Seconds(0.5);
  ASSERT_TRUE(InScene("InGame")) << loop.runtime.ActiveScene().Name();
  QuantumSimulation* game = QuantumSimulation::Default();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->RunningConfig().GameplayConfig.GetGameplay(), Gameplay::RegularTime);
  Seconds(2);
  ExpectTheLayoutKept("clock_" + shape);
  ASSERT_TRUE(driver.IsShown("ClockText"));
  const engine::ui::Rect clock = engine::ui::WorldRectOf(driver.Get("ClockText"));
  EXPECT_EQ(driver.Read("ClockText"), "00:01:00");
  // Nobody shoots: the turns and the clock run out on a goalless draw.
  const auto shootOut = [&] {
    const Match* m = game->CurrentMatch();
    return m && game->IsRunning() && m->Players[0].Score == 0 && m->Players[1].Score == 0 &&
           (driver.IsShown("Penalty") || driver.IsShown("Knockout"));
  };
  for (int i = 0; i < 20000 && !shootOut() && game->IsRunning(); ++i) driver.Frames(1, 0.1);
  ASSERT_TRUE(shootOut()) << driver.Screen();
  Seconds(1);
  ExpectTheLayoutKept("shoot_out_" + shape);
  // The clock has nothing more to count: the mode's name takes its place.
  EXPECT_FALSE(driver.IsShown("ClockText")) << driver.Read("ClockText");
  const engine::ui::Rect mode = engine::ui::WorldRectOf(driver.Get("GameplayText"));
  EXPECT_EQ(driver.Read("GameplayText"), "Penalty");
  EXPECT_NEAR(mode.y, clock.y, 1.0f);
  EXPECT_EQ(driver.Read("PhaseText"), "Deciding Winner");
  // The mode and phase lines lie in the score bar, clear of the kicks' rows, the penalty
  // counts and the buttons.
  const engine::ui::Rect bar = engine::ui::WorldRectOf(driver.Get("HudBack"));
  for (const char* line : {"GameplayText", "PhaseText"}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(driver.IsShown(line));
    const engine::ui::Rect r = engine::ui::WorldRectOf(driver.Get(line));
    EXPECT_GE(r.y, bar.y - 0.5f);
    EXPECT_LE(r.y + r.height, bar.y + bar.height + 0.5f);
    for (const char* other : {"P1Kicks", "P2Kicks", "P1Penalties", "P2Penalties", "Rules", "Home", "CurveShot", "TurnStatus"}) {
      const engine::GameObject* o = driver.FindAny(other);
      if (!o || !o->ActiveInHierarchy()) continue;
      const engine::ui::Rect cut = r.Intersect(engine::ui::WorldRectOf(*o));
      EXPECT_TRUE(cut.width < 1 || cut.height < 1) << other << " overlaps by " << cut.width << "x" << cut.height;
    }
  }
}

TEST_P(StadiumOnScreen, TheGoalBannerKeepsTheLayoutRulesWhileItsWordScalesIn) {
  const std::string shape = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
  ASSERT_NE(OnMyTurn(), nullptr) << loop.runtime.ActiveScene().Name() << "\n" << driver.Screen();
  UI_Manager* ui = UI_Manager::Instance();
  ASSERT_TRUE(ui);
  for (const bool goal : {true, false}) {
    SCOPED_TRACE(goal ? "scored" : "conceded");
    ui->AddWidget(Widget_ID::GoalAnimation, goal);
    // Letters unrevealed, half grown, whole, then the whole word and its shine.
    for (const double after : {0.05, 0.15, 0.3, 0.6, 1.0, 1.8}) {
      Seconds(after);
      ExpectTheLayoutKept("goal_banner_" + shape);
    }
    ui->RemoveWidget(Widget_ID::GoalAnimation);
    Frame();
  }
}

TEST_P(StadiumOnScreen, ThePitchFillsTheScreenAndAPulledDiscFliesAwayFromThePull) {
  QuantumSimulation* game = OnMyTurn();
  ASSERT_NE(game, nullptr) << loop.runtime.ActiveScene().Name() << "\n" << driver.Screen();
  AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, 5);  // the arrow's colour under a clear sky
  sim::Frame& f = *game->Verified();
  const match_view::PitchBounds extent = match_view::StadiumExtentOf(f);
  const render::WorldPoint a = OnScreenAt(f, extent.min), b = OnScreenAt(f, extent.max);
  const float across = std::abs(b.x - a.x), down = std::abs(b.y - a.y);
  const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
  EXPECT_EQ(down > across, Upright()) << "the stadium's length lies along the screen's longer side";
  EXPECT_GE(across * down / (w * h), 0.5f) << across << "x" << down << " of " << w << "x" << h;
  ExpectTheLayoutKept("pitch_" + std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height));

  // The disc nearest the player's own goal, pulled toward that goal on the screen.
  int pick = 0;
  for (int d = 1; d < Constants::PlayerDiscCount; ++d)
    if (rules::PositionOf(f, rules::GetDiscEntity(f, 0, d)).X < rules::PositionOf(f, rules::GetDiscEntity(f, 0, pick)).X)
      pick = d;
  const EntityRef disc = rules::GetDiscEntity(f, 0, pick);
  const auto worldOf = [&] {
    const FixedVector2 p = rules::PositionOf(*game->Verified(), disc);
    return render::WorldPoint{p.X.Raw / 65536.0f, p.Y.Raw / 65536.0f};
  };
  const render::WorldPoint start = worldOf();
  const render::WorldPoint from = OnScreenAt(f, start);
  const render::WorldPoint unit = OnScreenAt(f, {start.x + 1, start.y});
  const float ppu = std::hypot(unit.x - from.x, unit.y - from.y);
  // Aslant toward the own goal: down the screen upright (the own goal lies below), to the left otherwise.
  const render::WorldPoint pull =
      Upright() ? render::WorldPoint{-1.3f * ppu, 1.8f * ppu} : render::WorldPoint{-1.8f * ppu, 1.3f * ppu};
  const float pullLength = std::hypot(pull.x, pull.y);
  TouchAt(render::TouchPhase::Began, from);
  for (int i = 0; i < 10 && game->CurrentMatch()->Phase == MatchPhase::DiscSelect; ++i) Frame();
  ASSERT_EQ(game->CurrentMatch()->Phase, MatchPhase::DiscPrime) << "the press on the disc picks it";
  for (int k = 1; k <= 4; ++k) TouchAt(render::TouchPhase::Moved, {from.x + pull.x * k / 4, from.y + pull.y * k / 4});

  // The charge arrow's yellow shaft runs from the disc away from the pull.
  const render::PngImage aimed = Shot("aim_" + std::to_string(GetParam().width) + ".png");
  double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  // Within the longest arrow's reach of the disc (3 units), where nothing else is yellow.
  const int reach = static_cast<int>(3.3f * ppu);
  for (int y = static_cast<int>(from.y) - reach; y <= static_cast<int>(from.y) + reach; ++y)
    for (int x = static_cast<int>(from.x) - reach; x <= static_cast<int>(from.x) + reach; ++x) {
      if (x < 0 || y < 0 || x >= aimed.Width() || y >= aimed.Height()) continue;
      const double dx = x - from.x, dy = y - from.y;
      if (dx * dx + dy * dy > static_cast<double>(reach) * reach) continue;
      const render::Color c = aimed.At(x, y);
      if (!(c.r > 200 && c.g > 170 && c.b < 90)) continue;
      n += 1, sx += dx, sy += dy, sxx += dx * dx, syy += dy * dy, sxy += dx * dy;
    }
  ASSERT_GT(n, 30) << "the arrow is drawn";
  const double mx = sx / n, my = sy / n;
  const double cxx = sxx / n - mx * mx, cyy = syy / n - my * my, cxy = sxy / n - mx * my;
  const double axis = 0.5 * std::atan2(2 * cxy, cxx - cyy);  // the shaft's long axis on the screen
  const double ahead = -(mx * pull.x + my * pull.y) / (std::hypot(mx, my) * pullLength);
  EXPECT_GT(ahead, 0.95) << "the arrow lies ahead of the disc, away from the pull";
  EXPECT_GT(std::abs(std::cos(axis) * pull.x + std::sin(axis) * pull.y) / pullLength, 0.95)
      << "the shaft runs along the aim";

  TouchAt(render::TouchPhase::Ended, {from.x + pull.x, from.y + pull.y});
  render::WorldPoint now = start;
  for (int i = 0; i < 120 && std::hypot(now.x - start.x, now.y - start.y) < 0.3f; ++i) {
    Frame();
    now = worldOf();
  }
  const render::WorldPoint to = OnScreenAt(*game->Verified(), now);
  const float dx = to.x - from.x, dy = to.y - from.y, moved = std::hypot(dx, dy);
  ASSERT_GT(moved, 0.2f * ppu) << "the released disc moves";
  const float along = -(dx * pull.x + dy * pull.y) / (moved * pullLength);
  EXPECT_GT(along, 0.95f) << "on the screen the disc moved " << dx << "," << dy << " for a pull of " << pull.x << ","
                          << pull.y;
}

// What the weather and the referee do to the screen, seen against the same screen without them.
class OverTheStadium : public StadiumOnScreen {
 protected:
  // The score bar as a person sees it: the HUD's backing, less every HUD piece drawn on it.
  std::vector<std::pair<int, int>> BarPixels() {
    const render::Rect bar = OnScreen("HudBack");
    std::vector<render::Rect> pieces;
    for (engine::GameObject* child : driver.Get("Game").Children())
      if (child->Name() != "HudBack") pieces.push_back(view->Ui().ToCanvas(engine::ui::WorldRectOf(*child)));
    std::vector<std::pair<int, int>> out;
    for (int y = static_cast<int>(bar.y); y < static_cast<int>(bar.y + bar.h); ++y)
      for (int x = static_cast<int>(bar.x); x < static_cast<int>(bar.x + bar.w); ++x) {
        const auto under = [&](const render::Rect& r) { return r.Contains(x + 0.5f, y + 0.5f); };
        if (std::none_of(pieces.begin(), pieces.end(), under)) out.emplace_back(x, y);
      }
    return out;
  }
  static bool Same(render::Color a, render::Color b) { return render::Near(a, b, 2); }
};

// Rain, snow, fog and wind fall over the stadium and under the HUD: the score bar shows as
// under a clear sky, while the stadium below it changes.
TEST_P(OverTheStadium, TheWeatherLiesOverTheStadiumAndUnderTheScoreBar) {
  QuantumSimulation* game = OnMyTurn();
  ASSERT_NE(game, nullptr) << loop.runtime.ActiveScene().Name() << "\n" << driver.Screen();
  for (WeatherHandler* handler : loop.runtime.FindObjectsOfType<WeatherHandler>()) handler->maxDelaySeconds = 0;
  const std::vector<std::pair<int, int>> bar = BarPixels();
  const render::Rect back = OnScreen("HudBack");
  ASSERT_GT(bar.size(), static_cast<size_t>(back.w * back.h / 20)) << "the bar shows between its pieces";
  const float below = back.y + back.h;
  const struct {
    int weather;
    const char* name;
  } weathers[] = {{0, "rain"}, {1, "snow"}, {2, "fog"}, {3, "wind"}};
  for (const auto& w : weathers) {
    SCOPED_TRACE(w.name);
    AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, 5);
    Frame();
    const render::PngImage clear = Shot(std::string("clear_before_") + w.name + ".png");
    AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, w.weather);
    Seconds(1.5);
    const render::PngImage shown = Shot(std::string(w.name) + ".png");
    int changedBar = 0;
    for (const auto& [x, y] : bar) changedBar += Same(clear.At(x, y), shown.At(x, y)) ? 0 : 1;
    EXPECT_EQ(changedBar, 0) << "of " << bar.size() << " pixels of the score bar";
    int changedStadium = 0;
    for (int y = static_cast<int>(below) + 1; y < shown.Height(); y += 2)
      for (int x = 0; x < shown.Width(); x += 2) changedStadium += Same(clear.At(x, y), shown.At(x, y)) ? 0 : 1;
    EXPECT_GT(changedStadium, 100) << "the weather shows over the stadium";
  }
}

// The referee stands beside the pitch, never on it, at the own goal's end on the side he
// takes on a wide screen, whichever way the stadium is shown.
TEST_P(OverTheStadium, TheRefereeStandsBesideThePitchAtTheOwnGoalsEnd) {
  QuantumSimulation* game = OnMyTurn();
  ASSERT_NE(game, nullptr) << loop.runtime.ActiveScene().Name() << "\n" << driver.Screen();
  AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, 5);
  UI_Manager* ui = UI_Manager::Instance();
  ASSERT_NE(ui, nullptr);
  ui->RemoveWidget(Widget_ID::RefereeWidget);
  Frame();
  const render::PngImage without = Shot("without_referee.png");
  ui->AddWidget(Widget_ID::RefereeWidget, std::any(1));
  Frame();
  Frame();
  const render::PngImage with = Shot("with_referee.png");

  sim::Frame& f = *game->Verified();
  const match_view::PitchBounds pitch = match_view::PitchOf(f);
  const render::WorldPoint a = OnScreenAt(f, pitch.min), b = OnScreenAt(f, pitch.max);
  const render::Rect field{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  // Where the referee is drawn: what differs, away from the HUD (its clock ticks).
  const render::Rect back = OnScreen("HudBack");
  int onPitch = 0, drawn = 0;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int y = static_cast<int>(back.y + back.h) + 1; y < with.Height(); ++y)
    for (int x = 0; x < with.Width(); ++x) {
      if (Same(without.At(x, y), with.At(x, y))) continue;
      ++drawn;
      if (field.Contains(x + 0.5f, y + 0.5f)) ++onPitch;
      x0 = std::min(x0, static_cast<float>(x)), x1 = std::max(x1, static_cast<float>(x));
      y0 = std::min(y0, static_cast<float>(y)), y1 = std::max(y1, static_cast<float>(y));
    }
  ASSERT_GT(drawn, 500) << "the referee is drawn";
  EXPECT_EQ(onPitch, 0) << "of " << drawn << " referee pixels lie on the pitch";
  // The own goal's end and his side, in screen terms: world -x and -y.
  const render::WorldPoint centre = OnScreenAt(f, {(pitch.min.x + pitch.max.x) / 2, (pitch.min.y + pitch.max.y) / 2});
  const render::WorldPoint ownEnd = OnScreenAt(f, {pitch.min.x, (pitch.min.y + pitch.max.y) / 2});
  const render::WorldPoint hisSide = OnScreenAt(f, {(pitch.min.x + pitch.max.x) / 2, pitch.min.y});
  const render::WorldPoint mid{(x0 + x1) / 2, (y0 + y1) / 2};
  const auto towards = [&](render::WorldPoint to) { return (mid.x - centre.x) * (to.x - centre.x) + (mid.y - centre.y) * (to.y - centre.y); };
  EXPECT_GT(towards(ownEnd), 0) << "he stands toward the own goal, at " << mid.x << "," << mid.y;
  EXPECT_GT(towards(hisSide), 0) << "he stands on his side of the pitch, at " << mid.x << "," << mid.y;
  EXPECT_GT(y1 - y0, 0.03f * with.Height()) << "he is large enough to be seen";
}

INSTANTIATE_TEST_SUITE_P(Shapes, OverTheStadium,
                         ::testing::Values(ScreenShape{1280, 720}, ScreenShape{1920, 1080}, ScreenShape{720, 1280},
                                           ScreenShape{1080, 2400}),
                         ShapeName);

INSTANTIATE_TEST_SUITE_P(Shapes, StadiumOnScreen,
                         ::testing::Values(ScreenShape{1280, 720}, ScreenShape{1920, 1080}, ScreenShape{2400, 1080},
                                           ScreenShape{720, 1280}, ScreenShape{1080, 2400}),
                         ShapeName);

}  // namespace
