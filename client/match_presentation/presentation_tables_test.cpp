// The presentation's rules, case by case: strength levels, the goal-animation
// decision, the countdown and rules texts, the weather's start and cancel, the
// crowd's fades, and the foul banner's timing.

#include <gtest/gtest.h>

#include "client/match_presentation/goal_animation.h"
#include "client/match_presentation/info_widgets.h"
#include "client/match_presentation/match_audio.h"
#include "client/match_presentation/match_vfx.h"
#include "client/match_presentation/referee_weather.h"
#include "client/match_presentation/small_components.h"
#include "client/services/ui_manager.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/test_support.h"
#include "platform/engine/ui/canvas.h"
#include "platform/render/recording_audio.h"

namespace {

TEST(PresentationTables, StrengthLevelsByForce) {
  struct Case {
    float force;
    int level;
  };
  // m = 6: hard above 6, medium above 3, soft otherwise; the limits themselves fall below.
  const Case cases[] = {{0, 0}, {2.9f, 0}, {3, 0}, {3.01f, 1}, {6, 1}, {6.01f, 2}, {40, 2}};
  for (const Case& c : cases) EXPECT_EQ(StrengthLevel(ToFixed(c.force), 6), c.level) << c.force;
  // Half of 5 is 2.5, and an input equal to it must stay soft. If the half were cut to a whole 2,
  // the same input would lie above it and come out as level 1.
  EXPECT_EQ(StrengthLevel(sim::Fixed::FromRaw(ToFixed(5).Raw / 2), 5), 0) << "exactly half of the fixed value";
}

TEST(PresentationTables, GoalAnimationDecision) {
  struct Case {
    const char* name;
    bool foul;
    int scorer;  // slot, -1 none
    std::vector<int32_t> local;
    bool spectating;
    std::optional<bool> happy;
  };
  // A foul wins over everything, so the last row shows nothing although its local player scored.
  // With two locals the result is happy even when nobody scored, a single local is happy only
  // about his own goal, and a spectator about a goal by either side. No value means that no
  // animation plays.
  const Case cases[] = {
      {"one local, scored", false, 0, {0}, false, true},
      {"one local, the other scored", false, 1, {0}, false, false},
      {"one local, nobody scored", false, -1, {0}, false, false},
      {"two locals, either way", false, 1, {0, 1}, false, true},
      {"two locals, nobody", false, -1, {0, 1}, false, true},
      {"spectator, a goal", false, 1, {}, true, true},
      {"spectator, no goal", false, -1, {}, true, false},
      {"no local, not watching", false, 0, {}, false, std::nullopt},
      {"a foul shows nothing", true, 0, {0}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    Match m;
    m.RoundData.Foul = Bool32(c.foul);
    m.RoundData.ScoringPlayer = c.scorer >= 0 ? PlayerRef::FromSlot(c.scorer) : PlayerRef::None();
    EXPECT_EQ(GoalAnimationDecision(m, c.local, c.spectating), c.happy) << c.name;
  }
}

TEST(PresentationTables, CountdownAndRulesTexts) {
  // Each row is duration, time passed and the number shown, which is the whole seconds left plus
  // one: 3 - 0.5 leaves 2.5 and shows 3, while 5 - 0 leaves exactly 5 and shows 6. Rounding up
  // would give 5 there. Half a second past the end shows 0.
  const std::tuple<float, float, int> countdown[] = {{3, 0.5f, 3}, {3, 2.5f, 1}, {5, 0, 6}, {5, 5.5f, 0}, {5, 1, 5}};
  for (auto [duration, elapsed, shown] : countdown) EXPECT_EQ(CountdownSeconds(duration, elapsed), shown) << elapsed;
  EXPECT_EQ(RulesText({"Score first", "Keep the ball"}), "<b>1.</b> Score first<br><b>2.</b> Keep the ball");
  EXPECT_EQ(RulesText({}), "");
  // At t = 0.5 the curve gives 3 * 0.25 - 2 * 0.125 = 0.5, halfway between 1 and 1.2. A t of 2 is
  // clamped to 1, so the value stops at the end.
  EXPECT_FLOAT_EQ(SmoothStep(1, 1.2f, 0.5f), 1.1f);
  EXPECT_FLOAT_EQ(SmoothStep(1, 1.2f, 2), 1.2f);
}

// Builds the scene these tests share: a canvas with the UI_Manager, a MatchFeed and an audio
// recorder. A test adds its widgets with Widget(), runs a frame and then drives them through the
// manager, the feed or the channel.
class PresentationWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    render::Audio::SetCurrent(&audio);
    engine::GameObject* c = loop.runtime.CreateObject("Canvas");
    c->AddComponent<engine::ui::Canvas>();
    c->AddComponent<UI_Manager>();
    canvas = c;
    loop.runtime.CreateObject("Feed")->AddComponent<MatchFeed>();
  }
  void TearDown() override {
    // The recorder is a member and dies with the fixture, so it stops being the current audio
    // first. The channel is one static list for the process; emptying it keeps a listener of this
    // test from hearing the triggers of the next.
    render::Audio::SetCurrent(nullptr);
    AnimationManager::AnimaEvent::Clear();
  }
  template <class W>
  W* Widget(Widget_ID id) {
    engine::Runtime::BuildScope scope(loop.runtime);
    engine::GameObject* o = loop.runtime.CreateObject("W", canvas.Get());
    o->AddComponent<engine::CanvasGroup>();
    W* w = o->AddComponent<W>();
    w->WidgetID = id;
    return w;
  }
  engine::FakeLoop loop;
  render::RecordingAudio audio;
  engine::Ref<engine::GameObject> canvas;
};

TEST_F(PresentationWidgets, WeatherStartsAfterItsDelayKeepsTheShorterOneAndClears) {
  engine::GameObject* o = loop.runtime.CreateObject("Weather");
  // The layers must exist before the handler is added, because its Awake collects the owner's
  // children and turns them off.
  for (int i = 0; i < 4; ++i) loop.runtime.CreateObject("Layer" + std::to_string(i), o);
  auto* w = o->AddComponent<WeatherHandler>();
  // A short limit keeps the random delay within 2 s, so the 2.1 s run below is past it whatever is
  // drawn.
  w->maxDelaySeconds = 2;
  loop.Frame();
  for (auto& layer : w->weathers) EXPECT_FALSE(layer->ActiveSelf()) << "all off at first";
  using Type = AnimationManager::Type;
  AnimationManager::AnimaEvent::Trigger(Type::Referee, 1);  // another kind: nothing
  AnimationManager::AnimaEvent::Trigger(Type::Weather, 1);
  // A repeated value is not merged with the first: each trigger draws its own delay. The shorter
  // one makes the layer visible, and the later one sets it active again, which changes nothing.
  AnimationManager::AnimaEvent::Trigger(Type::Weather, 1);
  EXPECT_EQ(w->PendingShows(), 2u);
  loop.Frames(21, 0.1);
  EXPECT_TRUE(w->weathers[1]->ActiveSelf()) << "within the longest delay";
  AnimationManager::AnimaEvent::Trigger(Type::Weather, 2);
  AnimationManager::AnimaEvent::Trigger(Type::Weather, 5);  // clears and cancels the pending show
  // 2.5 s is longer than the longest delay, so layer 2 would be on by now if its wait had not been
  // stopped.
  loop.Frames(25, 0.1);
  for (auto& layer : w->weathers) EXPECT_FALSE(layer->ActiveSelf());
  // With four layers, 4 is the first index past the end; 5 is left out because it is the value
  // that clears.
  for (int bad : {4, 9, -1}) AnimationManager::AnimaEvent::Trigger(Type::Weather, bad);
  EXPECT_EQ(w->PendingShows(), 0u) << "an index outside the layers is refused, not shown";
}

// A developer's chosen weather shows at once, in place of whatever the room says, until
// the choice is given back; an unknown name changes nothing.
TEST_F(PresentationWidgets, AChosenWeatherShowsAtOnceInPlaceOfTheRooms) {
  engine::GameObject* o = loop.runtime.CreateObject("Weather");
  for (int i = 0; i < 4; ++i) loop.runtime.CreateObject("Layer" + std::to_string(i), o);
  auto* w = o->AddComponent<WeatherHandler>();
  loop.Frame();
  using Type = AnimationManager::Type;
  const auto shown = [&] {
    std::vector<int> on;
    for (size_t i = 0; i < w->weathers.size(); ++i)
      if (w->weathers[i]->ActiveSelf()) on.push_back(static_cast<int>(i));
    return on;
  };
  struct Case {
    const char* name;
    bool known;
    int roomSays;  // the room's weather after the choice (-1: none)
    std::vector<int> on;
  };
  // The rows run on one handler and build on each other. The unknown hail leaves the choice of the
  // row before it, none, in force, so nothing is shown. In the first row the room says 0 and layer
  // 1 still stays, since the choice replaces the index that arrives.
  const Case cases[] = {
      {"snow", true, 0, {1}},
      {"wind", true, 2, {3}},
      {"none", true, 1, {}},
      {"hail", false, -1, {}},
      {"fog", true, -1, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ChooseWeather(c.name), c.known);
    if (c.roomSays >= 0) AnimationManager::AnimaEvent::Trigger(Type::Weather, c.roomSays);
    loop.Frame();
    EXPECT_EQ(shown(), c.on);
    EXPECT_EQ(w->PendingShows(), 0u) << "nothing waits for a delay";
  }
  // Given back: the room's weather again, after its delay.
  EXPECT_TRUE(ChooseWeather(""));
  // The empty name also reset the static choice, which would otherwise reach later tests in the
  // same process. With no choice, the value 0 takes the delayed road again, so one show waits.
  AnimationManager::AnimaEvent::Trigger(Type::Weather, 0);
  EXPECT_EQ(w->PendingShows(), 1u);
}

TEST_F(PresentationWidgets, ChannelValuesDriveTheAnimatorByType) {
  engine::GameObject* o = loop.runtime.CreateObject("Referee");
  auto* a = o->AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->parameters = {{"state", engine::AnimatorParameterType::Int},
                            {"speed", engine::AnimatorParameterType::Float},
                            {"Wave", engine::AnimatorParameterType::Trigger}};
  controller->states = {{"idle", "", true, 0}};
  a->controller = controller;
  auto* h = o->AddComponent<AnimationHandler>();
  h->param = "state";
  using Type = AnimationManager::Type;
  AnimationManager::AnimaEvent::Trigger(Type::Referee, 2);
  EXPECT_EQ(a->GetInteger("state"), 2);
  AnimationManager::AnimaEvent::Trigger(Type::Weather, 3);
  EXPECT_EQ(a->GetInteger("state"), 2) << "another kind is ignored";
  // The std::string is spelled out because std::any keeps the exact type: a bare literal would be
  // stored as const char* and match none of the handler's casts.
  AnimationManager::AnimaEvent::Trigger(Type::Referee, std::string("Wave"));
  EXPECT_TRUE(a->GetBool("Wave")) << "a text fires the trigger of that name";
  AnimationManager::AnimaEvent::Trigger(Type::Referee, std::any());
  EXPECT_EQ(a->GetInteger("state"), 2);
}

TEST_F(PresentationWidgets, ASecondFoulKeepsTheBannerForItsOwnTwoSeconds) {
  auto* foul = Widget<FoulWidget>(Widget_ID::Foul);
  Widget<RefereeWidget>(Widget_ID::RefereeWidget);
  loop.Frame();
  EventOnFoul e;
  UI_Manager* ui = UI_Manager::Instance();
  MatchFeed::Current()->Raise(e, EventParentOf);
  EXPECT_TRUE(ui->OpenWidgets.count(Widget_ID::Foul));
  EXPECT_TRUE(ui->OpenWidgets.count(Widget_ID::RefereeWidget));
  // Times count from the first foul: its banner would close at 2 s, but the second foul comes at
  // 1.5 s and moves the closing to 3.5 s.
  loop.Frames(15, 0.1);  // 1.5 s
  MatchFeed::Current()->Raise(e, EventParentOf);
  loop.Frames(10, 0.1);  // 2.5 s: the first foul's two seconds are over
  EXPECT_TRUE(ui->OpenWidgets.count(Widget_ID::Foul)) << "the second foul's banner stays";
  loop.Frames(11, 0.1);
  EXPECT_FALSE(ui->OpenWidgets.count(Widget_ID::Foul));
  EXPECT_FALSE(ui->OpenWidgets.count(Widget_ID::RefereeWidget));
  EXPECT_EQ(foul->Fouls(), 2);
}

TEST_F(PresentationWidgets, CrowdFadesInOnSilenceAndCrossFadesAPlayingClip) {
  engine::GameObject* o = loop.runtime.CreateObject("Crowd");
  auto* source = o->AddComponent<render::AudioSource>();
  auto* helper = o->AddComponent<AudioHelper>();
  loop.Frame();
  // A frame of 0.125 s is exact in binary, so four of them make the half-second fade without
  // rounding: 0.25 s gives 0.5 and 0.5 s gives 1.
  helper->PlaySFX(*source, "audio/crowd_cheer_1.wav", 0.5f, true);
  EXPECT_FLOAT_EQ(source->volume, 0);
  loop.Frames(2, 0.125);
  EXPECT_NEAR(source->volume, 0.5f, 1e-4f);
  loop.Frames(2, 0.125);
  EXPECT_FLOAT_EQ(source->volume, 1) << "the remembered volume after half a second";
  // The source is playing now, so the change has two halves: 0.5 s down for the cheer, then 0.5 s
  // up for the boo, which starts only after the first half.
  helper->PlaySFX(*source, "audio/crowd_boo_1.wav", 0.5f, true);
  loop.Frames(2, 0.125);
  EXPECT_NEAR(source->volume, 0.5f, 1e-4f) << "the cheer fades out";
  loop.Frames(2, 0.125);
  EXPECT_EQ(audio.Played().back(), "audio/crowd_boo_1.wav") << "the boo starts once the cheer is silent";
  EXPECT_NEAR(source->volume, 0, 1e-4f);
  loop.Frames(4, 0.125);
  EXPECT_FLOAT_EQ(source->volume, 1);
  EXPECT_FLOAT_EQ(audio.VolumeOf(static_cast<int>(audio.Calls().back().channel)), 1);
}

TEST_F(PresentationWidgets, GoalWidgetIgnoresStatesThatAreNotABool) {
  auto* goal = Widget<GoalAnimationWidget>(Widget_ID::GoalAnimation);
  engine::GameObject* happy = loop.runtime.CreateObject("Happy", &goal->Owner());
  engine::GameObject* sad = loop.runtime.CreateObject("Sad", &goal->Owner());
  goal->_happyAnimator = happy;
  goal->_sadAnimator = sad;
  loop.Frame();
  // StateData keeps the exact type, so 3 is an int here and does not pass for true.
  goal->Toggle(true, 3);
  EXPECT_TRUE(happy->ActiveSelf()) << "left as it was";
  goal->Toggle(true, false);
  EXPECT_FALSE(happy->ActiveSelf());
  EXPECT_TRUE(sad->ActiveSelf());
  goal->Toggle(false, {});
  EXPECT_FALSE(sad->ActiveSelf());
}

TEST_F(PresentationWidgets, APlayerDisconnectionClosesTheGoalAnimationAndTheCountdown) {
  auto* goal = Widget<GoalAnimationWidget>(Widget_ID::GoalAnimation);
  auto* countdown = Widget<CountdownWidget>(Widget_ID::MatchStartCountdown);
  loop.Frame();
  UI_Manager* ui = UI_Manager::Instance();
  ui->AddWidget(Widget_ID::GoalAnimation, true);
  ui->AddWidget(Widget_ID::MatchStartCountdown);
  EXPECT_TRUE(countdown->startCountDownFromServer);
  // One feed event closes both widgets, and the countdown also drops its server flag, which
  // opening had set.
  MatchFeed::Current()->onPlayerDisconnected.Invoke();
  EXPECT_FALSE(ui->OpenWidgets.count(Widget_ID::GoalAnimation));
  EXPECT_FALSE(ui->OpenWidgets.count(Widget_ID::MatchStartCountdown));
  EXPECT_FALSE(countdown->startCountDownFromServer);
  EXPECT_EQ(goal->Opened(), 1);
}

TEST_F(PresentationWidgets, TheMicrophoneButtonUnmutesThenMutesAndRulesFillTheirText) {
  engine::GameObject* o = loop.runtime.CreateObject("Commentator");
  std::vector<bool> muted;
  CommentatorView* view = nullptr;
  engine::GameObject* on = loop.runtime.CreateObject("On", o);
  engine::GameObject* off = loop.runtime.CreateObject("Off", o);
  {
    // The callback is put in place inside the build scope. The first true in the list below is the
    // mute made on enabling, and it would be missing if the view were enabled before muteMic is
    // set.
    engine::Runtime::BuildScope scope(loop.runtime);
    view = o->AddComponent<CommentatorView>();
    view->_micButton = o->AddComponent<engine::ui::Button>();
    view->micIsOn = on;
    view->micIsOff = off;
    view->muteMic = [&](bool m) { muted.push_back(m); };
  }
  loop.Frame();
  view->_micButton->onClick.Invoke();
  view->_micButton->onClick.Invoke();
  EXPECT_EQ(muted, (std::vector<bool>{true, false, true})) << "muted when enabled, then on, then off";
  EXPECT_FALSE(on->ActiveSelf());
  EXPECT_TRUE(off->ActiveSelf());

  auto* rules = Widget<RulesWidget>(Widget_ID::RulesWidget);
  engine::GameObject* text = loop.runtime.CreateObject("Text", &rules->Owner());
  rules->_rulesText = text->AddComponent<engine::ui::Text>();
  loop.Frame();
  UI_Manager::Instance()->AddWidget(Widget_ID::RulesWidget, RulesWidget::Container{{"Score", "Win"}});
  EXPECT_EQ(rules->_rulesText->GetText(), "<b>1.</b> Score<br><b>2.</b> Win");
  // Closing first makes the next AddWidget a fresh opening with its own state; an empty list must
  // then wipe the text of the earlier one.
  UI_Manager::Instance()->RemoveWidget(Widget_ID::RulesWidget);
  UI_Manager::Instance()->AddWidget(Widget_ID::RulesWidget, RulesWidget::Container{});
  EXPECT_EQ(rules->_rulesText->GetText(), "");
}

}  // namespace
