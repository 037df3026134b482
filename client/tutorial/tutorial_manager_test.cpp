// The tour's manager as a player meets it: the stored progress, the dialogue cover
// that leaves only the exposed control pressable, the press that is passed through
// to that control 0.3 s later and reported as "next", the helper gone a second after,
// the search of a find mask and the highlight sequence.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "client/services/widget.h"
#include "platform/engine/canvas_group.h"
#include "client/tutorial/scene_tutorial.h"
#include "client/tutorial/t_ui_attach_mask.h"
#include "client/tutorial/tutorial_handler.h"
#include "client/tutorial/tutorial_manager.h"
#include "client/tutorial/tutorial_raycast_item.h"
#include "client/tutorial/tutorial_widget.h"
#include "client/services/player_settings.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/test_support.h"
#include "platform/engine/tutorial/save_point.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/ui_driver.h"

namespace {

using engine::ui::Json;

// Makes a layout node for a 200 by 80 button. The tests place Play and Quit 600 apart, so a press
// meant for one cannot land on the other.
Json ButtonAt(const std::string& name, float x) {
  return {{"name", name},
          {"rect", {{"size", {200, 80}}, {"position", {x, 0}}}},
          {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}};
}

// From "start" each test takes the edge it needs by firing an event. "expose" does not wait: it
// says its text, makes its calls and moves on to "wait", where the graph rests until "next". The
// event names "FirstMatch" and "Pwf" are those NameOf gives. The other branches run through to
// "end", yet their text stays in the label, which is what the tests read.
constexpr const char* kGraph = R"({"name": "test_tour", "nodes": [
  {"id": "start", "type": "event", "on": {"FirstMatch": "expose", "Pwf": "pwf", "next": "loose"}},
  {"id": "expose", "text": "Press Play", "calls": [["ShowDialogue", true], ["Attach", "PlayMask"]], "next": "wait"},
  {"id": "wait", "type": "event", "on": {"next": "pressed"}},
  {"id": "pressed", "text": "Well done", "next": "end"},
  {"id": "pwf", "text": "With friends", "next": "end"},
  {"id": "loose", "text": "next without a mask", "next": "end"},
  {"id": "end", "type": "end"}]})";

// Builds a menu with two buttons and the tour's cover above it, wired by object names as a layout
// would be, and runs it on a fake clock. The tests fire events or press buttons through the
// driver, then read the graph's node, the label's text and the two press counters.
class TutorialTour : public testing::Test {
 protected:
  void SetUp() override {
    // The settings and the event system are shared by the whole process, so each test begins with
    // a new store and a reset system; otherwise the record of one test would decide the start of
    // the next.
    engine::StoredSettings::InstallDefault(std::make_unique<engine::StoredSettings>());
    engine::ui::EventSystem::Get().Reset();
    // Comes before BuildLayout, which creates the tutorial components by their type names.
    RegisterTutorialComponents();
    Json menu = {{"name", "Menu"},
                 {"components", {{{"type", "Canvas"}}, {{"type", "GraphicRaycaster"}}}},
                 {"children", {ButtonAt("Play", -300), ButtonAt("Quit", 300)}}};
    // TourCanvas has no GraphicRaycaster. The menu goes dead because ShowDialogue switches off the
    // menu's own hit tester, which the manager finds through "graphicRaycaster": "Menu". PlayMask
    // is larger than its target, 260 by 120 against 200 by 80, and names no position, so a match
    // with Play's centre has to come from Attach.
    Json cover = {
        {"name", "TourCanvas"},
        {"components", {{{"type", "Canvas"}, {"sortingOrder", 20}}}},
        {"children",
         {{{"name", "FullMask"}, {"rect", "stretch"}, {"components", {{{"type", "Image"}, {"color", "#00000099"}}}}},
          {{"name", "Dialogue"}, {"rect", {{"size", {600, 100}}}}, {"components", {{{"type", "Text"}}}}},
          {{"name", "Avatar"}, {"rect", {{"size", {100, 100}}}}, {"components", {{{"type", "Image"}}}}},
          {{"name", "PlayMask"},
           {"rect", {{"size", {260, 120}}}},
           {"components",
            {{{"type", "Image"}},
             {{"type", "T_UIAttachMask"}, {"_tutorialManager", "Tour"}, {"target", "Play"}}}}},
          {{"name", "Tour"},
           {"components",
            {{{"type", "TutorialSavePoint"}},
             {{"type", "TutorialManager"}, {"graphicRaycaster", "Menu"}, {"avatar", "Avatar"},
              {"fullMasked", "FullMask"}, {"savepoint", "Tour"}, {"dialogueText", "Dialogue"}}}}}}}};
    // One layout, two drawing layers: the menu and the tour's cover above it.
    Json scene = {{"name", "Scene"}, {"children", {menu, cover}}};
    ASSERT_NE(engine::ui::BuildLayout(scene, nullptr, loop.runtime, "scene"), nullptr);
    manager = driver.FindAny("Tour")->GetComponent<TutorialManager>();
    point = driver.FindAny("Tour")->GetComponent<engine::tutorial::SavePoint>();
    std::string error;
    // The layout names no graph for the save point, so it is set here and Reactivate starts it at
    // "start".
    point->SetGraph(engine::tutorial::TutorialGraph::Parse(kGraph, &error));
    ASSERT_TRUE(point->Graph()) << error;
    point->Reactivate();
    // Hidden beforehand, so that a test seeing them active knows the graph's calls showed them. It
    // also makes Attach look up a mask that is hidden.
    driver.FindAny("FullMask")->SetActive(false);
    driver.FindAny("PlayMask")->SetActive(false);
    driver.Frames(2);
    // These listeners stand for the controls' own actions. A press that only reaches the tour's
    // helper leaves the counters unchanged.
    driver.FindAny("Play")->GetComponent<engine::ui::Button>()->onClick.AddListener([this] { ++plays; });
    driver.FindAny("Quit")->GetComponent<engine::ui::Button>()->onClick.AddListener([this] { ++quits; });
  }
  void TearDown() override {
    // The same shared state is dropped again, so nothing set here reaches a later test.
    engine::ui::EventSystem::Get().Reset();
    engine::StoredSettings::InstallDefault(nullptr);
  }
  // An empty string stands for no current node.
  std::string At() const { return point->Current() ? point->Current()->id : ""; }
  // Reads the label that the manager's dialogue listener writes, so it covers the path from the
  // graph to the screen.
  std::string Said() const { return driver.FindAny("Dialogue")->GetComponent<engine::ui::Text>()->GetText(); }

  // Declared before driver, which is built from its runtime and clock; members are initialised in
  // the order of their declaration.
  engine::FakeLoop loop;
  engine::ui::UiDriver driver{loop.runtime, *loop.clock};
  TutorialManager* manager = nullptr;
  engine::tutorial::SavePoint* point = nullptr;
  int plays = 0, quits = 0;
};

TEST_F(TutorialTour, TheRecordStartsAtTheFirstMatchAndDoneMovesItOn) {
  EXPECT_EQ(TutorialManager::TutorialRecord(), 1) << "nothing stored: the first match comes first";
  manager->ShowDialogue(true);
  manager->Done();
  EXPECT_EQ(TutorialManager::TutorialRecord(), 2);
  EXPECT_FALSE(manager->DialogueShown());
  manager->ShowDialogue(true);
  manager->Done(false);
  EXPECT_EQ(TutorialManager::TutorialRecord(), 3);
  EXPECT_TRUE(manager->DialogueShown()) << "Done(false) leaves the dialogue up";
  // Uses the literal key instead of kRecordKey: renaming the constant's value would lose the
  // progress players have stored, and this check would then fail.
  EXPECT_EQ(engine::StoredSettings::Default().GetInt("tutorial"), 3);
}

TEST_F(TutorialTour, TriggerTutorialFiresTheTutorialsName) {
  manager->TriggerTutorial(TutorialManager::Tutorial::Pwf);
  // No frame has run since the trigger, so the step's text must arrive within the call itself.
  EXPECT_EQ(Said(), "With friends");
}

TEST_F(TutorialTour, ANextWithNoActiveMaskStillReachesTheGraph) {
  // No mask has been exposed, so _activeMask is empty and there is nothing to hide; the event must
  // go out all the same.
  manager->OnActiveMaskClick();
  EXPECT_EQ(Said(), "next without a mask");
}

TEST_F(TutorialTour, LanguageNamesBecomeCodesAndOthersPassUnchanged) {
  // Besides the two known names, the table holds a code, an unlisted language and an empty name,
  // which all come back as they were.
  const std::pair<const char*, const char*> cases[] = {
      {"Indonesian", "id"}, {"English", "en"}, {"fr", "fr"}, {"Deutsch", "Deutsch"}, {"", ""}};
  for (const auto& [name, code] : cases) EXPECT_EQ(TutorialManager::LanguageCode(name), code) << name;
  std::string asked;
  TutorialManager::switchLanguage = [&](const std::string& code) {
    asked = code;
    return false;  // a failed switch is ignored
  };
  manager->defaultLanguage = "Indonesian";
  manager->Updatelanguage();
  // switchLanguage is static and its lambda refers to the local variable asked, so it must be
  // cleared before the test returns.
  TutorialManager::switchLanguage = nullptr;
  EXPECT_EQ(asked, "id");
}

TEST_F(TutorialTour, ACustomTargetGetsNoRaycastItem) {
  engine::GameObject* quit = driver.FindAny("Quit");
  manager->AddGraphicsRaycast(quit, TargetType::Custom);
  // Asks for the base type, so a helper of either kind would be noticed.
  EXPECT_EQ(quit->GetComponent<TutorialRaycastItem>(), nullptr);
  manager->AddGraphicsRaycast(quit, TargetType::GameObject);
  EXPECT_NE(quit->GetComponent<GameObjectRaycast>(), nullptr);
}

// Follows one exposed control from the cover to the removal of its helper. The press starts a wait
// of 0.3 s, after which the control's action runs, "next" reaches the graph and the mask is
// hidden; the helper stays about another second. The frames are chosen to check just before and
// just after each of these moments.
TEST_F(TutorialTour, OnlyTheExposedControlTakesAPressAndItIsPassedOnAfterTheDelay) {
  manager->TriggerTutorial(TutorialManager::Tutorial::FirstMatch);
  driver.Frames(1, 1.0 / 60);
  EXPECT_EQ(Said(), "Press Play");
  EXPECT_EQ(At(), "wait");
  EXPECT_TRUE(driver.FindAny("FullMask")->ActiveSelf());
  EXPECT_TRUE(driver.FindAny("PlayMask")->ActiveSelf());
  // The mask lies over the control it exposes.
  const auto mask = engine::ui::WorldRectOf(*driver.FindAny("PlayMask"));
  const auto play = engine::ui::WorldRectOf(*driver.FindAny("Play"));
  EXPECT_FLOAT_EQ(mask.x + mask.width / 2, play.x + play.width / 2);
  EXPECT_FLOAT_EQ(mask.y + mask.height / 2, play.y + play.height / 2);

  EXPECT_FALSE(driver.Press("Quit")) << "the cover takes presses outside the exposed control";
  // Thirty frames at 1/60 s make 0.5 s, more than the 0.3 s delay, so a press wrongly accepted on
  // Quit would have been counted by now.
  driver.Frames(30, 1.0 / 60);
  EXPECT_EQ(quits, 0);
  EXPECT_EQ(At(), "wait");

  ASSERT_TRUE(driver.Press("Play"));
  auto* item = driver.FindAny("Play")->GetComponent<UIObjectRaycast>();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->onWaiting);
  driver.Frames(5, 0.05);  // 0.25 s
  EXPECT_EQ(plays, 0) << "the control's own action waits 0.3 s";
  EXPECT_EQ(At(), "wait");
  // Comes 0.25 s after the first, while onWaiting is still set. If it were taken, plays would
  // reach 2 by the last check.
  driver.Press("Play");  // a second press while the first is handled
  driver.Frames(2, 0.05);  // 0.35 s: the 0.3 s have passed (within a frame)
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(Said(), "Well done") << "then \"next\" reached the graph";
  EXPECT_FALSE(driver.FindAny("PlayMask")->ActiveSelf()) << "the mask is hidden";
  driver.Frames(18, 0.05);  // 0.9 s after
  EXPECT_NE(driver.FindAny("Play")->GetComponent<UIObjectRaycast>(), nullptr);
  // Brings the time since the action to 1.05 s; at 0.9 s the helper still had to be there.
  driver.Frames(3, 0.05);  // past 1 s
  EXPECT_EQ(driver.FindAny("Play")->GetComponent<UIObjectRaycast>(), nullptr) << "the helper is gone a second later";
  // The canvas that lifted the control must go too, or Play would keep drawing in a layer above
  // the menu.
  EXPECT_EQ(driver.FindAny("Play")->GetComponent<engine::ui::Canvas>(), nullptr);
  EXPECT_EQ(plays, 1) << "the second press was ignored";
}

TEST_F(TutorialTour, AHeldPressWaitsForTheResponseBeforeItsDelay) {
  engine::GameObject* quit = driver.FindAny("Quit");
  manager->AddGraphicsRaycast(quit, TargetType::UI);
  driver.Frames(1, 1.0 / 60);
  auto* item = quit->GetComponent<UIObjectRaycast>();
  item->waitResponse = true;
  ASSERT_TRUE(driver.Press("Quit"));
  // A full second with waitResponse set, over three times the normal delay, must not let the press
  // through.
  driver.Frames(20, 0.05);
  EXPECT_EQ(quits, 0);
  item->waitResponse = false;
  // Only 0.25 s after the response: had the delay run from the press, the action would already
  // have happened. Three more frames bring it to 0.4 s.
  driver.Frames(5, 0.05);
  EXPECT_EQ(quits, 0) << "the 0.3 s start once the response is in";
  driver.Frames(3, 0.05);
  EXPECT_EQ(quits, 1);
}

// The offer: skip passes the tour by (it is recorded as done and not offered again),
// accept starts it; both return to the main menu.
TEST_F(TutorialTour, TheOffersSkipPassesTheTourByAndAcceptStartsIt) {
  // Only the skip branch calls Done, so skipping moves the record from 2 to 3 while accepting
  // leaves it at 2. Done(false) also leaves the cover as it is.
  constexpr const char* kOffer = R"({"name": "offer_test", "nodes": [
    {"id": "waiting", "type": "event", "on": {"accept": "tour", "skip": "skipped"}},
    {"id": "tour", "text": "The tour", "next": "end"},
    {"id": "skipped", "calls": [["Done", false]], "next": "end"},
    {"id": "end", "type": "end"}]})";
  for (const bool accept : {false, true}) {
    // Both passes share one fixture, so the store, the record and the graph are set anew for each.
    engine::StoredSettings::Default().DeleteAll();
    TutorialManager::SetTutorialRecord(2);
    std::string error;
    point->SetGraph(engine::tutorial::TutorialGraph::Parse(kOffer, &error));
    point->Reactivate();
    engine::ui::Button* skip = nullptr;
    engine::ui::Button* yes = nullptr;
    {
      engine::Runtime::BuildScope scope(loop.runtime);  // the widget wakes with its buttons set
      engine::GameObject* popup = loop.runtime.CreateObject(accept ? "OfferA" : "OfferS");
      skip = loop.runtime.CreateObject("Skip", popup)->AddComponent<engine::ui::Button>();
      yes = loop.runtime.CreateObject("Accept", popup)->AddComponent<engine::ui::Button>();
      auto* widget = popup->AddComponent<TutorialWidget>();
      widget->_skipButton = skip;
      widget->_acceptButton = yes;
      widget->_tutorialManager = manager;
    }
    driver.Frames(1);
    (accept ? yes : skip)->Press();
    EXPECT_EQ(GameStates::currentState, GAME_STATE::MAIN_MENU);
    EXPECT_TRUE(point->Finished());
    // The skip branch has no text, so the label has to stay empty there.
    EXPECT_EQ(Said(), accept ? "The tour" : "") << accept;
    EXPECT_EQ(TutorialManager::TutorialRecord(), accept ? 2 : 3) << "a skipped tour counts as done";
    // Emptied for the next pass, where text left over could be taken for the graph's.
    driver.FindAny("Dialogue")->GetComponent<engine::ui::Text>()->SetText("");
  }
}

// A tour opens any widget by its name, the latest ids too; a name no widget has is the
// call's error and opens nothing.
TEST_F(TutorialTour, AddWidgetOpensTheWidgetItNames) {
  // The unknown name is part of the same step as two valid ones, so its error must not keep those
  // from opening.
  constexpr const char* kOpen = R"({"name": "open_test", "nodes": [
    {"id": "waiting", "type": "event", "on": {"next": "open"}},
    {"id": "open", "calls": [["AddWidget", "VideoCall"], ["AddWidget", "DownloadWidget"], ["AddWidget", "NoSuchWidget"]],
     "next": "end"},
    {"id": "end", "type": "end"}]})";
  std::vector<Widget*> widgets;
  {
    // The objects wake when the scope ends, so each widget already has its WidgetID by then.
    engine::Runtime::BuildScope scope(loop.runtime);
    loop.runtime.CreateObject("Screens")->AddComponent<UI_Manager>();
    // WinLossOffline is present but not named in the graph; it shows that a call opens the named
    // widget and not all of them.
    for (Widget_ID id : {Widget_ID::VideoCall, Widget_ID::DownloadWidget, Widget_ID::WinLossOffline}) {
      engine::GameObject* o = loop.runtime.CreateObject(NameOf(id));
      o->AddComponent<engine::CanvasGroup>();
      auto* w = o->AddComponent<Widget>();
      w->WidgetID = id;
      widgets.push_back(w);
    }
  }
  std::string error;
  point->SetGraph(engine::tutorial::TutorialGraph::Parse(kOpen, &error));
  ASSERT_TRUE(point->Graph()) << error;
  point->Reactivate();
  driver.Frames(1);
  // Serves here simply as a source of "next". The calls run inside it, so the widgets are checked
  // without another frame.
  manager->OnActiveMaskClick();
  EXPECT_TRUE(widgets[0]->IsOn()) << "VideoCall";
  EXPECT_TRUE(widgets[1]->IsOn()) << "DownloadWidget";
  EXPECT_FALSE(widgets[2]->IsOn()) << "not named";
}

// Two objects share the name Target, one deep in the first child and one directly under the root.
// A search by levels would return the direct one; the expected result is the deep one.
TEST(FindMask, RecursiveFindChildIsDepthFirstInChildOrder) {
  engine::FakeLoop loop;
  // Root
  //   A
  //     A1
  //       Target (deep in the first child)   <- wins over the later direct child
  //   Target (direct, later)
  //   B
  //     Other
  engine::GameObject* root = loop.runtime.CreateObject("Root");
  engine::GameObject* a = loop.runtime.CreateObject("A", root);
  engine::GameObject* a1 = loop.runtime.CreateObject("A1", a);
  engine::GameObject* deep = loop.runtime.CreateObject("Target", a1);
  engine::GameObject* direct = loop.runtime.CreateObject("Target", root);
  engine::GameObject* b = loop.runtime.CreateObject("B", root);
  engine::GameObject* other = loop.runtime.CreateObject("Other", b);
  // The cases also fix the limits of the search: the parent itself is not a match, part of a name
  // or another letter case finds nothing, and a null parent gives null.
  struct Case {
    engine::GameObject* parent;
    const char* name;
    engine::GameObject* found;
  } cases[] = {
      {root, "Target", deep},  {a, "Target", deep},    {b, "Target", nullptr}, {root, "Other", other},
      {root, "Root", nullptr}, {root, "targ", nullptr}, {nullptr, "A", nullptr}, {root, "A1", a1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(T_Find_Gameobject::RecursiveFindChild(c.parent, c.name), c.found) << c.name;
  (void)direct;
}

// Walks two items through the whole sequence and one call beyond it, using the added canvas as the
// sign that an item is lifted.
TEST(HighlightSequence, EachCallLiftsTheNextItemAndPutsThePreviousBack) {
  engine::FakeLoop loop;
  engine::GameObject* o = loop.runtime.CreateObject("Handler");
  auto* h = o->AddComponent<TutorialHandler>();
  std::vector<engine::GameObject*> items;
  for (const char* name : {"One", "Two"}) {
    items.push_back(loop.runtime.CreateObject(name, o));
    h->_tutorialItem.push_back({items.back(), name});
  }
  h->ShowNextTutorial();
  EXPECT_NE(items[0]->GetComponent<engine::ui::Canvas>(), nullptr) << "a fresh handler activates item 0";
  EXPECT_EQ(items[1]->GetComponent<engine::ui::Canvas>(), nullptr);
  h->ShowNextTutorial();
  // Destroyed components stay until the end of the frame, so one must pass before their absence
  // can be checked.
  loop.Frame();
  EXPECT_EQ(items[0]->GetComponent<engine::ui::Canvas>(), nullptr) << "removed at the end of the frame";
  EXPECT_NE(items[1]->GetComponent<engine::ui::Canvas>(), nullptr);
  // The third call has no item left to lift and just puts item 1 back.
  h->ShowNextTutorial();
  h->ShowNextTutorial();  // past the end: ignored
  loop.Frame();
  // Three is the item count plus one, where _current stops; the fourth call must not have raised
  // it to 4.
  EXPECT_EQ(h->_current, 3);
  EXPECT_EQ(items[1]->GetComponent<engine::ui::Canvas>(), nullptr);
}

}  // namespace
