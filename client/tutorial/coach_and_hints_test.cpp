// The tutorial match's coach and hints as the tour hears them: the coach's events by
// lesson, success and phase (with their 2 s delays), and the hints by simulation event,
// a hint during another restarting after 0.05 s.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/tutorial/tutorial_manager.h"
#include "client/tutorial/custom_object_raycast.h"
#include "client/tutorial/tutorial_event_controller.h"
#include "client/tutorial/tutorial_event_view.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"
#include "platform/engine/tutorial/save_point.h"
#include "platform/engine/ui/text.h"

namespace {

using engine::ui::TouchPhase;
using match_play::FrameTouch;

// A graph that answers each of the coach's events with a step of that name.
constexpr const char* kListener = R"({"name": "coach_test", "nodes": [
  {"id": "hub", "type": "event", "on": {"onefinger": "onefinger", "multiFinger": "multiFinger",
   "failed_2finger": "failed_2finger", "failed": "failed", "finish": "finish", "next": "next"}},
  {"id": "onefinger", "next": "hub"}, {"id": "multiFinger", "next": "hub"},
  {"id": "failed_2finger", "next": "hub"}, {"id": "failed", "next": "hub"},
  {"id": "finish", "next": "hub"}, {"id": "next", "next": "hub"}]})";

// Runs the coach against a real tutorial graph and records the ids of the steps it reaches. The
// events pass from the coach through the manager to the save point, so a test sees only what the
// graph accepted.
class Coach : public testing::Test {
 protected:
  void SetUp() override {
    engine::StoredSettings::InstallDefault(std::make_unique<engine::StoredSettings>());
    // The lesson reached is static and outlives the coach object, so it is cleared here and again
    // in TearDown. Otherwise a test that ends at step 2 would change the first event of the next
    // one.
    CustomObjectRaycast::_step = 0;
    engine::GameObject* o = loop.runtime.CreateObject("Tour");
    point = o->AddComponent<engine::tutorial::SavePoint>();
    std::string error;
    point->SetGraph(engine::tutorial::TutorialGraph::Parse(kListener, &error));
    point->onNode.AddListener([this](const engine::tutorial::GraphNode& n) {
      // The graph returns to "hub" after each answer, and every primed touch reports "next". Both
      // are dropped so the expectations list only the coach's verdicts and prompts.
      if (n.id != "hub" && n.id != "next") heard.push_back(n.id);
    });
    manager = o->AddComponent<TutorialManager>();
    manager->savepoint = point;
    point->Reactivate();
    coach = loop.runtime.CreateObject("Coach")->AddComponent<CustomObjectRaycast>();
    coach->tutorialManager = manager;
    loop.Frame(0.01);
  }
  void TearDown() override {
    CustomObjectRaycast::_step = 0;
    engine::StoredSettings::InstallDefault(nullptr);
  }
  // Plays one shot as two touch frames: fingers held while priming, then finger 0 lifted. The
  // release frame never mentions finger 1, so a two-finger shot can be recognised only from the
  // earlier frame.
  void Shoot(bool twoFingers) {
    std::vector<FrameTouch> down{{0, TouchPhase::Moved, {}, {}}};
    if (twoFingers) down.push_back({1, TouchPhase::Moved, {}, {}});
    coach->OnTouches(down, MatchPhase::DiscPrime);
    coach->OnTouches({{0, TouchPhase::Ended, {}, {}}}, MatchPhase::DiscPrime);
  }
  // Hands over the steps heard so far and empties the list, so each expectation covers only what
  // happened since the previous call.
  std::vector<std::string> Heard() { return std::exchange(heard, {}); }

  engine::FakeLoop loop;
  engine::tutorial::SavePoint* point = nullptr;
  TutorialManager* manager = nullptr;
  CustomObjectRaycast* coach = nullptr;
  std::vector<std::string> heard;
};

TEST_F(Coach, TheFirstTurnAsksForAOneFingerShotTwoSecondsIn) {
  coach->OnPhaseEnter(MatchPhase::TurnStart, 0);
  // 19 frames of 0.1 s make 1.9 s, just short of the 2 s delay, and the next two reach 2.1 s.
  // Stepping past 2.0 keeps the test independent of how twenty additions of 0.1 round.
  loop.Frames(19, 0.1);
  EXPECT_TRUE(Heard().empty());
  loop.Frames(2, 0.1);
  EXPECT_EQ(Heard(), std::vector<std::string>{"onefinger"});
}

TEST_F(Coach, EventTableByLessonSuccessAndPhase) {
  // step 0, a one-finger shot that does not end the round: "failed" at once at its end,
  // the second player's phases are ignored, then "onefinger" 2 s into the next turn.
  Shoot(false);
  coach->OnPhaseEnter(MatchPhase::TurnEnd, 0);
  EXPECT_EQ(Heard(), std::vector<std::string>{"failed"});
  coach->OnPhaseEnter(MatchPhase::TurnStart, 1);
  coach->OnPhaseEnter(MatchPhase::TurnEnd, 1);
  coach->OnPhaseEnter(MatchPhase::TurnStart, 0);
  loop.Frames(21, 0.1);
  // A single entry also shows that the second player's turn start and end, sent before the wait,
  // added nothing.
  EXPECT_EQ(Heard(), std::vector<std::string>{"onefinger"});
  // A one-finger shot that ends the round passes lesson 0: "multiFinger" at once.
  Shoot(false);
  // This phase in place of TurnEnd is what tells the coach that the shot ended the round. The step
  // moves on at once, before the next turn starts.
  coach->OnPhaseEnter(MatchPhase::EndOfRoundFormationSelect, 0);
  EXPECT_EQ(CustomObjectRaycast::_step, 1);
  coach->OnPhaseEnter(MatchPhase::TurnStart, 0);
  // No frame has run since the shot, so an event with any delay would be missing here.
  EXPECT_EQ(Heard(), std::vector<std::string>{"multiFinger"});
  // At step 1 a one-finger shot that ends the round does not pass: "failed_2finger" after 2 s.
  Shoot(false);
  coach->OnPhaseEnter(MatchPhase::EndOfRoundFormationSelect, 0);
  EXPECT_EQ(CustomObjectRaycast::_step, 1);
  coach->OnPhaseEnter(MatchPhase::TurnStart, 0);
  // The failed second lesson waits like a prompt, unlike the "failed" of lesson 0, which was heard
  // without a frame passing.
  EXPECT_TRUE(Heard().empty());
  loop.Frames(21, 0.1);
  EXPECT_EQ(Heard(), std::vector<std::string>{"failed_2finger"});
  // With a second finger while priming it does: "finish" at the next turn start.
  Shoot(true);
  coach->OnPhaseEnter(MatchPhase::EndOfRoundFormationSelect, 0);
  EXPECT_EQ(CustomObjectRaycast::_step, 2);
  coach->OnPhaseEnter(MatchPhase::TurnStart, 0);
  EXPECT_EQ(Heard(), std::vector<std::string>{"finish"});
}

TEST_F(Coach, ATouchWhilePrimingReportsNextAndOnlyThen) {
  std::vector<std::string> nodes;
  // A listener of its own is needed because the fixture's one leaves "next" out. Only the front
  // entry is checked later, since the graph may go on to "hub" after it.
  point->onNode.AddListener([&](const engine::tutorial::GraphNode& n) { nodes.push_back(n.id); });
  coach->OnTouches({{0, TouchPhase::Began, {}, {}}}, MatchPhase::DiscSelect);
  EXPECT_TRUE(nodes.empty());
  coach->OnTouches({{0, TouchPhase::Moved, {}, {}}}, MatchPhase::DiscPrime);
  EXPECT_EQ(nodes.front(), "next");
}

TEST_F(Coach, ASecondMatchContinuesAtTheLessonReached) {
  // Stands for a first match that ended with lesson 0 passed. The new coach has seen no shot, so
  // its first prompt can come only from the static step, and at step 1 that prompt is
  // "failed_2finger".
  CustomObjectRaycast::_step = 1;
  auto* another = loop.runtime.CreateObject("Coach2")->AddComponent<CustomObjectRaycast>();
  another->tutorialManager = manager;
  another->OnPhaseEnter(MatchPhase::TurnStart, 0);
  loop.Frames(21, 0.1);
  EXPECT_EQ(Heard(), std::vector<std::string>{"failed_2finger"});
}

// Sets up one controller with two kinds of listener: a view that writes the hint's text to a
// label, and an object that reacts to one named event only.
class Hints : public testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* o = loop.runtime.CreateObject("Hints");
    controller = o->AddComponent<TutorialEventController>();
    // "Foul" is listed twice on purpose: the tests expect the first text, so a later record of the
    // same name must not replace it.
    controller->eventsList = {{"Foul", "A goal on the first turn is a foul"},
                              {"CurveShot", "Curve it off the wall"},
                              {"SecondTouchMode", "Use a second finger"},
                              {"Foul", "a second Foul record is left out"}};
    engine::GameObject* v = loop.runtime.CreateObject("HintView", o);
    // The label is created as a child of the view's object before the view is added, and is never
    // assigned to it; the tests then read the hint from this label.
    label = loop.runtime.CreateObject("HintText", v)->AddComponent<engine::ui::Text>();
    view = v->AddComponent<TutorialEventView>();
    view->controller = controller;
    object = loop.runtime.CreateObject("CurveArrow", o)->AddComponent<TutorialEventViewObject>();
    object->controller = controller;
    object->eventName = "CurveShot";
    object->onShow.AddListener([this] { ++shown; });
    loop.Frame(0.01);
  }
  engine::FakeLoop loop;
  TutorialEventController* controller = nullptr;
  TutorialEventView* view = nullptr;
  TutorialEventViewObject* object = nullptr;
  engine::ui::Text* label = nullptr;
  int shown = 0;
};

// Each case starts from an idle view. Without that, a hint would be held back behind the one
// before it, and the cases expecting no text would still read the previous hint. For the wall
// event only the argument 1 gives a hint; 0 and 2 give none.
TEST_F(Hints, SimulationEventsShowTheirHints) {
  struct Case {
    std::function<void()> event;
    const char* text;
  } cases[] = {
      {[&] { controller->OnPhaseEnter(MatchPhase::RoundStart); }, "A goal on the first turn is a foul"},
      {[&] { controller->OnPhaseEnter(MatchPhase::TurnStart); }, ""},
      {[&] { controller->OnBallTouchingTheWall(1); }, "Curve it off the wall"},
      {[&] { controller->OnBallTouchingTheWall(0); }, ""},
      {[&] { controller->OnBallTouchingTheWall(2); }, ""},
      {[&] { controller->OnDiscCloseToWallSelected(); }, "Use a second finger"},
  };
  for (const Case& c : cases) {
    view->_GoBackToIdle();
    c.event();
    EXPECT_EQ(label->GetText(), c.text);
  }
  EXPECT_EQ(shown, 1) << "the object view answers only \"CurveShot\"";
}

TEST_F(Hints, AHintDuringAnotherRestartsWithTheNewTextAfterAShortWait) {
  controller->OnPhaseEnter(MatchPhase::RoundStart);
  controller->OnDiscCloseToWallSelected();
  EXPECT_EQ(label->GetText(), "A goal on the first turn is a foul") << "not at once";
  // The second hint is parked in textToAdd while the first stays on the label.
  EXPECT_EQ(view->textToAdd, "Use a second finger");
  loop.Frames(1, 0.03);
  EXPECT_EQ(label->GetText(), "A goal on the first turn is a foul");
  // One frame of 0.03 s is still inside the 0.05 s wait; two more bring the total to 0.09 s, past
  // it.
  loop.Frames(2, 0.03);
  EXPECT_EQ(label->GetText(), "Use a second finger") << "0.05 s later";
  EXPECT_TRUE(view->textToAdd.empty());
  EXPECT_TRUE(view->isPlaying);
  // Every round start shows "Foul" again.
  view->_GoBackToIdle();
  controller->OnPhaseEnter(MatchPhase::RoundStart);
  EXPECT_EQ(label->GetText(), "A goal on the first turn is a foul");
}

}  // namespace
