// The match scene on a fake clock, without a window: the runner starts a local
// match, touches reach the disc interactor as the phone reports them, and the
// in-match page, the panel and the result page show what the match holds.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "client/api/player_data.h"
#include "client/match/game_manager.h"
#include "client/match_play/disc_interactor.h"
#include "client/match_play/game_page.h"
#include "client/match_play/match_camera.h"
#include "client/match_play/match_scene.h"
#include "client/match_play/match_stadium_view.h"
#include "client/match_play/quantum_events.h"
#include "client/match_play/quantum_input.h"
#include "client/match_play/quantum_simulation.h"
#include "client/match_play/selected_disk_event.h"
#include "client/match_play/small_match_widgets.h"
#include "client/match_play/win_loss_page.h"
#include "client/match_presentation/referee_weather.h"
#include "client/match_view/stadium_view.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "client/services/ui_manager.h"
#include "platform/engine/fx/particle_system.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/quad_graphic.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/localized_label.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/phone/localization.h"
#include "simulation/messages/commands.h"
#include "simulation/replay/match_runner.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"
#include "tests/menu_support/menu_test_support.h"

namespace {

using engine::ui::TouchPhase;
using match_play::FrameTouch;

// Opens the match scene on the test loop and keeps pointers to its runner and disc interactor.
// Tests move time in two ways: driver.Frames runs whole frames, while Steps advances the
// simulation alone. The pointers belong to the scene opened last, so a test that opens another one
// must set them again, as Start does.
class MatchScene : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The base set-up comes first, and the scene is then registered on this test's own runtime.
    RegisterMatchScene(loop.runtime);
    // One fixed seed gives the tests' matches the same starting point. The tests still ask Turn()
    // who is to play instead of relying on a particular side.
    QuantumSimulation::NextSeed = 3;
  }
  void TearDown() override {
    MenuTest::TearDown();
  }
  // The opponent has to be set before Open, because the match starts while the scene opens. A
  // failed ASSERT in here ends only this helper, not the test that called it.
  void Start(LocalOpponent opponent) {
    LocalMatch::NextOpponent = opponent;
    Open("InGame", 2);
    game = QuantumSimulation::Default();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->IsRunning());
    interactor = loop.runtime.FindFirstObjectOfType<DiscInteractor>();
    ASSERT_NE(interactor, nullptr);
  }
  // Reads the match afresh on each call and dereferences it unchecked, so it needs a running
  // match.
  const Match& M() { return *game->CurrentMatch(); }
  // Runs frames until the match is in `phase` with a person on turn.
  bool RunUntilHumanTurn(MatchPhase phase, int maxFrames = 3000) {
    // At 1/30 s a frame, the default 3000 frames cover 100 seconds. Running out returns false,
    // which callers assert on.
    for (int i = 0; i < maxFrames; ++i) {
      const Match& m = M();
      // IsValid is tested before Slot() is used. The wait also goes on while a smooth transition
      // is active, even if phase and side already fit.
      if (m.Phase == phase && m.TurnData.Player.IsValid() && game->IsHumanPlayer(m.TurnData.Player.Slot()) &&
          !rules::AnySmoothTransitionActive(*game->Verified()))
        return true;
      driver.Frames(1, 1.0 / 30);
    }
    return false;
  }
  engine::ui::Vec2 CanvasOf(int side, int disc) {
    // Positions are fixed point with 16 fractional bits: a Raw of 98304 divided by 65536 is 1.5
    // world units.
    const FixedVector2 p = rules::PositionOf(*game->Verified(), rules::GetDiscEntity(*game->Verified(), side, disc));
    // The result holds for the camera of the moment, so a point must be taken again after the
    // discs move or the screen changes.
    return match_play::MatchCamera::ToCanvas(*game->Verified(), {p.X.Raw / 65536.0f, p.Y.Raw / 65536.0f});
  }
  engine::ui::Vec2 CanvasAt(float x, float y) { return match_play::MatchCamera::ToCanvas(*game->Verified(), {x, y}); }
  // One call stands for one frame's touches and goes straight to the interactor, with no frame run
  // in between.
  void Touch(std::vector<FrameTouch> touches) { interactor->ProcessTouches(touches); }
  // Steps until the queued commands have gone in.
  void Steps(int n = 3) {
    for (int i = 0; i < n; ++i) game->StepOnce();
  }
  // Meaningful only while a player is on turn; RunUntilHumanTurn checks that before it reads the
  // slot.
  int Turn() { return M().TurnData.Player.Slot(); }

  QuantumSimulation* game = nullptr;
  DiscInteractor* interactor = nullptr;
};

// Sends the same press to a disc of each side, then follows the accepted one through pull and
// release to the launch, checking the phase after the steps that take the commands in.
TEST_F(MatchScene, TouchPhasesBecomeCommandsOnlyForTheSideOnTurn) {
  Start(LocalOpponent::SecondPlayer);
  ASSERT_TRUE(RunUntilHumanTurn(MatchPhase::DiscSelect));
  const int side = Turn();

  // A press on a disc of the side not on turn selects nothing.
  Touch({{0, TouchPhase::Began, CanvasOf(1 - side, 2), {}}});
  Steps();
  EXPECT_EQ(M().Phase, MatchPhase::DiscSelect);

  // A press on the turn side's disc primes it; a pull and a release far off the
  // pitch launch it at full power.
  Touch({{0, TouchPhase::Ended, CanvasOf(1 - side, 2), {}}});
  Touch({{0, TouchPhase::Began, CanvasOf(side, 2), {}}});
  // Touches only queue commands. The phase can change once the simulation has stepped, so the
  // steps must come before the checks.
  Steps();
  ASSERT_EQ(M().Phase, MatchPhase::DiscPrime);
  EXPECT_EQ(M().TurnData.DiscSelection, 2);
  // Side 0 pulls towards negative x and side 1 towards positive x. Thirty world units are enough
  // to reach the full power of 25 expected below.
  const engine::ui::Vec2 off = CanvasAt(side == 0 ? -30.0f : 30.0f, 0);
  Touch({{0, TouchPhase::Moved, off, {}}});
  auto* input = loop.runtime.FindFirstObjectOfType<QuantumInput>();
  EXPECT_FLOAT_EQ(input->Power, 25);
  Touch({{0, TouchPhase::Ended, off, {}}});
  Steps();
  EXPECT_NE(M().Phase, MatchPhase::DiscPrime) << "launched";
  // Steps has just run three steps, so the third entry from the end is the first step after the
  // release, the one that took its command.
  const replay::LoggedStep& last = game->Log().Steps[game->Log().Steps.size() - 3];
  EXPECT_EQ(last[static_cast<size_t>(side)].Power, 25) << "the release's step carries the aim";
}

// Stays within a pull of two canvas units throughout, so the release must cancel the selection
// instead of launching, with a second finger coming and going in the meantime.
TEST_F(MatchScene, AShortPullGivesTheDiscBackAndASecondFingerFineTunes) {
  Start(LocalOpponent::SecondPlayer);
  ASSERT_TRUE(RunUntilHumanTurn(MatchPhase::DiscSelect));
  const int side = Turn();
  const engine::ui::Vec2 at = CanvasOf(side, 1);
  Touch({{0, TouchPhase::Began, at, {}}});
  Steps();
  ASSERT_EQ(M().Phase, MatchPhase::DiscPrime);
  bool possible = false;
  // The event carries whether the disc can still be given back; the flag keeps the latest answer.
  interactor->OnDiscReselectionPossible.AddListener([&](bool on) { possible = on; });
  // Two canvas units from the press is short enough to count as no shot.
  const engine::ui::Vec2 near{at.x + 2, at.y};
  Touch({{0, TouchPhase::Moved, near, {2, 0}}});
  EXPECT_TRUE(possible) << "inside the dead zone the disc can be given back";

  // A second finger turns the aim; the first keeps the fine aim after it lifts.
  Touch({{0, TouchPhase::Stationary, near, {}}, {1, TouchPhase::Began, {900, 500}, {}}});
  // Read before the second finger lifts, so that the later check shows the mode outliving that
  // finger.
  EXPECT_TRUE(interactor->secondTouchModeEnabled);
  Touch({{0, TouchPhase::Stationary, near, {}}, {1, TouchPhase::Ended, {900, 500}, {}}});
  // Only the first finger is left, and it moves by a single unit; the mode must still be on.
  Touch({{0, TouchPhase::Moved, {near.x, near.y + 1}, {0, 1}}});
  EXPECT_TRUE(interactor->secondTouchModeEnabled);

  Touch({{0, TouchPhase::Ended, near, {}}});
  Steps();
  EXPECT_EQ(M().Phase, MatchPhase::DiscSelect) << "released in the dead zone: the disc is given back";
  // The release ends the fine aim as well, so the next press starts without it.
  EXPECT_FALSE(interactor->secondTouchModeEnabled);
}

// Compares two outputs of the same gesture: which discs the stadium shows as selectable, and the
// events a listener hears from the press to the release.
TEST_F(MatchScene, TheDiscsTurnViewsShowWhatMayBePickedAndHearThePointer) {
  Start(LocalOpponent::SecondPlayer);
  ASSERT_TRUE(RunUntilHumanTurn(MatchPhase::DiscSelect));
  const int side = Turn();
  auto* stadium = loop.runtime.FindFirstObjectOfType<MatchStadiumView>();
  ASSERT_NE(stadium, nullptr);
  // Writes one digit per disc in index order, so "11111" means that all five may be picked and
  // "00000" that none may.
  auto picks = [&](int who) {
    std::string out;
    for (int d = 0; d < Constants::PlayerDiscCount; ++d) out += stadium->Selectable(who, d) ? '1' : '0';
    return out;
  };
  EXPECT_EQ(picks(side), "11111") << "the side on turn may pick any of its discs";
  EXPECT_EQ(picks(1 - side), "00000");

  std::vector<std::string> heard;
  const auto listener = DiscEvent::onDiscStateChanged().AddListener([&](const DiscEvent::DiscInputEvent& e) {
    // An entry reads "turnState/discIndex eventType": "0/1 3" is an aiming event on disc 1 of side
    // 0.
    heard.push_back(std::to_string(static_cast<int>(e.disc->turnState)) + "/" + std::to_string(e.disc->discIndex) + " " +
                    std::to_string(static_cast<int>(e.eventType)));
  });
  const engine::ui::Vec2 at = CanvasOf(side, 1);
  Touch({{0, TouchPhase::Began, at, {}}});
  Steps();
  ASSERT_EQ(M().Phase, MatchPhase::DiscPrime);
  EXPECT_EQ(picks(side), "00000") << "a primed disc: nothing else to pick";
  // A short pull would give the disc back: the side's discs show as selectable again; a long one would not.
  Touch({{0, TouchPhase::Moved, {at.x + 2, at.y}, {2, 0}}});
  EXPECT_EQ(picks(side), "11111");
  // Far enough that a release would launch, so the side's other discs must stop showing as
  // selectable.
  const engine::ui::Vec2 far = CanvasAt(side == 0 ? -30.0f : 30.0f, 0);
  Touch({{0, TouchPhase::Moved, far, {}}});
  EXPECT_EQ(picks(side), "00000");
  Touch({{0, TouchPhase::Ended, far, {}}});
  // The event is reached through a static function and not through the scene, so the listener is
  // removed before `heard`, which it writes to, goes out of scope.
  DiscEvent::onDiscStateChanged().RemoveListener(listener);
  const std::string disc = std::to_string(side) + "/1 ";
  // One press, two moves and one release give the event types 1, 3, 3 and 2 in that order.
  EXPECT_EQ(heard, (std::vector<std::string>{disc + "1", disc + "3", disc + "3", disc + "2"}))
      << "selected, aiming twice, released - on the disc pressed";
  // The last event can still be read after the gesture is over.
  EXPECT_EQ(DiscEvent::CurrentDisc().eventType, DiscEvent::EventType::Release);
}

// Waits for the bot to be the one choosing a disc and then tries to choose for it, by its own disc
// and by the person's.
TEST_F(MatchScene, AgainstTheBotTheOpponentsTurnTakesNoTouch) {
  Start(LocalOpponent::Bot);
  // Slot 0 is the person; the bot's slot 1 is not among the local humans.
  EXPECT_EQ(game->LocalHumanPlayers(), std::vector<int32_t>{0});
  // Slot 1 is no human player, so RunUntilHumanTurn would never stop on its turn; this loop looks
  // for the turn itself.
  for (int i = 0; i < 3000 && !(M().Phase == MatchPhase::DiscSelect && Turn() == 1); ++i) driver.Frames(1, 1.0 / 30);
  ASSERT_EQ(Turn(), 1);
  // Asks the interactor directly, so its refusal shows in the return value without stepping the
  // simulation.
  EXPECT_FALSE(interactor->AttemptDiscSelection(CanvasOf(1, 0)));
  EXPECT_FALSE(interactor->AttemptDiscSelection(CanvasOf(0, 0)));
}

// Reads the score bar as text on the first turn of a match between two people on one phone, who
// are named by their place.
TEST_F(MatchScene, ThePageShowsNamesScoresTheTurnAndTheGoalsToWin) {
  Start(LocalOpponent::SecondPlayer);
  ASSERT_TRUE(RunUntilHumanTurn(MatchPhase::DiscSelect));
  // Gives the page two frames to show the state the simulation has just reached.
  driver.Frames(2);
  EXPECT_EQ(driver.Read("P1Name"), "Player 1");
  EXPECT_EQ(driver.Read("P2Name"), "Player 2");
  EXPECT_EQ(driver.Read("P1Score"), "0");
  EXPECT_EQ(driver.Read("GoalToWin"), "3 goals to win");
  EXPECT_EQ(driver.Read("GameplayText"), "") << "no clock and no second goal line in a match played to a goal count";
  EXPECT_FALSE(driver.IsShown("ClockText"));
  // The expected texts follow the side on turn, so the test holds whichever side begins.
  const std::string turn = Turn() == 0 ? "Player 1's turn" : "Player 2's turn";
  EXPECT_EQ(driver.Read("TurnStatus"), turn);
  const std::string timer = driver.Read(Turn() == 0 ? "P1Timer" : "P2Timer");
  // Only the length is checked, since the time left at this moment is not fixed by the test.
  EXPECT_EQ(timer.size(), 5u) << timer;
  EXPECT_EQ(driver.Read(Turn() == 0 ? "P2Timer" : "P1Timer"), "") << "only the side on turn has a running timer";
}

// Online, a side's data reaches the frames only with the room's first steps: until then
// the score bar names each side as the match was set up, and numbers a side named nowhere.
TEST_F(MatchScene, BeforeTheSidesDataArrivesTheScoreBarNamesThemAsTheMatchWasSetUp) {
  // A side without a value was given no nickname and should be shown by its number.
  struct Case {
    std::optional<std::string> first, second;
    const char* shownFirst;
    const char* shownSecond;
  };
  for (const Case& c : {Case{"ann", "bob", "ann", "bob"}, Case{std::nullopt, "bob", "Player 1", "bob"},
                        Case{std::nullopt, std::nullopt, "Player 1", "Player 2"}}) {
    SCOPED_TRACE(c.shownFirst + std::string(" ") + c.shownSecond);
    // Opens the scene again for each case, so `game` points to a new runner that no earlier case
    // has touched.
    Start(LocalOpponent::SecondPlayer);
    std::vector<RuntimePlayer> players(2);
    // Player numbers count from 1 here while the vector counts from 0: entry 0 is Player 1.
    players[0].Player = 1;
    players[0].Nickname = c.first;
    players[1].Player = 2;
    players[1].Nickname = c.second;
    // Replaces the local match with an online runner. Nothing feeds it steps, so the names shown
    // can come only from the set-up just passed in.
    ASSERT_TRUE(game->StartOnlineRunner(replay::NewInputLog(game->RunningConfig(), players), 0));
    driver.Frames(2);
    // Makes sure the names are read before any step has run; after one, they could have come from
    // the frames.
    ASSERT_EQ(game->StepsDone(), 0) << "no room confirms a step here";
    EXPECT_EQ(driver.Read("P1Name"), c.shownFirst);
    EXPECT_EQ(driver.Read("P2Name"), c.shownSecond);
  }
}

// Plays one real shot, forces a goal by a debug command, and then counts in the input log how many
// commands each side sends while the formation is being chosen.
TEST_F(MatchScene, AfterAGoalTheFormationIsChosenAgainAndSentOnceAtTheCountdownsEnd) {
  Start(LocalOpponent::SecondPlayer);
  ASSERT_TRUE(RunUntilHumanTurn(MatchPhase::DiscSelect));
  // A goal on a round's first turn counts as a foul: one real shot first.
  const int side = Turn();
  Touch({{0, TouchPhase::Began, CanvasOf(side, 0), {}}});
  Steps();
  const engine::ui::Vec2 pull = CanvasOf(side, 0);
  // Sixty canvas units away from the disc, to the left for side 0 and to the right for side 1:
  // long enough to launch and not give the disc back.
  Touch({{0, TouchPhase::Moved, {pull.x + (side == 0 ? -60.0f : 60.0f), pull.y}, {}}});
  Touch({{0, TouchPhase::Ended, {pull.x + (side == 0 ? -60.0f : 60.0f), pull.y}, {}}});
  Steps();
  ASSERT_NE(M().Phase, MatchPhase::DiscPrime);
  ASSERT_TRUE(RunUntilHumanTurn(MatchPhase::DiscSelect));
  CommandGoalScoredDebug goal;
  game->SendCommand(Turn(), goal);
  // At most 600 frames of 1/30 s, so 20 seconds for the goal to lead to the formation phase.
  for (int i = 0; i < 600 && M().Phase != MatchPhase::EndOfRoundFormationSelect; ++i) driver.Frames(1, 1.0 / 30);
  ASSERT_EQ(M().Phase, MatchPhase::EndOfRoundFormationSelect);
  driver.Frames(2);
  EXPECT_TRUE(driver.IsShown("FormationPopup"));
  EXPECT_FALSE(driver.IsShown("Apply")) << "between rounds the picker has no buttons";
  EXPECT_NE(driver.Read("TimerText").find(" s"), std::string::npos);
  // The shot and the goal command are already in the log. Counting starts here so that they are
  // left out.
  const size_t before = game->Log().Steps.size();
  for (int i = 0; i < 900 && M().Phase == MatchPhase::EndOfRoundFormationSelect; ++i) driver.Frames(1, 1.0 / 30);
  EXPECT_NE(M().Phase, MatchPhase::EndOfRoundFormationSelect);
  // Thirty frames past the phase's end, so that a second, late selection would still be logged and
  // counted.
  driver.Frames(30);
  EXPECT_FALSE(driver.IsShown("FormationPopup"));
  int selections[2] = {0, 0};
  // Any command that is not empty counts, whatever its kind, so nothing but the formation choice
  // may be sent in this span.
  for (size_t i = before; i < game->Log().Steps.size(); ++i)
    for (int slot = 0; slot < 2; ++slot)
      if (!game->Log().Steps[i][static_cast<size_t>(slot)].Command.empty()) ++selections[slot];
  // Both sides are played on this phone, and each must have sent exactly one.
  EXPECT_EQ(selections[0], 1);
  EXPECT_EQ(selections[1], 1);
}

// Feeds the result page made-up results directly instead of playing matches, and checks scores,
// effects, message and layout for each.
TEST_F(MatchScene, TheResultPageShowsWinnerDrawPenaltiesAndPrizesAsTheMatchWent) {
  Start(LocalOpponent::Bot);
  UI_Manager* ui = UI_Manager::Instance();
  // Fields ending in 1 belong to the first player and those ending in 2 to the second: s is the
  // score, w whether that side won, e the extra score used when `extra` is set.
  struct Case {
    const char* name;
    int s1, s2;
    bool w1, w2, extra;
    int e1, e2;
    const char* score;
    const char* penalties;
    bool draw;
    bool bothHere;        // pass and play: both players on this phone
    const char* message;  // what the page says under the score
  } cases[] = {
      {"first wins", 3, 1, true, false, false, 0, 0, "3-1", "", false, false, "you won"},
      {"second wins", 0, 3, false, true, false, 0, 0, "0-3", "", false, false, "you lose"},
      {"draw", 2, 2, false, false, false, 0, 0, "2-2", "", true, false, ""},
      {"penalties", 1, 1, true, false, true, 3, 2, "1-1", "Penalties\n(3-2)", false, false, "you won"},
      {"penalties without a goal", 1, 1, true, false, true, 0, 0, "1-1", "", false, false, "you won"},
      {"one phone, the first wins", 3, 2, true, false, false, 0, 0, "3-2", "", false, true, "first"},
      {"one phone, the second wins", 1, 3, false, true, false, 0, 0, "1-3", "", false, true, "second"},
  };
  // The cases name their message by a short key; this table holds the full text the page must show
  // for it.
  const std::map<std::string, std::string> said = {
      {"you won", "Congratulations! You won!"}, {"you lose", "You lose!"}, {"", ""},
      {"first", "Player 1 wins!"}, {"second", "Player 2 wins!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WinLossPageData data;
    // Each line carries its own message; the page chooses whose it shows.
    const auto line = [&](int score, const char* name, bool won, bool local, int extra) {
      // With both players here the names decide: when the second wins, the page must show "Player
      // 2 wins!" and not the first line's "Player 1 loses". Against the bot it must show the local
      // player's own line.
      const std::string message = c.bothHere ? std::string(name) + (won ? " wins!" : " loses")
                                             : (won ? "Congratulations! You won!" : "You lose!");
      return PlayerWinLossData{score, name, won, 0, message, local, extra};
    };
    // The first player is local in every case. In a draw neither line is marked as won, so both
    // carry "You lose!", and the page is expected to show no message.
    data.PlayerData1 = line(c.s1, "Player 1", c.w1, true, c.e1);
    data.PlayerData2 = line(c.s2, "Player 2", c.w2, c.bothHere, c.e2);
    data.ExtraGameplay = c.extra;
    ui->GoToPage(Page_ID::WinLossScreen, data);
    driver.Frames();
    EXPECT_EQ(driver.Read("ResultScore"), c.score);
    // Penalties appear only when they had goals: 3-2 gives the line, while 0-0 leaves it empty
    // even though `extra` is set.
    EXPECT_EQ(driver.Read("ResultPenalties"), c.penalties);
    EXPECT_EQ(driver.IsShown("DrawSign"), c.draw);
    EXPECT_EQ(driver.IsShown("P1Winner"), c.w1);
    EXPECT_EQ(driver.IsShown("P2Winner"), c.w2);
    EXPECT_EQ(driver.IsShown("P1Confetti"), c.w1);
    // Green smoke follows the side's own win and red smoke the other side's, so a draw shows
    // neither.
    EXPECT_EQ(driver.IsShown("P1GreenSmoke"), c.w1);
    EXPECT_EQ(driver.IsShown("P2GreenSmoke"), c.w2);
    EXPECT_EQ(driver.IsShown("P1RedSmoke"), c.w2);
    EXPECT_EQ(driver.IsShown("P2RedSmoke"), c.w1);
    // The smoke and confetti shown are particles in flight, not flat boxes.
    driver.Frames(10);
    for (const char* effect : {"P1Confetti", "P2Confetti", "P1GreenSmoke", "P2GreenSmoke", "P1RedSmoke", "P2RedSmoke"}) {
      // Effects that are hidden are skipped, which in a draw means all six.
      if (!driver.IsShown(effect)) continue;
      const auto* particles = driver.FindAny(effect)->GetComponent<engine::fx::ParticleSystem>();
      ASSERT_NE(particles, nullptr) << effect;
      // Ten frames have run since the page was first drawn, time for more than five particles to
      // be in flight.
      EXPECT_GT(particles->Particles().size(), 5u) << effect;
      EXPECT_FALSE(particles->settings.sprite.empty()) << effect;
    }
    EXPECT_FALSE(driver.IsShown("P1Prize")) << "a match on this phone has no prizes";
    EXPECT_EQ(driver.Read("ResultMessage"), said.at(c.message));
    EXPECT_FALSE(driver.IsShown("Rematch"));
    // Home alone is centred under the result, in either orientation.
    for (const bool portrait : {false, true}) {
      SCOPED_TRACE(portrait ? "portrait" : "landscape");
      // The size must change before the frames run, so that the rects read next come from the new
      // layout.
      engine::ui::Canvas::SetScreenPixels(portrait ? engine::ui::Vec2{1080, 1920} : engine::ui::Vec2{1920, 1080});
      driver.Frames(2);
      const engine::ui::Rect home = engine::ui::WorldRectOf(driver.Get("ResultHome"));
      const engine::ui::Rect page = engine::ui::WorldRectOf(driver.Get("WinLossScreen"));
      // The centres may differ by one canvas unit; the two checks after this keep the button
      // within the page's left and bottom edges.
      EXPECT_NEAR(home.x + home.width / 2, page.x + page.width / 2, 1.0f);
      EXPECT_GE(home.x, page.x);
      EXPECT_LE(home.y + home.height, page.y + page.height);
    }
    // The screen size is set on the canvas class and not on the scene, so it is put back before
    // the next case.
    engine::ui::Canvas::SetScreenPixels(engine::ui::Canvas::kReferenceResolution);
  }
  EXPECT_EQ(GameStates::currentState, GAME_STATE::RESULT);
}

// Switches the game state by hand and compares the subscription counts before and after.
TEST_F(MatchScene, TheResultStateDropsOnlyThePagesOwnSubscriptions) {
  Start(LocalOpponent::Bot);
  auto* page = loop.runtime.FindFirstObjectOfType<GamePage>();
  ASSERT_NE(page, nullptr);
  ASSERT_GT(QuantumEvents::CountOf(page), 0u);
  // Taken before the state changes: the total minus the page's own is what must remain afterwards.
  const size_t others = QuantumEvents::Count() - QuantumEvents::CountOf(page);
  GameStates::SetCurrent_State_TO(GAME_STATE::RESULT);
  EXPECT_EQ(QuantumEvents::CountOf(page), 0u);
  EXPECT_EQ(QuantumEvents::Count(), others) << "the stadium, the input and the panel keep listening";
}

// Follows the countdown of a timed match from its first second until it runs out, checking on the
// way that the texts keep clear of the stadium and of each other.
TEST_F(MatchScene, AMatchAgainstTheClockShowsTheTimeToItsEndFromItsStart) {
  // Set before Start, since the match takes its mode as the scene opens.
  LocalMatch::NextMode = Gameplay::RegularTime;
  Start(LocalOpponent::Bot);
  EXPECT_EQ(game->RunningConfig().GameplayConfig.GetGameplay(), Gameplay::RegularTime);
  // The countdown depends on this property, which appears some frames after the scene opens; the
  // loop waits up to 20 seconds for it.
  for (int i = 0; i < 600 && !game->RoomProperty(TimeBasedGameplay::timeKey); ++i) driver.Frames(1, 1.0 / 30);
  ASSERT_TRUE(game->RoomProperty(TimeBasedGameplay::timeKey)) << "the match start is written as a room's would be";
  driver.Frames(1, 1.0 / 30);
  EXPECT_EQ(driver.Read("MatchEndText"), "Match end in 60s");
  // The line lies over no part of the stadium: the top wall's outer edge is below it.
  const float wallTop = match_view::StadiumExtentOf(*game->Verified()).max.y;
  // Canvas y grows downwards, so the wall lies below the line when its y is the larger. Half a
  // unit is allowed for rounding.
  EXPECT_GE(CanvasAt(0, wallTop).y, engine::ui::WorldRectOf(driver.Get("MatchEnd")).Bottom() - 0.5f);
  // The score bar's clock has a line of its own, clear of the mode's name, in either orientation.
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    engine::ui::Canvas::SetScreenPixels(portrait ? engine::ui::Vec2{1080, 1920} : engine::ui::Vec2{1920, 1080});
    driver.Frames(2, 1.0 / 30);
    ASSERT_TRUE(driver.IsShown("ClockText"));
    EXPECT_EQ(driver.Read("GameplayText"), "Arena");
    const engine::ui::Rect clock = engine::ui::WorldRectOf(driver.Get("ClockText"));
    // An empty intersection means that the two texts share no area.
    EXPECT_TRUE(clock.Intersect(engine::ui::WorldRectOf(driver.Get("GameplayText"))).Empty()) << driver.Read("ClockText");
  }
  engine::ui::Canvas::SetScreenPixels(engine::ui::Canvas::kReferenceResolution);
  // Thirty frames of a third of a second are ten seconds, which takes the line from 60s to 50s.
  driver.Frames(30, 1.0 / 3);  // ten seconds
  EXPECT_EQ(driver.Read("MatchEndText"), "Match end in 50s");
  // Another 160 frames add about 53 seconds, more than the 50 still left.
  driver.Frames(160, 1.0 / 3);
  EXPECT_FALSE(driver.IsShown("MatchEnd")) << "gone once the time is up";
}

// Rain, snow, fog and wind fall over the stadium and stay under the score bar, in either
// orientation: every drawn piece of the weather lies below the HUD's back.
// At kick-off of a match against the clock the caption, the countdown line and (for a
// watcher) the commentator's panel are all shown at once: none lies over another, and the
// stadium keeps clear of the panel, whichever way the phone is held.
TEST_F(MatchScene, TheKickOffCaptionTheCountdownAndTheCommentatorsPanelLieApart) {
  LocalMatch::NextMode = Gameplay::RegularTime;
  Start(LocalOpponent::Bot);
  // Stops at the first frame that shows the countdown, so that the kick-off caption is still up
  // when the boxes are read.
  for (int i = 0; i < 60 && !driver.IsShown("MatchEndText"); ++i) driver.Frames(1, 1.0 / 30);
  ASSERT_TRUE(driver.IsShown("MatchEndText"));
  // Nobody is watching in this match, so the commentator's panel is added by hand.
  UI_Manager::Instance()->AddWidget(Widget_ID::ComentatorWidget);
  for (const bool portrait : {false, true}) {
    SCOPED_TRACE(portrait ? "portrait" : "landscape");
    engine::ui::Canvas::SetScreenPixels(portrait ? engine::ui::Vec2{1080, 1920} : engine::ui::Vec2{1920, 1080});
    driver.Frames(2, 1.0 / 30);
    const char* shown[] = {"KickOffCaption", "MatchEnd", "CommentatorPanel"};
    std::vector<engine::ui::Rect> boxes;
    for (const char* name : shown) {
      ASSERT_TRUE(driver.IsShown(name)) << name;
      boxes.push_back(engine::ui::WorldRectOf(driver.Get(name)));
    }
    // Starting b at a + 1 compares each pair once and no box with itself.
    for (size_t a = 0; a < boxes.size(); ++a)
      for (size_t b = a + 1; b < boxes.size(); ++b)
        EXPECT_TRUE(boxes[a].Intersect(boxes[b]).Empty()) << shown[a] << " and " << shown[b];
    // Fits the camera to the new screen before world points are turned into canvas points;
    // otherwise they would follow the earlier orientation.
    match_play::MatchCamera::Refresh(*game->Verified(), engine::ui::WorldRectOf(*loop.runtime.FindObject("InGameCanvas")));
    const match_view::PitchBounds extent = match_view::StadiumExtentOf(*game->Verified());
    const engine::ui::Vec2 a = CanvasAt(extent.min.x, extent.min.y), c = CanvasAt(extent.max.x, extent.max.y);
    // A turned stadium brings its corners back in another order, so the box is built from the
    // smaller coordinates and absolute differences.
    const engine::ui::Rect stadium{std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
    // boxes[2] is the commentator's panel, the third name in `shown`.
    EXPECT_TRUE(stadium.Intersect(boxes[2]).Empty()) << "the commentator's panel lies over the stadium";
    // An empty box intersects nothing, so without this the check above could pass on a stadium
    // that was not fitted at all.
    EXPECT_GT(stadium.width * stadium.height, 0);
  }
  engine::ui::Canvas::SetScreenPixels(engine::ui::Canvas::kReferenceResolution);
}

// Online the chat button folds the side panels shown (a watcher has the call panel only)
// and the stadium takes their room; pressed again, the same panels come back.
TEST_F(MatchScene, TheChatButtonFoldsTheSidePanelsAndTheStadiumTakesTheirRoom) {
  // Measures the stadium's box on the canvas with the panels open, folded and open again, for a
  // player and for a watcher in both orientations.
  Start(LocalOpponent::Bot);
  EXPECT_FALSE(driver.IsShown("ChatFold")) << "a match on one phone has no chat";
  // Refits the camera on each call, so the box returned reflects the panels shown at that moment.
  const auto stadium = [&] {
    match_play::MatchCamera::Refresh(*game->Verified(), engine::ui::WorldRectOf(*loop.runtime.FindObject("InGameCanvas")));
    const match_view::PitchBounds extent = match_view::StadiumExtentOf(*game->Verified());
    const engine::ui::Vec2 a = CanvasAt(extent.min.x, extent.min.y), c = CanvasAt(extent.max.x, extent.max.y);
    return engine::ui::Rect{std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
  };
  struct Case {
    bool chat;  // the chat panel is shown (a player's); the call panel always is
    bool portrait;
  };
  for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
    SCOPED_TRACE(std::string(c.chat ? "player" : "watcher") + (c.portrait ? ", portrait" : ", landscape"));
    engine::ui::Canvas::SetScreenPixels(c.portrait ? engine::ui::Vec2{1080, 1920} : engine::ui::Vec2{1920, 1080});
    // A match on one phone hides these objects, so the online state is set up by activating them
    // directly.
    driver.FindAny("ChatFold")->SetActive(true);  // as in an online match
    driver.FindAny("MatchChatPanel")->SetActive(c.chat);
    driver.FindAny("CallPanel")->SetActive(true);
    driver.FindAny("VideoRight")->SetActive(false);  // the other side is not in the call yet
    driver.Frames(1);
    // Measured before the button is pressed, as the size the folded and the reopened stadium are
    // compared with.
    const engine::ui::Rect open = stadium();
    ASSERT_TRUE(driver.Press("ChatFold"));
    driver.Frames(1);
    EXPECT_FALSE(driver.IsShown("MatchChatPanel"));
    EXPECT_FALSE(driver.IsShown("CallPanel"));
    const engine::ui::Rect folded = stadium();
    // The area has to grow by more than a fifth: from 100 to over 120, for instance.
    EXPECT_GT(folded.width * folded.height, open.width * open.height * 1.2f) << "the stadium grows into the panels' room";
    EXPECT_TRUE(folded.Intersect(engine::ui::WorldRectOf(driver.Get("ChatFold"))).Empty()) << "the button stays off the stadium";
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(engine::ui::LayoutProblems().empty()) << engine::ui::LayoutProblems().front();
    // The other side's video place, shown by the call as that side arrives, waits for the unfold.
    driver.FindAny("VideoRight")->SetActive(c.chat);
    driver.Frames(1);
    // For a player the video place has just been activated, and the fold must hide it again; for a
    // watcher it was never switched on.
    EXPECT_FALSE(driver.IsShown("VideoRight")) << "over the grown stadium";
    ASSERT_TRUE(driver.Press("ChatFold"));
    driver.Frames(1);
    // For a watcher the chat panel was hidden before the fold, so it must stay hidden after the
    // unfold.
    EXPECT_EQ(driver.IsShown("MatchChatPanel"), c.chat) << "only what the button hid comes back";
    EXPECT_EQ(driver.IsShown("VideoRight"), c.chat);
    EXPECT_TRUE(driver.IsShown("CallPanel"));
    const engine::ui::Rect again = stadium();
    // With the same panels back the fit starts from the same covers, so the height is compared
    // exactly.
    EXPECT_EQ(again.height, open.height);
    EXPECT_TRUE(again.Intersect(engine::ui::WorldRectOf(driver.Get("CallPanel"))).Empty());
    EXPECT_TRUE(engine::ui::LayoutProblems().empty()) << engine::ui::LayoutProblems().front();
  }
  engine::ui::Canvas::SetScreenPixels(engine::ui::Canvas::kReferenceResolution);
}

// Starts each weather in both orientations and walks the draw list, checking the pieces that are
// really drawn and not the rect of the layer as a whole.
TEST_F(MatchScene, EachWeatherLeavesTheScoreBarClear) {
  Start(LocalOpponent::SecondPlayer);
  // The index is also the number sent with the weather event, so the order of these names matters.
  const char* names[] = {"Rain", "Snow", "Fog", "Wind"};
  for (const bool portrait : {false, true}) {
    engine::ui::Canvas::SetScreenPixels(portrait ? engine::ui::Vec2{1080, 1920} : engine::ui::Vec2{1920, 1080});
    for (int w = 0; w < 4; ++w) {
      SCOPED_TRACE(std::string(names[w]) + (portrait ? ", portrait" : ", landscape"));
      AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, 5);  // clears the sky
      AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, w);
      // A hundred frames of 0.2 s are 20 seconds.
      driver.Frames(100, 0.2);  // past the layer's delay, its pieces spread over the screen
      const engine::GameObject* layer = loop.runtime.FindObject(names[w]);
      ASSERT_NE(layer, nullptr);
      ASSERT_TRUE(layer->ActiveInHierarchy());
      const engine::ui::Rect hud = engine::ui::WorldRectOf(driver.Get("HudBack"));
      int drawn = 0;
      for (const engine::ui::DrawItem& item : engine::ui::BuildDrawList()) {
        bool ofLayer = false;
        // Climbs from the drawn object through its parents; the item belongs to the weather if the
        // layer is met on the way.
        for (const engine::GameObject* o = item.object; o && !ofLayer; o = o->Parent()) ofLayer = o == layer;
        if (!ofLayer) continue;
        std::vector<engine::ui::Rect> pieces;
        // One item of this kind holds many sprites, each given by its centre: a centre x of 100
        // and a width of 20 make a box that starts at 90.
        if (item.kind == engine::ui::DrawItem::Kind::Quads)
          for (const engine::ui::SpriteQuad& q : item.quads)
            pieces.push_back({q.center.x - q.size.x / 2, q.center.y - q.size.y / 2, q.size.x, q.size.y});
        else
          pieces.push_back(item.rect);
        for (const engine::ui::Rect& piece : pieces) {
          // Only the part inside the item's clip reaches the screen, so a piece cut off before the
          // score bar does not count as covering it.
          const engine::ui::Rect seen = piece.Intersect(item.clip);
          if (seen.Empty()) continue;
          ++drawn;
          EXPECT_TRUE(seen.Intersect(hud).Empty()) << item.object->Name() << " at " << seen.x << "," << seen.y << " "
                                                   << seen.width << "x" << seen.height << "; the HUD ends at " << hud.Bottom();
        }
      }
      // Guards against a pass with nothing to look at: at least one piece must have been visible.
      EXPECT_GT(drawn, 0) << "the weather is drawn";
    }
  }
  engine::ui::Canvas::SetScreenPixels(engine::ui::Canvas::kReferenceResolution);
}

// Leaving a match forfeits it. On one phone the players may always leave; in a room only a
// watcher and a tester are offered Home (and the back key's leave question), however the
// runner names the match while its room link is still being set.
TEST_F(MatchScene, HomeIsOfferedOnOnePhoneAndInARoomOnlyToAWatcherOrATester) {
  // An empty room name stands for a match on one phone; `shown` is expected of both the Home
  // button and the leave question.
  struct Case {
    const char* what;
    const char* room;
    MatchType type;
    bool watching;
    const char* role;
    bool shown;
  };
  for (const Case& c : {Case{"against the bot", "", MatchType::none, false, "player", true},
                        Case{"pass and play", "", MatchType::passandplay, false, "player", true},
                        Case{"a player in a room", "match-4", MatchType::oneononeBet, false, "player", false},
                        Case{"a player in a room, no role", "match-4", MatchType::tournament, false, "", false},
                        Case{"a tester in a room", "match-4", MatchType::oneononeBet, false, "Tester", true},
                        Case{"a watcher in a room", "match-4", MatchType::oneononeBet, true, "player", true}}) {
    SCOPED_TRACE(c.what);
    GameManager* gm = GameManager::Instance();
    // Cleared for each case, so that a room name or the watching flag of the case before does not
    // carry over.
    gm->recentMatch = {};
    gm->recentMatch.roomName = c.room;
    gm->recentMatch.isSpectating = c.watching;
    gm->recentMatch.gameData.matchType = c.type;
    PlayerData me;
    me.userName = "odhiambo";
    me.roleName = c.role;
    // The role and the match details are in place before Start, so the page finds them when the
    // scene opens.
    MainUser::SetPlayerData(me);
    Start(LocalOpponent::Bot);
    driver.Frames(30);
    EXPECT_EQ(driver.IsShown("Home"), c.shown);
    auto* page = loop.runtime.FindFirstObjectOfType<GamePage>();
    ASSERT_NE(page, nullptr);
    // Takes the back key's route, which must obey the same rule as the button.
    page->StepBack();
    driver.Frames(2);
    EXPECT_EQ(driver.IsShown("Are you sure you want to leave the match? You will lose it."), c.shown);
    // Closes the question where it was asked, so the next case starts without it.
    if (driver.IsShown("Cancel")) driver.Press("Cancel");
  }
  // Both hold state beyond the scene, so they are cleared for the tests that follow.
  GameManager::Instance()->recentMatch = {};
  MainUser::ResetPlayerData();
}

// Every line and control the match page may show at once - a knockout's deadline beside its
// kicks rows, the clock's countdown, the kick-off caption, a call's video and shared-screen
// places, the side panels - lies apart from the others and off the stadium (the kick-off caption may lie over
// the pitch for its moment, never over a goal), landscape, upright and on a tall phone.
TEST_F(MatchScene, ThePagesLinesAndControlsLieApartAndOffTheStadium) {
  // A timed match is used because its countdown line is one of the pieces to be placed.
  LocalMatch::NextMode = Gameplay::RegularTime;
  Start(LocalOpponent::Bot);
  for (int i = 0; i < 60 && !driver.IsShown("MatchEndText"); ++i) driver.Frames(1, 1.0 / 30);
  ASSERT_TRUE(driver.IsShown("MatchEndText"));
  // The 23 pieces make 253 pairs, all compared on each of the three screens. The same index is
  // used for names and boxes, so the order must not change between the two.
  const char* pieces[] = {"P1Name",   "P2Name",   "P1Score",   "P2Score",      "P1Kicks",        "P2Kicks",
                          "TurnStatus", "Deadline", "MatchEnd", "KickOffCaption", "CurveShot",     "Rules",
                          "Home",     "ChatFold", "VideoLeft", "VideoRight",   "ShareLeft",      "ShareRight",
                          "MatchChatPanel", "CallPanel", "P1Lines", "P2Lines", "ReminderPlace"};
  // The pieces whose text must also fit their own width; panels and buttons are left out.
  const char* lines[] = {"P1Name", "P2Name", "P1Score", "P2Score", "TurnStatus", "Deadline", "MatchEnd", "KickOffCaption"};
  for (const engine::ui::Vec2 screen : {engine::ui::Vec2{1920, 1080}, engine::ui::Vec2{1080, 1920}, engine::ui::Vec2{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    engine::ui::Canvas::SetScreenPixels(screen);
    for (const char* name : {"P1Kicks", "P2Kicks", "Deadline", "ChatFold", "VideoLeft", "VideoRight", "ShareLeft", "ShareRight",
                             "MatchChatPanel", "CallPanel", "P1Lines", "P2Lines", "ReminderPlace"})
      driver.FindAny(name)->SetActive(true);  // as in an online knockout match with a call
    driver.Frames(2, 1.0 / 30);
    std::vector<engine::ui::Rect> boxes;
    for (const char* name : pieces) {
      ASSERT_TRUE(driver.IsShown(name)) << name;
      boxes.push_back(engine::ui::WorldRectOf(driver.Get(name)));
    }
    // Compares each pair once, and a failure names both pieces.
    for (size_t a = 0; a < boxes.size(); ++a)
      for (size_t b = a + 1; b < boxes.size(); ++b)
        EXPECT_TRUE(boxes[a].Intersect(boxes[b]).Empty()) << pieces[a] << " and " << pieces[b];
    // The call's places lie off the score bar: none sits in its band under a player's name.
    const engine::ui::Rect scoreBar = engine::ui::WorldRectOf(driver.Get("HudBack"));
    for (const char* name : {"VideoLeft", "VideoRight", "ShareLeft", "ShareRight", "CallPanel", "P1Lines", "P2Lines", "ReminderPlace"})
      EXPECT_TRUE(engine::ui::WorldRectOf(driver.Get(name)).Intersect(scoreBar).Empty()) << name << " lies on the score bar";
    for (const char* line : lines) {
      const engine::ui::Text* text = driver.Get(line).GetComponentInChildren<engine::ui::Text>();
      ASSERT_NE(text, nullptr) << line;
      // PreferredSize without a width is compared with the box to catch text wider than its place;
      // half a unit is allowed for rounding.
      EXPECT_LE(text->PreferredSize().x, engine::ui::WorldRectOf(text->Owner()).width + 0.5f) << line << ": " << text->GetText();
    }
    // The camera reminder, as the call brings it into its place: within it.
    engine::GameObject* shown = loop.runtime.Instantiate(*driver.FindAny("CameraReminder"), &driver.Get("ReminderPlace"));
    shown->SetActive(true);
    engine::ui::Text* reminder = shown->GetComponentInChildren<engine::ui::Text>(true);
    ASSERT_NE(reminder, nullptr);
    // Uses the full sentence, so that the place is tested with the length of text it has to hold.
    reminder->SetText(Localize("Switch your camera on: your opponent would like to see you"));
    driver.Frames(1, 1.0 / 30);
    const engine::ui::Rect place = engine::ui::WorldRectOf(reminder->Owner());
    // Here the width is given, so what is compared is the height the text needs at that width.
    EXPECT_LE(reminder->PreferredSize(place.width).y, place.height + 0.5f) << reminder->GetText();
    // The camera is fitted only now, with all the panels shown, so the stadium measured below is
    // the one that makes room for them.
    match_play::MatchCamera::Refresh(*game->Verified(), engine::ui::WorldRectOf(*loop.runtime.FindObject("InGameCanvas")));
    const match_view::PitchBounds extent = match_view::StadiumExtentOf(*game->Verified());
    const match_view::PitchBounds pitch = match_view::PitchOf(*game->Verified());
    const auto onScreen = [&](float x0, float y0, float x1, float y1) {
      const engine::ui::Vec2 a = CanvasAt(x0, y0), c = CanvasAt(x1, y1);
      return engine::ui::Rect{std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
    };
    const engine::ui::Rect stadium = onScreen(extent.min.x, extent.min.y, extent.max.x, extent.max.y);
    // The goals are taken as the strips between the pitch's ends along x and the stadium's outer
    // edge, over its full height.
    const engine::ui::Rect goals[] = {onScreen(extent.min.x, extent.min.y, pitch.min.x, extent.max.y),
                                      onScreen(pitch.max.x, extent.min.y, extent.max.x, extent.max.y)};
    // A stadium without area would intersect nothing and let the checks below pass.
    EXPECT_GT(stadium.width * stadium.height, 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
      // The caption is tested against the two goals and then skips the stadium check, which it may
      // fail at kick-off.
      if (std::string_view(pieces[i]) == "KickOffCaption") {
        for (const engine::ui::Rect& goal : goals) EXPECT_TRUE(boxes[i].Intersect(goal).Empty()) << "the caption lies over a goal";
        continue;
      }
      EXPECT_TRUE(boxes[i].Intersect(stadium).Empty()) << pieces[i] << " lies over the stadium";
    }
  }
  engine::ui::Canvas::SetScreenPixels(engine::ui::Canvas::kReferenceResolution);
}

// The referee comes on at a foul: he stands wholly on the screen, and where the stadium leaves
// the screen's side free (a turned phone, an upright one), beside the pitch, not on it.
TEST_F(MatchScene, TheRefereeStandsOnTheScreenBesideThePitch) {
  Start(LocalOpponent::Bot);
  driver.Frames(2);
  UI_Manager::Instance()->AddWidget(Widget_ID::RefereeWidget, 2);
  struct Case {
    engine::ui::Vec2 screen;
    bool online;       // the side panels and the chat button are shown
    bool besidePitch;  // the stadium leaves a strip at the side
  };
  // The tall 1080x2400 screen appears twice: without panels no free strip is expected beside the
  // pitch, with them there is one.
  for (const Case& c : {Case{{1920, 1080}, false, true}, Case{{1080, 1920}, false, true}, Case{{2400, 1080}, false, true},
                        Case{{1080, 2400}, false, false}, Case{{1920, 1080}, true, true}, Case{{1080, 1920}, true, true},
                        Case{{1080, 2400}, true, true}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.screen.x)) + "x" + std::to_string(static_cast<int>(c.screen.y)) +
                 (c.online ? " online" : ""));
    engine::ui::Canvas::SetScreenPixels(c.screen);
    const char* panels[] = {"ChatFold", "MatchChatPanel", "CallPanel"};
    // Sets the panels on or off in each case, so the state of the case before is undone.
    for (const char* panel : panels) driver.FindAny(panel)->SetActive(c.online);
    driver.Frames(1);
    const engine::ui::Rect screen = engine::ui::WorldRectOf(*loop.runtime.FindObject("InGameCanvas"));
    // The order counts: the frame before lays out the new screen, this fits the camera to it, and
    // the host's LateUpdate in the next frame places the referee by that camera.
    match_play::MatchCamera::Refresh(*game->Verified(), screen);  // as the stadium's drawing does
    driver.Frames(1);
    ASSERT_TRUE(driver.IsShown("RefereeWidget/Referee"));
    const engine::ui::Rect referee = engine::ui::WorldRectOf(driver.Get("RefereeWidget/Referee"));
    // A referee shrunk to nothing would pass the checks that follow, so some area is required
    // first.
    EXPECT_GT(referee.width * referee.height, 0);
    EXPECT_TRUE(referee.x >= screen.x - 0.5f && referee.y >= screen.y - 0.5f && referee.Right() <= screen.Right() + 0.5f &&
                referee.Bottom() <= screen.Bottom() + 0.5f)
        << "partly off the screen at " << referee.x << "," << referee.y;
    for (const char* panel : {"ChatFold", "MatchChatPanel", "CallPanel", "CurveShot", "Home", "Rules", "HudBack"}) {
      // The side panels are hidden in the cases that are not online, and a hidden panel has no
      // place to keep clear of.
      if (driver.IsShown(panel)) {
        EXPECT_TRUE(referee.Intersect(engine::ui::WorldRectOf(driver.Get(panel))).Empty()) << "over " << panel;
      }
    }
    // Without a free strip he may stand on the pitch, so the last check is left out.
    if (!c.besidePitch) continue;
    const match_view::PitchBounds pitch = match_view::PitchOf(*game->Verified());
    const engine::ui::Vec2 a = CanvasAt(pitch.min.x, pitch.min.y), b = CanvasAt(pitch.max.x, pitch.max.y);
    // Smaller coordinates and absolute differences give a proper box whichever way the camera
    // turns the pitch.
    const engine::ui::Rect field{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    EXPECT_TRUE(referee.Intersect(field).Empty()) << "on the pitch: " << referee.Right() << " beside " << field.x;
  }
  engine::ui::Canvas::SetScreenPixels(engine::ui::Canvas::kReferenceResolution);
}

// Presses Home, dismisses the question and then runs the clock to just before and just after the
// cooldown's end.
TEST_F(MatchScene, HomeCoolsDownForThreeSecondsAfterEachPress) {
  Start(LocalOpponent::Bot);
  driver.Frames(30);
  auto* home = driver.Get("Home").GetComponent<engine::ui::Button>();
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(driver.Press("Home"));
  ASSERT_TRUE(driver.Press("Cancel"));
  EXPECT_FALSE(home->IsInteractable());
  // 28 frames of 0.1 s come to 2.8 seconds, still inside the cooldown.
  driver.Frames(28, 0.1);
  EXPECT_FALSE(home->IsInteractable()) << "still cooling at 2.8 s";
  // Four more bring it to 3.2 seconds, past the three.
  driver.Frames(4, 0.1);
  EXPECT_TRUE(home->IsInteractable());
  EXPECT_TRUE(driver.Press("Home"));
  EXPECT_TRUE(driver.IsShown("Are you sure you want to leave the match? You will lose it."));
}

// A player reading Kiswahili reads it in the match too: the HUD, the leave question and
// the result page show no text of the English table that Kiswahili says otherwise.
TEST_F(MatchScene, InKiswahiliTheMatchAndItsResultShowNoEnglish) {
  std::string error;
  const auto tables = phone::LoadLocalization((engine::ui::ContentDir() / "localisation").string(), &error);
  ASSERT_TRUE(tables) << error;
  std::set<std::string> english;
  // Only texts that differ between the languages go into the set, so a word spelt the same in both
  // is not reported.
  for (const auto& [key, text] : tables->texts.at("en"))
    if (tables->texts.at("sw").at(key) != text) english.insert(text);
  // Switches the language for the length of the test. The destructor puts English back and
  // refreshes the labels even when a failed ASSERT leaves the test early.
  struct Kiswahili {
    Kiswahili() { localized_text::Package().SetLanguage("sw"); }
    ~Kiswahili() {
      localized_text::Package().SetLanguage("en");
      engine::ui::LocalizedLabel::RefreshAll();
    }
  } kiswahili;
  const auto englishShown = [&] {
    std::vector<std::string> out;
    std::istringstream lines(driver.Screen());
    for (std::string line; std::getline(lines, line);) {
      // Takes what follows the first ": " of a line as the shown text: "Home: Exit" is looked up
      // as "Exit". Only a whole text found in the set is reported.
      const size_t colon = line.find(": ");
      if (colon != std::string::npos && english.contains(line.substr(colon + 2))) out.push_back(line);
    }
    return out;
  };
  PlayerSettings::SetLocalPlayerID("odhiambo");
  Start(LocalOpponent::Bot);
  driver.Frames(30);
  // Compared with an empty list rather than by its size, so a failure prints the English lines
  // that were found.
  EXPECT_EQ(englishShown(), std::vector<std::string>{}) << driver.Screen();
  ASSERT_TRUE(driver.Press("Home"));
  EXPECT_EQ(englishShown(), std::vector<std::string>{}) << driver.Screen();
  ASSERT_TRUE(driver.Press("Exit"));
  // Leaving takes some frames to reach the result page; the loop gives it up to 300.
  for (int i = 0; i < 300 && UI_Manager::Instance()->OpenPage != Page_ID::WinLossScreen; ++i) driver.Frames();
  ASSERT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::WinLossScreen);
  // Leaving counts as a loss, so this is the Kiswahili text for the loser.
  EXPECT_EQ(driver.Read("ResultMessage"), "Umepoteza!");
  EXPECT_EQ(englishShown(), std::vector<std::string>{}) << driver.Screen();
}

// Leaves through the button and the question, then checks that the match itself ended by forfeit
// and that the result page tells the same story.
TEST_F(MatchScene, HomeAsksFirstAndLeavingForfeitsTheMatch) {
  // Set before Start so that the score bar shows this name for the person's side.
  PlayerSettings::SetLocalPlayerID("odhiambo");
  Start(LocalOpponent::Bot);
  driver.Frames(30);
  EXPECT_EQ(driver.Read("P1Name"), "odhiambo");
  EXPECT_EQ(driver.Read("P2Name"), "Bot");
  ASSERT_TRUE(driver.Press("Home"));
  EXPECT_TRUE(driver.IsShown("Are you sure you want to leave the match? You will lose it.")) << driver.Screen();
  ASSERT_TRUE(driver.Press("Exit"));
  // The forfeit has to pass through the simulation before the result page opens, hence the wait of
  // up to 300 frames.
  for (int i = 0; i < 300 && UI_Manager::Instance()->OpenPage != Page_ID::WinLossScreen; ++i) driver.Frames();
  EXPECT_EQ(M().EndReason, MatchEndReason::Forfeit);
  EXPECT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::WinLossScreen);
  // The score is taken from the match and not written out, so the check holds whatever was scored
  // before the player left.
  EXPECT_EQ(driver.Read("ResultScore"), std::to_string(M().Players[0].Score) + "-" + std::to_string(M().Players[1].Score));
  EXPECT_TRUE(driver.IsShown("P2Winner"));
  EXPECT_EQ(driver.Read("P1Reason"), "Left the match") << "the loser's line says how the match ended";
  // The winner's side gives no reason; the line belongs to the one who left.
  EXPECT_FALSE(driver.IsShown("P2Reason"));
  // The result names who played, as the match page did.
  EXPECT_EQ(driver.Read("P1Name"), "odhiambo");
  EXPECT_EQ(driver.Read("P2Name"), "Bot");
  // The id is a setting and not part of the scene, so it is cleared again at the end.
  PlayerSettings::SetLocalPlayerID("");
}

}  // namespace

namespace {

// Opens the harness's scene without Start, so `interactor` stays null here and the Touch helper
// cannot be used.
TEST_F(MatchScene, TheTestHarnessStartsAMatchWithTheScenesPlayersAndShowsThePlainResult) {
  Open("QuantumTesting", 2);
  game = QuantumSimulation::Default();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->IsRunning());
  EXPECT_EQ(game->LocalHumanPlayers(), (std::vector<int32_t>{0, 1})) << "both players on this phone";
  driver.Frames(10);
  // The scene's layout gives these names to its two local players.
  EXPECT_EQ(driver.Read("P1Name"), "Ann");
  EXPECT_EQ(driver.Read("P2Name"), "Ben");
  CommandForfeit forfeit;
  // Slot 0 gives up, so the second player must be shown as the winner.
  game->SendCommand(0, forfeit);
  for (int i = 0; i < 300 && UI_Manager::Instance()->OpenPage != Page_ID::WinLossScreen; ++i) driver.Frames();
  ASSERT_EQ(UI_Manager::Instance()->OpenPage, Page_ID::WinLossScreen);
  EXPECT_EQ(driver.Read("P1Name"), "Player 1") << "outside a room players are named by their place";
  EXPECT_TRUE(driver.IsShown("P2Winner"));
  // No extra play took place, so the penalties line stays empty.
  EXPECT_EQ(driver.Read("ResultPenalties"), "");
}

}  // namespace

namespace {

// Adds a relay to the running match, counts its two events through one full shot, and then checks
// that a disabled relay stays silent through the next selection.
TEST_F(MatchScene, TheSelectedDiscRelayFollowsPrimingAndLaunch) {
  Start(LocalOpponent::SecondPlayer);
  // Added after the scene is open but before the first selection, so the counters start at zero
  // for the press below.
  auto* relay = game->Owner().AddComponent<SelectedDiskEvent>();
  int selected = 0, released = 0;
  relay->onSelected.AddListener([&] { ++selected; });
  relay->onReleased.AddListener([&] { ++released; });
  ASSERT_TRUE(RunUntilHumanTurn(MatchPhase::DiscSelect));
  const int side = Turn();
  Touch({{0, TouchPhase::Began, CanvasOf(side, 3), {}}});
  Steps();
  ASSERT_EQ(M().Phase, MatchPhase::DiscPrime);
  EXPECT_EQ(selected, 1);
  // The relay keeps whose disc was primed and which one, so both are compared with the press.
  EXPECT_EQ(relay->player, side);
  EXPECT_EQ(relay->discIndex, 3);
  const engine::ui::Vec2 at = CanvasOf(side, 3);
  // Eighty canvas units from the disc, to the left for side 0 and to the right for side 1: a
  // launch and not a cancelled pull.
  const engine::ui::Vec2 pull{at.x + (side == 0 ? -80.0f : 80.0f), at.y};
  Touch({{0, TouchPhase::Moved, pull, {}}});
  Touch({{0, TouchPhase::Ended, pull, {}}});
  Steps();
  // At least one release is required; the test does not fix how many are sent.
  EXPECT_GE(released, 1);
  // Disc 3 was chosen and not disc 0, so that a cleared index can be told from one left as it was.
  EXPECT_EQ(relay->discIndex, 0) << "the launch clears the target";
  relay->SetEnableEvent(false);
  // The shot has to play out before anyone can select again, so this waits for the next turn.
  ASSERT_TRUE(RunUntilHumanTurn(MatchPhase::DiscSelect));
  Touch({{0, TouchPhase::Began, CanvasOf(Turn(), 1), {}}});
  Steps();
  EXPECT_EQ(selected, 1) << "a disabled relay ignores the phases";
}

}  // namespace
