/*
 * Drives a Runtime through single frames and checks which component hooks run and in what order.
 * Recorder components append a tagged line for a hook to the shared list gCalls, and a test takes
 * that list and compares it with the sequence it expects. The fixture empties the list before a
 * test and holds the FakeLoop, whose Frame call moves the runtime on by a given time. Cloning,
 * lookups and the clock are checked mainly through return values instead.
 */
#include "platform/engine/runtime.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace engine {
namespace {

std::vector<std::string> gCalls;

// Records every lifecycle call as "<tag>.<hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  Recorder(const Recorder&) = default;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onDestroy;

 protected:
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override {
    Log("Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override {
    Log("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override {
    Log("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
  void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool f) override { Log(f ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Log("Quit"); }

 private:
  void Log(const char* hook) { gCalls.push_back(tag_ + "." + hook); }
  std::string tag_;
};

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    loop.runtime.SetFixedDeltaTime(1.0);  // keep FixedUpdate out of the way unless asked
  }
  // Hands over the log and leaves it empty, so an expectation covers just the calls since the last
  // Take. A call left unread would turn up in the next comparison.
  std::vector<std::string> Take() { return std::exchange(gCalls, {}); }
  FakeLoop loop;
};

using Calls = std::vector<std::string>;

TEST_F(RuntimeTest, AComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  loop.runtime.CreateObject("o")->AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
  loop.Frame(0.1);
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
  loop.Frame(0.1);
  EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(RuntimeTest, InsideABuildScopeComponentsWakeWhenTheScopeCloses) {
  Recorder* r = nullptr;
  {
    // Awake and OnEnable are held back until the scope's closing brace. They then run component by
    // component in the order of creation, not all Awakes before all OnEnables.
    Runtime::BuildScope scope(loop.runtime);
    r = loop.runtime.CreateObject("o")->AddComponent<Recorder>("a");
    loop.runtime.CreateObject("p")->AddComponent<Recorder>("b");
    EXPECT_TRUE(gCalls.empty());
  }
  EXPECT_TRUE(r->IsActiveAndEnabled());
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(RuntimeTest, AnObjectActivatedInsideABuildScopeWakesWhenItCloses) {
  GameObject* o = loop.runtime.CreateObject("o");
  o->SetActive(false);
  // The object is inactive, so nothing wakes here. Activation inside the scope has to wait as
  // well, and since it happens before p is created, a comes before b.
  o->AddComponent<Recorder>("a");
  {
    Runtime::BuildScope scope(loop.runtime);
    o->SetActive(true);
    loop.runtime.CreateObject("p")->AddComponent<Recorder>("b");
    EXPECT_TRUE(gCalls.empty());
  }
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(RuntimeTest, AnInactiveObjectWakesItsComponentsWhenFirstActivated) {
  GameObject* o = loop.runtime.CreateObject("o");
  o->SetActive(false);
  auto* r = o->AddComponent<Recorder>("a");
  // Two things hold the component back: an inactive object and its own disabled flag. Activating
  // the object brings Awake, enabling the component brings OnEnable, and Start comes with the
  // frame after that.
  r->SetEnabled(false);
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);  // a disabled component wakes but is not enabled
  EXPECT_EQ(Take(), (Calls{"a.Awake"}));
  loop.Frame();
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  loop.Frame();
  EXPECT_EQ(Take(), (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(RuntimeTest, DeactivatingAParentDisablesTheWholeSubtreeAndReactivatingEnablesIt) {
  GameObject* parent = loop.runtime.CreateObject("parent");
  GameObject* child = loop.runtime.CreateObject("child", parent);
  parent->AddComponent<Recorder>("p");
  child->AddComponent<Recorder>("c");
  Take();
  parent->SetActive(false);
  // The child's own flag stays set while the parent hides it. That is how reactivating the parent
  // brings the child back without a call on the child.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_EQ(Take(), (Calls{"p.OnDisable", "c.OnDisable"}));
  loop.Frame();
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(RuntimeTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* o = loop.runtime.CreateObject("o");
  auto* r = o->AddComponent<Recorder>("a");
  loop.Frame();
  Take();
  // The Ref does not keep the object alive; it turns false once the object is destroyed.
  Ref<GameObject> ref(o);
  // Destroy is asked for in the middle of Update, yet LateUpdate still follows; OnDisable and
  // OnDestroy come after it, within the same Frame call.
  r->onUpdate = [&](Recorder&) { loop.runtime.Destroy(o); };
  loop.Frame();
  EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
}

TEST_F(RuntimeTest, ObjectsCreatedDuringAFrameStartOnTheNextAndDestroyedOnesGetNoMoreCalls) {
  auto* spawner = loop.runtime.CreateObject("spawner")->AddComponent<Recorder>("s");
  auto* victim = loop.runtime.CreateObject("victim")->AddComponent<Recorder>("v");
  loop.Frame();
  Take();
  spawner->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    loop.runtime.CreateObject("new")->AddComponent<Recorder>("n");
    // The spawner was created first and updates first, so the victim's Update in this frame comes
    // after its destruction was asked for.
    loop.runtime.Destroy(&victim->Owner());
  };
  loop.Frame();
  // The victim still runs this frame (destroy waits for the end); the newcomer only wakes.
  EXPECT_EQ(Take(), (Calls{"s.Update", "n.Awake", "n.OnEnable", "v.Update", "s.LateUpdate", "v.LateUpdate",
                           "v.OnDisable", "v.OnDestroy"}));
  loop.Frame();
  // The newcomer's Start runs before the older spawner's Update: starting is a pass of its own
  // ahead of the updates.
  EXPECT_EQ(Take(), (Calls{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(RuntimeTest, DestroyWithADelayWaitsForGameTime) {
  GameObject* o = loop.runtime.CreateObject("o");
  Ref<GameObject> ref(o);
  loop.runtime.Destroy(o, 1.0);
  // Nine frames add up to 0.9 seconds, short of the delay of 1.0. The tenth brings game time to
  // about 1.0, and the object is gone when that frame returns.
  loop.Frames(9, 0.1);
  EXPECT_TRUE(ref);
  loop.Frame(0.1);
  EXPECT_FALSE(ref);
}

TEST_F(RuntimeTest, DestroyingAChildRemovesItFromItsParentInOrder) {
  GameObject* parent = loop.runtime.CreateObject("parent");
  loop.runtime.CreateObject("a", parent);
  GameObject* b = loop.runtime.CreateObject("b", parent);
  loop.runtime.CreateObject("c", parent);
  loop.runtime.Destroy(b);
  loop.Frame();
  ASSERT_EQ(parent->ChildCount(), 2u);
  EXPECT_EQ(parent->Child(0)->Name(), "a");
  EXPECT_EQ(parent->Child(1)->Name(), "c");
}

TEST_F(RuntimeTest, ComponentsFailingInAHookAreReportedAndTheFrameGoesOn) {
  auto* bad = loop.runtime.CreateObject("bad")->AddComponent<Recorder>("b");
  loop.runtime.CreateObject("good")->AddComponent<Recorder>("g");
  // The exception must stay inside the frame: it is logged as an error and the other object still
  // updates. The bad recorder was created first, so its throw comes ahead of g.Update.
  bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  dflog::Capture capture;
  loop.Frame();
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "boom"));
  const auto calls = Take();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "g.Update"), calls.end());
}

TEST_F(RuntimeTest, ApplicationNoticesReachEnabledComponents) {
  loop.runtime.CreateObject("a")->AddComponent<Recorder>("a");
  auto* off = loop.runtime.CreateObject("b")->AddComponent<Recorder>("b");
  off->SetEnabled(false);
  // Drops the calls from waking and disabling, so the list below holds application notices alone.
  // A b entry there would mean a disabled component was told.
  Take();
  loop.runtime.SetApplicationPaused(true);
  loop.runtime.SetApplicationFocus(false);
  loop.runtime.Quit();
  EXPECT_EQ(Take(), (Calls{"a.Pause", "a.Blur", "a.Quit"}));
  EXPECT_TRUE(loop.runtime.IsQuitting());
}

TEST_F(RuntimeTest, PollingComesBeforeTheComponentsAndDrawingAfterThem) {
  loop.runtime.CreateObject("o")->AddComponent<Recorder>("a");
  loop.Frame();
  Take();
  loop.runtime.onPoll.AddListener([] { gCalls.push_back("poll"); });
  loop.runtime.onRender.AddListener([] { gCalls.push_back("render"); });
  loop.Frame();
  EXPECT_EQ(Take(), (Calls{"poll", "a.Update", "a.LateUpdate", "render"}));
}

TEST_F(RuntimeTest, RunEndsAfterTheFrameInWhichQuitWasAsked) {
  auto* r = loop.runtime.CreateObject("o")->AddComponent<Recorder>("a");
  int frames = 0;
  r->onUpdate = [&](Recorder&) {
    // Quit is asked during the third Update. Run completes that frame and returns, leaving the
    // count at 3; one frame too many would make it 4.
    if (++frames == 3) loop.runtime.Quit();
  };
  loop.runtime.SetTargetFrameRate(0);
  loop.runtime.Run();
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(loop.runtime.IsPlaying());
}

TEST_F(RuntimeTest, FindsComponentsAndObjectsOnActiveObjectsOnly) {
  GameObject* root = loop.runtime.CreateObject("root");
  GameObject* hidden = loop.runtime.CreateObject("hidden", root);
  hidden->AddComponent<Recorder>("h");
  // The hidden object comes first among root's children, so a search that ignored the active state
  // would find its recorder before the visible one.
  hidden->SetActive(false);
  GameObject* shown = loop.runtime.CreateObject("shown", root);
  auto* visible = shown->AddComponent<Recorder>("s");
  EXPECT_EQ(loop.runtime.FindFirstObjectOfType<Recorder>(), visible);
  EXPECT_EQ(loop.runtime.FindFirstObjectOfType<Recorder>(true)->Owner().Name(), "hidden");
  EXPECT_EQ(loop.runtime.FindObject("hidden"), nullptr);
  EXPECT_EQ(loop.runtime.FindObject("shown"), shown);
  EXPECT_EQ(root->Find("shown"), shown);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), visible);
  // The search upwards begins with the object itself, where the recorder sits.
  EXPECT_EQ(shown->GetComponentInParent<Recorder>(), visible);
}

TEST_F(RuntimeTest, InstantiateCopiesTheTreeAndWakesTheCopy) {
  GameObject* original = loop.runtime.CreateObject("card");
  original->AddComponent<Recorder>("x");
  GameObject* label = loop.runtime.CreateObject("label", original);
  label->AddComponent<Recorder>("y");
  loop.runtime.CreateObject("hidden", original)->SetActive(false);
  GameObject* parent = loop.runtime.CreateObject("list");
  Take();
  GameObject* copy = loop.runtime.Instantiate(*original, parent);
  EXPECT_EQ(copy->Parent(), parent);
  EXPECT_EQ(copy->Name(), "card(Clone)");
  ASSERT_EQ(copy->ChildCount(), 2u);
  EXPECT_EQ(copy->Child(0)->Name(), "label");
  EXPECT_FALSE(copy->Child(1)->ActiveSelf());
  EXPECT_NE(copy->Child(0)->GetComponent<Recorder>(), label->GetComponent<Recorder>());
  // The copy wakes from its root down, and outside a build scope this has happened by the time
  // Instantiate returns.
  EXPECT_EQ(Take(), (Calls{"x.Awake", "x.OnEnable", "y.Awake", "y.OnEnable"}));
}

// Carries references for the cloning test. RemapReferences hands its three references to the
// CloneMap, which swaps those that have a counterpart in the copy and leaves the others alone.
class Linked : public Component {
 public:
  Ref<GameObject> inside;   // an object of the same tree
  Ref<GameObject> outside;  // an object elsewhere
  Ref<Recorder> sibling;
  void RemapReferences(const CloneMap& map) override {
    map.Remap(inside);
    map.Remap(outside);
    map.Remap(sibling);
  }
};

TEST_F(RuntimeTest, ACopyPointsItsReferencesIntoItsOwnTree) {
  GameObject* elsewhere = loop.runtime.CreateObject("elsewhere");
  GameObject* item = loop.runtime.CreateObject("item");
  GameObject* badge = loop.runtime.CreateObject("badge", item);
  auto* link = item->AddComponent<Linked>();
  link->inside = badge;
  link->outside = elsewhere;
  link->sibling = badge->AddComponent<Recorder>("b");
  GameObject* copy = loop.runtime.Instantiate(*item);
  auto* copied = copy->GetComponent<Linked>();
  // The badge is the item's sole child, so Child(0) of the copy is the badge's copy. The outside
  // object was not cloned, so that reference still names the original.
  EXPECT_EQ(copied->inside.Get(), copy->Child(0));
  EXPECT_EQ(copied->sibling.Get(), copy->Child(0)->GetComponent<Recorder>());
  EXPECT_EQ(copied->outside.Get(), elsewhere);
}

// Adds a Linked to its object when it wakes: a component added while the object is
// being asked for its components.
class AddsOnWake : public Component {
 protected:
  void Awake() override {
    // The answer is thrown away; asking first matters, since an answer kept from this lookup would
    // be out of date one line later.
    Owner().GetComponent<Recorder>();
    Owner().AddComponent<Recorder>("woken");
  }
};

TEST_F(RuntimeTest, ComponentLookupsFollowEveryChangeOfTheComponents) {
  GameObject* o = loop.runtime.CreateObject("o");
  Recorder* first = nullptr;
  Recorder* second = nullptr;
  // The steps build on one another with the same object, so the counts are running totals after
  // the change. Adding AddsOnWake, for example, brings itself and a recorder: components go from 2
  // to 4 and recorders from 1 to 2.
  const struct Step {
    const char* what;
    std::function<void()> change;
    size_t recorders, components;
    bool linked;
  } steps[] = {
      {"none yet", [] {}, 0, 0, false},
      {"a recorder", [&] { first = o->AddComponent<Recorder>("a"); }, 1, 1, false},
      {"a link", [&] { o->AddComponent<Linked>(); }, 1, 2, true},
      {"another recorder", [&] { second = o->AddComponent<Recorder>("b"); }, 2, 3, true},
      {"the first gone",
       [&] {
         loop.runtime.Destroy(first);
         loop.Frame();
       },
       1, 2, true},
      {"one added as another wakes", [&] { o->AddComponent<AddsOnWake>(); }, 2, 4, true},
      {"the link gone",
       [&] {
         loop.runtime.Destroy(o->GetComponent<Linked>());
         loop.Frame();
       },
       2, 3, false},
  };
  for (const Step& step : steps) {
    // Asked before the change too, so that a kept answer would show.
    o->GetComponents<Recorder>();
    o->GetComponent<Linked>();
    step.change();
    const std::vector<Recorder*> recorders = o->GetComponents<Recorder>();
    EXPECT_EQ(recorders.size(), step.recorders) << step.what;
    EXPECT_EQ(o->GetComponents<Component>().size(), step.components) << step.what;
    EXPECT_EQ(o->GetComponent<Linked>() != nullptr, step.linked) << step.what;
    EXPECT_EQ(o->GetComponent<Recorder>(), recorders.empty() ? nullptr : recorders.front()) << step.what;
  }
  // After the first recorder went, the second leads the list; the one added on waking stands
  // behind it.
  EXPECT_EQ(o->GetComponent<Recorder>(), second);
}

TEST_F(RuntimeTest, GameTimeFollowsTheTimeScaleAndStandsStillAtZero) {
  loop.Frame(0.5);
  EXPECT_DOUBLE_EQ(Time::GameTime(), 0.5);
  loop.runtime.SetTimeScale(0.5);
  loop.Frame(0.5);
  EXPECT_DOUBLE_EQ(Time::DeltaTime(), 0.25);
  EXPECT_DOUBLE_EQ(Time::GameTime(), 0.75);
  loop.runtime.SetTimeScale(0);
  // At scale zero game time stops while unscaled time adds 3 times 0.25: 0.5 + 0.5 + 0.75 = 1.75.
  loop.Frames(3, 0.25);
  EXPECT_DOUBLE_EQ(Time::GameTime(), 0.75);
  EXPECT_DOUBLE_EQ(Time::DeltaTime(), 0);
  EXPECT_DOUBLE_EQ(Time::UnscaledTime(), 1.75);
  EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), 0.25);
}

TEST_F(RuntimeTest, FixedStepsCatchUpWithGameTime) {
  loop.runtime.SetFixedDeltaTime(0.1);
  loop.runtime.CreateObject("o")->AddComponent<Recorder>("a");
  loop.Frame(0.25);
  Take();
  loop.Frame(0.25);  // game time 0.5: fixed steps at 0.3, 0.4, 0.5
  const auto calls = Take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.FixedUpdate"), 3);
  loop.runtime.SetTimeScale(0);
  loop.Frame(0.25);
  EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "a.FixedUpdate"), 0);
}

TEST_F(RuntimeTest, ALongStallCountsAsTheMaximumStep) {
  // The limit cuts the scaled delta time of a 5 second frame to a third of a second; the unscaled
  // delta still reports all 5.
  loop.runtime.SetMaximumDeltaTime(1.0 / 3.0);
  loop.Frame(5.0);
  EXPECT_NEAR(Time::DeltaTime(), 1.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(Time::UnscaledDeltaTime(), 5.0);
}

}  // namespace
}  // namespace engine
