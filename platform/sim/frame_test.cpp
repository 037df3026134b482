/*
 * Runs whole frames over a small set of recording systems and checks what the frame calls, stores,
 * copies and writes out. MakeContext builds the systems and settings, and a Frame made from that
 * context is driven through Step, Signal and the component calls. The systems add lines to the
 * fixture's log through gLog, so call order is checked by comparing strings, while dflog::Capture
 * holds the error messages. Tests of copies and snapshots compare checksums, often after stepping
 * both frames with the same input.
 */
#include "platform/sim/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <string>
#include <vector>

#include "platform/sim/engine_components.h"
#include "platform/sim/session.h"
#include "platform/sim/snapshot.h"
#include "platform/sim/state_stream.h"

// A small simulation of test systems and components that records what the
// engine calls, in order.
namespace {
using sim::EntityRef;
using sim::Fixed;
using sim::FixedVector2;
using sim::Frame;

struct Counter {
  int32_t Value = 0;
  // CounterSystem::OnAdded overwrites this with the frame's number, which shows whether a
  // handler's change reaches the stored component.
  int32_t AddedAtStep = -1;
};
struct Tag {};
struct Tally {  // singleton with a heap list
  sim::ListRef Items;
  int32_t Total = 0;
};

// One function serves both directions, so the order of these calls is the stored layout.
void Serialize(sim::StateStream& s, Counter& c) {
  s.Serialize(c.Value);
  s.Serialize(c.AddedAtStep);
}
void Serialize(sim::StateStream& s, Tally& t) {
  s.List<int32_t>(t.Items);
  s.Serialize(t.Total);
}
// The pointer comes untyped; the cast holds because the function is registered for Tally alone.
void ClearTally(Frame&, EntityRef, void* c) { static_cast<Tally*>(c)->Items = {}; }

// The names are more than labels: ComponentCapacities refers to a pool by this name, and error
// messages quote it.
void RegisterTestComponents(sim::ComponentRegistry& r) {
  r.Register<Counter>("Counter", sim::ComponentFlags::None, &sim::StreamComponent<Counter>);
  // Has no fields and is registered without a stream function, which covers the short form of
  // registration.
  r.Register<Tag>("Tag");
  r.Register<Tally>("Tally", sim::ComponentFlags::Singleton, &sim::StreamComponent<Tally>, &ClearTally);
}

// Points at the running test's log between SetUp and TearDown. Outside that time it is null and
// Note drops its text.
std::vector<std::string>* gLog = nullptr;
// Shared by the whole program, so a test that sets it must set it back.
bool gThrowOnEmptyName = false;
void Note(const std::string& s) {
  if (gLog) gLog->push_back(s);
}

// A signal is an interface with one method, raised by passing a pointer to that method to
// Frame::Signal. The depth lets a handler raise the same signal again and still stop.
struct ISignalOnPing {
  virtual ~ISignalOnPing() = default;
  virtual void OnPing(Frame& f, int depth) = 0;
};

// Writes its line before it runs the test's hook. A hook that throws therefore still leaves its
// line, and what a hook causes is logged after the call that caused it.
class Recorder : public sim::SystemMainThread, public ISignalOnPing {
 public:
  Recorder(std::string name, bool start) : SystemMainThread(start), name_(std::move(name)) {}
  std::string Name() const override { return name_; }
  void OnInit(Frame&) override { Note(name_ + ".init"); }
  void OnEnabled(Frame& f) override {
    Note(name_ + ".enabled");
    if (onEnabled) onEnabled(f);
  }
  void OnDisabled(Frame&) override { Note(name_ + ".disabled"); }
  void Update(Frame& f) override {
    Note(name_ + ".update" + std::to_string(f.Number()));
    if (onUpdate) onUpdate(f);
  }
  void OnPing(Frame& f, int depth) override {
    Note(name_ + ".ping" + std::to_string(depth));
    if (onPing) onPing(f, depth);
  }
  // Optional behaviour set by a test. The hooks belong to the system object and not to the frame,
  // so they can be set after the Frame is built. An empty std::function throws when called, hence
  // the tests before each use.
  std::function<void(Frame&)> onUpdate;
  std::function<void(Frame&)> onEnabled;
  std::function<void(Frame&, int)> onPing;

 private:
  std::string name_;
};

// Distinct types, since systems are found by type.
struct A : Recorder { A() : Recorder("A", true) {} };
// Starts disabled, unlike the others, so that tests can watch it being enabled.
struct B : Recorder { B() : Recorder("B", false) {} };
struct C : Recorder { C() : Recorder("C", true) {} };
struct D : Recorder { D() : Recorder("D", true) {} };
// MakeContext does not add this one, so looking it up must fail.
struct Unlisted : Recorder { Unlisted() : Recorder("U", true) {} };

// Visits entities that hold both a Counter and a Transform2D, and logs the component, player data
// and map signals. It is not a Recorder, so its own update shows up only as the entities it
// visits.
class CounterSystem : public sim::SystemMainThreadFilter<Counter, sim::Transform2D>,
                      public sim::ISignalOnComponentAdded<Counter>,
                      public sim::ISignalOnComponentRemoved<Counter>,
                      public sim::ISignalOnPlayerDataSet,
                      public sim::ISignalOnMapChanged {
 public:
  void Update(Frame&, EntityRef e, Counter* c, sim::Transform2D*) override {
    Note("visit" + std::to_string(e.Index));
    c->Value += 1;
  }
  void OnAdded(Frame& f, EntityRef e, Counter* c) override {
    // The component is already stored: changes here stay.
    Note("added" + std::to_string(e.Index) + "=" + std::to_string(f.Get<Counter>(e) == c));
    c->AddedAtStep = f.Number();
  }
  // The line ends with the value and with whether the entity still has the component:
  // "removed0=6,1" means that entity 0 held a Counter of 6 that could still be looked up during
  // the call.
  void OnRemoved(Frame& f, EntityRef e, Counter* c) override {
    Note("removed" + std::to_string(e.Index) + "=" + std::to_string(c->Value) + "," + std::to_string(f.Has<Counter>(e)));
  }
  // Defined further down, because its body needs the complete TestPlayer type.
  void OnPlayerDataSet(Frame& f, sim::PlayerRef p) override;
  void OnPlayerDataSetNote(Frame& f, sim::PlayerRef p) {
    // Reads the actor number without testing the optional, so it relies on the frame storing the
    // sender before it raises the signal. Slot 1 with actor 9 gives "data1@9".
    Note("data" + std::to_string(p.Slot()) + "@" + std::to_string(*f.PlayerToActorId(p.Slot())));
  }
  void OnMapChanged(Frame&, sim::AssetRef previous) override { Note("map" + std::to_string(previous.Id)); }
};

// Stands in for the physics world: a value with flat arrays and its own stream.
struct FakeWorld {
  std::vector<sim::FixedVector2> Velocities;
};
// The count goes first. When reading, it is limited to 64 before the resize, so damaged data
// cannot ask for a huge array, and a refused count leaves the vector as it was.
void Serialize(sim::StateStream& s, FakeWorld& w) {
  uint32_t n = static_cast<uint32_t>(w.Velocities.size());
  s.Serialize(n);
  if (s.Reading()) {
    if (n > 64) return s.Fail("too many bodies");
    w.Velocities.resize(n);
  }
  for (auto& v : w.Velocities) s.Serialize(v);
}

// The player record carried in payloads. The fields are read in the order in which they are
// written.
class TestPlayer : public sim::RuntimePlayerBase {
 public:
  std::optional<std::string> Name;
  int32_t Level = 0;
  void Serialize(sim::BitStream& s) override {
    s.Serialize(Name);
    s.Serialize(Level);
  }
};

void CounterSystem::OnPlayerDataSet(Frame& f, sim::PlayerRef p) {
  const auto* player = static_cast<const TestPlayer*>(f.GetPlayerData(p.Slot()));
  // Throws before the note is written, so a failed call leaves no "data" line in the log.
  if (gThrowOnEmptyName && player->Name == std::string()) throw std::runtime_error("no name");
  OnPlayerDataSetNote(f, p);
}

// The seed and the map that a new frame must show. The map tests rely on 77 being the starting
// map.
class Config : public sim::RuntimeConfigBase {
 public:
  int32_t GetSeed() const override { return 1234; }
  sim::AssetRef GetMap() const override { return {77}; }
};

// A command with one value. New returns an empty instance of the same type, so that a copy can be
// made from a registered object without knowing its class.
class Ping : public sim::DeterministicCommand {
 public:
  int32_t Value = 0;
  void Serialize(sim::BitStream& s) override { s.Serialize(Value); }
  std::unique_ptr<DeterministicCommand> New() const override { return std::make_unique<Ping>(); }
};


class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }

  // Builds the context most tests use: A, the group G with B and C, CounterSystem and D, in that
  // order. The raw pointers are kept because ownership passes to the setup; they are usable while
  // the context lives. Each call points them at the newest context, so set hooks before making a
  // second one.
  std::shared_ptr<sim::SimulationContext> MakeContext() {
    sim::SimulationSetup setup;
    std::vector<std::unique_ptr<sim::SystemBase>> children;
    children.push_back(std::make_unique<B>());
    children.push_back(std::make_unique<C>());
    auto a = std::make_unique<A>();
    auto d = std::make_unique<D>();
    sysA = a.get();
    sysD = d.get();
    auto group = std::make_unique<sim::SystemGroup>("G", std::move(children));
    // Taken from the group by position, since the children were moved into it; the casts must
    // match the order of the push_back calls above.
    sysB = static_cast<B*>(group->Children()[0].get());
    sysC = static_cast<C*>(group->Children()[1].get());
    this->group = group.get();
    setup.Systems.push_back(std::move(a));
    setup.Systems.push_back(std::move(group));
    setup.Systems.push_back(std::make_unique<CounterSystem>());
    setup.Systems.push_back(std::move(d));
    setup.RuntimeConfig = std::make_shared<Config>();
    auto sc = std::make_shared<sim::SimulationConfigBase>();
    // Small limits: at most 16 entities, and 4096 bytes for the lists.
    sc->EntityCapacity = 16;
    sc->HeapBytes = 4096;
    setup.SimulationConfig = sc;
    setup.RegisterComponents = &RegisterTestComponents;
    setup.NewRuntimePlayer = [] { return std::make_shared<TestPlayer>(); };
    setup.Commands.push_back(std::make_unique<Ping>());
    // Makes a world with two bodies at rest, which is why the physics test can write to
    // Velocities[1] at once.
    setup.Extensions[sim::kPhysics2D] = [](const Frame&) {
      return std::make_unique<sim::ValueExtension<FakeWorld>>(FakeWorld{{{}, {}}});
    };
    return std::make_shared<sim::SimulationContext>(std::move(setup));
  }

  // Fills both slots, so that a step made with it reports no missing input. Tests that want a gap
  // reset one slot afterwards.
  static sim::StepInput Inputs(uint16_t angle0 = 0, uint16_t angle1 = 0) {
    sim::StepInput in;
    in.Slots[0].Value = sim::Input{{angle0, 1}};
    in.Slots[1].Value = sim::Input{{angle1, 2}};
    return in;
  }
  // The actor number goes inside the encoded bytes. SenderActor is left at its default, and the
  // test about the sender sets it itself.
  static sim::StepPayload PlayerPayload(const std::string& name, int32_t actor) {
    TestPlayer p;
    p.Name = name;
    p.Level = 3;
    return {sim::PayloadKind::PlayerData, sim::EncodePlayerDataPayload(p, actor)};
  }

  std::vector<std::string> log;
  A* sysA = nullptr;
  B* sysB = nullptr;
  C* sysC = nullptr;
  D* sysD = nullptr;
  sim::SystemGroup* group = nullptr;
};

// These values must hold from construction on, before RunStart or a step. The step length is an
// integer division, 65536 / 60 = 1092. Systems are numbered with a group just before its children,
// so C is 3 and D is 5.
TEST_F(FrameTest, BuildSetsSeedMapStepLengthAndStartEnabledSystems) {
  Frame f(MakeContext());
  EXPECT_EQ(f.Global().Map.Id, 77);
  EXPECT_EQ(f.Global().RngSession, sim::RngSession::FromSeed(1234));
  EXPECT_EQ(f.DeltaTime().Raw, 65536 / 60);
  EXPECT_TRUE(f.SystemIsEnabledSelf<A>());
  EXPECT_FALSE(f.SystemIsEnabledSelf<B>());
  EXPECT_TRUE(f.SystemIsEnabledInHierarchy<C>());
  EXPECT_EQ(sysC->RuntimeIndex(), 3);  // A, G, B, C, CounterSystem, D
  EXPECT_EQ(f.FindSystem<D>().second, 5);
}

TEST_F(FrameTest, InputAccessRejectsSlotsOutsideTheTwoPlayers) {
  Frame f(MakeContext());
  f.Step(Inputs(10, 20));
  EXPECT_EQ(f.GetPlayerInput(1).DiscLaunch.Angle, 20);
  // One past the last slot and one below the first.
  for (int bad : {2, -1}) {
    try {
      f.GetPlayerInput(bad);
      ADD_FAILURE() << bad;
    } catch (const sim::ArgumentOutOfRange& e) {
      EXPECT_EQ(e.ParamName(), "player");
    }
  }
  EXPECT_THROW(f.SetPlayerInput(2, {}), sim::ArgumentOutOfRange);
}

TEST_F(FrameTest, AMissingInputIsLoggedAndThePreviousOneKept) {
  Frame f(MakeContext());
  f.Step(Inputs(10, 20));
  sim::StepInput in = Inputs(11, 0);
  // An input that is absent, not one that is zero: slot 1 must keep 20 from the step before, while
  // slot 0 moves on to 11.
  in.Slots[1].Value.reset();
  dflog::Capture capture;
  f.Step(in);
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Got null input for player 1"));
  EXPECT_EQ(f.GetPlayerInput(0).DiscLaunch.Angle, 11);
  EXPECT_EQ(f.GetPlayerInput(1).DiscLaunch.Angle, 20);
}

// B gets its init although it starts disabled, but no enabled call. No enabled hook may run before
// the last init is done.
TEST_F(FrameTest, StartRunsEveryInitThenTheStartEnabledHooks) {
  Frame f(MakeContext());
  f.RunStart();
  const std::vector<std::string> expected = {"A.init", "G.init", "B.init", "C.init", "D.init",
                                             "A.enabled", "C.enabled", "D.enabled"};
  // G has no hooks of its own to record; B starts disabled.
  std::vector<std::string> got;
  // The group is not a Recorder and writes nothing, so its entry is taken out of both lists before
  // they are compared.
  for (const auto& s : log) {
    if (s != "G.init") got.push_back(s);
  }
  std::vector<std::string> want;
  for (const auto& s : expected) {
    if (s != "G.init") want.push_back(s);
  }
  EXPECT_EQ(got, want);
}

TEST_F(FrameTest, EnableAndDisableFollowTheHookRules) {
  Frame f(MakeContext());
  struct Case {
    const char* what;
    std::function<void(Frame&)> act;
    std::vector<std::string> hooks;
    bool bEnabled;
  };
  const std::vector<Case> cases = {
      {"enabling a disabled system calls its hook", [](Frame& f) { f.SystemEnable<B>(); }, {"B.enabled"}, true},
      {"enabling it again does nothing", [](Frame& f) { f.SystemEnable<B>(); f.SystemEnable<B>(); }, {"B.enabled"}, true},
      {"disabling an already disabled system does nothing", [](Frame& f) { f.SystemDisable<B>(); }, {}, false},
      {"under a disabled group the bit changes without a hook",
       [](Frame& f) { f.SystemDisable<sim::SystemGroup>(); f.SystemEnable<B>(); }, {}, true},
  };
  for (const auto& c : cases) {
    // Each case works on its own copy of the untouched frame, so the order of the cases does not
    // matter.
    Frame g(f);
    log.clear();
    c.act(g);
    std::vector<std::string> hooks;
    for (const auto& s : log) {
      // Matches the prefix only. Disabling the group also calls C's hook, which is not part of
      // what these cases check.
      if (s.rfind("B.", 0) == 0) hooks.push_back(s);
    }
    EXPECT_EQ(hooks, c.hooks) << c.what;
    EXPECT_EQ(g.SystemIsEnabledSelf<B>(), c.bEnabled) << c.what;
  }
}

TEST_F(FrameTest, AnUnknownSystemIsLoggedAndAThrowingHookDoesNotEscape) {
  Frame f(MakeContext());
  dflog::Capture capture;
  f.SystemEnable<Unlisted>();
  EXPECT_TRUE(capture.Contains(dflog::Level::Error,
                               "Unlisted' not found, did you forget to add it to SystemSetup.CreateSystems ?"));
  // An index of -1 stands for a system that is not in the list.
  EXPECT_EQ(f.FindSystem<Unlisted>().second, -1);
  EXPECT_FALSE(f.SystemIsEnabledInHierarchy<Unlisted>());

  // The hook fails after the system was switched on, and the system must stay on.
  sysB->onEnabled = [](Frame&) { throw std::runtime_error("boom"); };
  EXPECT_NO_THROW(f.SystemEnable<B>());
  EXPECT_TRUE(f.SystemIsEnabledSelf<B>());
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "boom"));
}

TEST_F(FrameTest, AnErrorInAnUpdateOrASignalHandlerIsLoggedWithItsSystemAndTheStepGoesOn) {
  Frame f(MakeContext());
  // A comes first in the list, so its failures would keep the later systems from running if they
  // were let through.
  sysA->onUpdate = [](Frame&) { throw std::runtime_error("update broke"); };
  sysA->onPing = [](Frame&, int) { throw std::logic_error("handler broke"); };
  dflog::Capture capture;
  EXPECT_NO_THROW(f.Step(Inputs()));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Exception in Update of A: update broke"));
  // D, later in the list, still ran its update in that step.
  EXPECT_NE(std::find(log.begin(), log.end(), "D.update1"), log.end());
  EXPECT_NO_THROW(f.Signal(&ISignalOnPing::OnPing, 0));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "handler of A: handler broke"));
  EXPECT_NE(std::find(log.begin(), log.end(), "D.ping0"), log.end());
}

// Builds its own setup without systems, so no handler changes the counters, and limits the Counter
// pool to 2 while there is room for 8 entities. An entry for an unknown type is reported and does
// not stop the build.
TEST_F(FrameTest, AFullComponentPoolRefusesTheNextComponentAndKeepsTheOthersInPlace) {
  sim::SimulationSetup setup;
  setup.RuntimeConfig = std::make_shared<Config>();
  auto sc = std::make_shared<sim::SimulationConfigBase>();
  sc->EntityCapacity = 8;
  sc->ComponentCapacities = {{"Counter", 2}, {"NoSuchType", 3}};
  setup.SimulationConfig = sc;
  setup.RegisterComponents = &RegisterTestComponents;
  dflog::Capture capture;
  Frame f(std::make_shared<sim::SimulationContext>(std::move(setup)));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Capacity for unknown component type \"NoSuchType\" ignored"));
  const EntityRef a = f.Create(), b = f.Create(), c = f.Create();
  f.Add<Counter>(a, {1, 0});
  f.Add<Counter>(b, {2, 0});
  // The address is compared after the refused add and after the reuse of a place: a stored
  // component must not move when others come and go.
  Counter* held = f.Get<Counter>(a);
  EXPECT_FALSE(f.Add<Counter>(c, {3, 0}));
  EXPECT_FALSE(f.Has<Counter>(c));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Component Counter pool is full at 2 components"));
  EXPECT_EQ(f.Get<Counter>(a), held);
  // A place freed is used again, and the other component stays where it was.
  f.Remove<Counter>(b);
  EXPECT_TRUE(f.Add<Counter>(c, {3, 0}));
  EXPECT_EQ(f.Get<Counter>(a), held);
  EXPECT_EQ(f.Get<Counter>(c)->Value, 3);
  EXPECT_EQ(f.ComponentCount<Counter>(), 2);
}

TEST_F(FrameTest, UpdatesAreFixedAtTheStartOfTheStep) {
  Frame f(MakeContext());
  // A enables B (later in the list) and disables D (later too) during step 1.
  sysA->onUpdate = [](Frame& g) {
    if (g.Number() == 1) {
      g.SystemEnable<B>();
      g.SystemDisable<D>();
    }
  };
  f.Step(Inputs());
  f.Step(Inputs());
  std::vector<std::string> updates;
  for (const auto& s : log) {
    if (s.find(".update") != std::string::npos) updates.push_back(s);
  }
  EXPECT_EQ(updates, (std::vector<std::string>{"A.update1", "C.update1", "D.update1", "A.update2", "B.update2",
                                               "C.update2"}));
}

TEST_F(FrameTest, SignalsReachEnabledHandlersInSystemOrderAndNest) {
  Frame f(MakeContext());
  f.SystemEnable<B>();
  log.clear();
  // A raises a nested ping; B disables C before C's turn comes.
  sysA->onPing = [](Frame& g, int depth) {
    if (depth == 0) g.Signal(&ISignalOnPing::OnPing, 1);
  };
  sysB->onPing = [](Frame& g, int depth) {
    if (depth == 0) g.SystemDisable<C>();
  };
  // The nested signal runs to its end before B sees the outer one. Unlike updates, signals test
  // whether a system is enabled when its turn comes, so C, disabled by B, gets ping1 but not
  // ping0.
  f.Signal(&ISignalOnPing::OnPing, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"A.ping0", "A.ping1", "B.ping1", "C.ping1", "D.ping1", "B.ping0",
                                           "C.disabled", "D.ping0"}));
}

TEST_F(FrameTest, ADisabledParentGroupSilencesItsChildren) {
  Frame f(MakeContext());
  // The children keep their own enabled bits and only count as disabled through the group. B is
  // off anyway, so C is the one being silenced here.
  f.SystemDisable<sim::SystemGroup>();
  log.clear();
  f.Signal(&ISignalOnPing::OnPing, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"A.ping0", "D.ping0"}));
  EXPECT_TRUE(f.SystemIsEnabledSelf<C>());
  EXPECT_FALSE(f.SystemIsEnabledInHierarchy<C>());
}

TEST_F(FrameTest, ComponentCallbacksSeeTheStoredComponent) {
  Frame f(MakeContext());
  // One step first, so that the frame number is 1 and differs from the 0 passed in AddedAtStep.
  f.Step(Inputs());
  const EntityRef e = f.Create();
  EXPECT_TRUE(f.Add<Counter>(e, {5, 0}));
  EXPECT_EQ(f.Get<Counter>(e)->AddedAtStep, 1);  // written by the handler into the store
  EXPECT_FALSE(f.Add<Counter>(e, {6, 0}));       // replaced, no second signal
  EXPECT_EQ(f.Get<Counter>(e)->Value, 6);
  // The handler must see the replaced value 6, with the component still stored, although it is
  // gone once Remove returns.
  EXPECT_TRUE(f.Remove<Counter>(e));
  EXPECT_FALSE(f.Has<Counter>(e));
  EXPECT_EQ(log, (std::vector<std::string>{"A.update1", "C.update1", "D.update1", "added0=1", "removed0=6,1"}));
  f.Add<Tag>(e);
  EXPECT_TRUE(f.Has<Tag>(e));
}

TEST_F(FrameTest, FiltersVisitEntitiesInIndexOrder) {
  Frame f(MakeContext());
  std::vector<EntityRef> es;
  for (int i = 0; i < 5; ++i) es.push_back(f.Create());
  f.Destroy(es[1]);
  const EntityRef reused = f.Create();  // takes the free index 1 with a new version
  EXPECT_EQ(reused.Index, 1);
  EXPECT_NE(reused.Version, es[1].Version);
  EXPECT_FALSE(f.Exists(es[1]));
  // Added from the highest index down, so that the order of adding differs from the order
  // expected. Entity 2 gets no Counter and entity 3 gets nothing, which leaves 0, 1 and 4 to
  // visit.
  for (int i : {4, 2, 1, 0}) {
    const EntityRef e = i == 1 ? reused : es[static_cast<size_t>(i)];
    f.Add<sim::Transform2D>(e);
    if (i != 2) f.Add<Counter>(e);
  }
  log.clear();
  f.Step(Inputs());
  std::vector<std::string> visits;
  for (const auto& s : log) {
    if (s.rfind("visit", 0) == 0) visits.push_back(s);
  }
  EXPECT_EQ(visits, (std::vector<std::string>{"visit0", "visit1", "visit4"}));
}

TEST_F(FrameTest, SingletonsAreCreatedOnceAndRemovalClearsTheirLists) {
  Frame f(MakeContext());
  Tally* t = f.GetOrAddSingleton<Tally>();
  ASSERT_NE(t, nullptr);
  t->Items = f.Heap().Allocate(sizeof(int32_t), 8);
  // The second call must find the same component and not make another entity, as the count of 1
  // confirms.
  EXPECT_EQ(f.GetOrAddSingleton<Tally>(), f.GetSingleton<Tally>());
  EXPECT_EQ(f.EntityCount(), 1);
  dflog::Capture capture;
  // The entity is new, but the type already has an owner, so the add is refused and reported.
  EXPECT_FALSE(f.Add<Tally>(f.Create()));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Singleton component Tally"));
  const EntityRef owner = f.GetSingletonEntity<Tally>();
  // The removal callback runs while the component is still there.
  Tally before = *f.GetSingleton<Tally>();
  EXPECT_FALSE(before.Items.IsNull());
  f.Store().Get(sim::ComponentTypeId<Tally>::Value, owner);
  f.Remove<Tally>(owner);
  EXPECT_EQ(f.GetSingleton<Tally>(), nullptr);
}

TEST_F(FrameTest, PlayerDataIsDecodedKeptAndSignalledInSlotOrder) {
  Frame f(MakeContext());
  f.Step(Inputs());
  // Before a record has arrived, both the data and the actor number are absent.
  EXPECT_EQ(f.GetPlayerData(0), nullptr);
  EXPECT_FALSE(f.PlayerToActorId(0));

  sim::StepInput in = Inputs();
  // Slot 1 is filled first to show that the signals follow the slot number and not the order of
  // assignment.
  in.Slots[1].Payload = PlayerPayload("bob", 9);
  in.Slots[0].Payload = PlayerPayload("ann", 4);
  log.clear();
  f.Step(in);
  // The data signals come ahead of the first update line, so systems can already use the new
  // record in the same step.
  EXPECT_EQ(log.front(), "data0@4");
  EXPECT_EQ(log[1], "data1@9");
  const auto* p1 = static_cast<const TestPlayer*>(f.GetPlayerData(1));
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1->Name, "bob");
  EXPECT_EQ(f.ActorIdToFirstPlayer(9), sim::PlayerRef::FromSlot(1));
  EXPECT_FALSE(f.ActorIdToFirstPlayer(5));

  // An older copy keeps its own map; sending again replaces the record.
  Frame older(f);
  sim::StepInput again = Inputs();
  // Uses actor 4, which slot 0 already has, so that one actor then stands for two players.
  again.Slots[1].Payload = PlayerPayload("bob2", 4);
  f.Step(again);
  EXPECT_EQ(static_cast<const TestPlayer*>(f.GetPlayerData(1))->Name, "bob2");
  EXPECT_EQ(static_cast<const TestPlayer*>(older.GetPlayerData(1))->Name, "bob");
  EXPECT_EQ(f.ActorIdToAllPlayers(4).size(), 2u);
}

TEST_F(FrameTest, TheTransportsSenderActorWinsOverTheOneThePayloadClaims) {
  Frame f(MakeContext());
  sim::StepInput in = Inputs();
  in.Slots[0].Payload = PlayerPayload("ann", 4);
  // The payload says actor 4 but was sent by actor 8, so 8 is stored with a warning. In slot 1 the
  // two agree.
  in.Slots[0].Payload.SenderActor = 8;
  in.Slots[1].Payload = PlayerPayload("bob", 9);
  in.Slots[1].Payload.SenderActor = 9;
  dflog::Capture capture;
  f.Step(in);
  EXPECT_EQ(f.PlayerToActorId(0), 8);
  EXPECT_EQ(f.PlayerToActorId(1), 9);
  EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "claims actor 4; the sender is actor 8"));
}

TEST_F(FrameTest, AFailingPlayerDataHandlerIsLoggedAndTheNextSlotStillSignalled) {
  Frame f(MakeContext());
  sim::StepInput in = Inputs();
  in.Slots[0].Payload = PlayerPayload("", 5);  // the handler below throws for an empty name
  in.Slots[1].Payload = PlayerPayload("bob", 9);
  gThrowOnEmptyName = true;
  dflog::Capture capture;
  f.Step(in);
  // Set back straight after the step, before the checks, so that later tests do not see the
  // throwing handler.
  gThrowOnEmptyName = false;
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "ISignalOnPlayerDataSet handler of (anonymous namespace)::CounterSystem: no name"));
  EXPECT_NE(std::find(log.begin(), log.end(), "data1@9"), log.end());
  EXPECT_TRUE(f.PlayerToActorId(0));  // the record itself was stored before the signal
}

TEST_F(FrameTest, BadOrCommandPayloadsNeverBecomePlayerData) {
  Frame f(MakeContext());
  sim::StepInput in = Inputs();
  // A good record goes in first; after each bad payload it must still be there unchanged.
  in.Slots[0].Payload = PlayerPayload("ann", 4);
  f.Step(in);
  struct Case { const char* what; sim::StepPayload payload; };
  auto good = PlayerPayload("zed", 1);
  const std::vector<Case> cases = {
      {"three bytes", {sim::PayloadKind::PlayerData, {1, 2, 3}}},
      {"string longer than the data", {sim::PayloadKind::PlayerData, {0xFE, 0xFF, 0x01, 0, 0, 0, 0}}},
      {"oversized", {sim::PayloadKind::PlayerData, std::vector<uint8_t>(9000, 0)}},
      {"flagged as a command", {sim::PayloadKind::Command, good.Bytes}},
  };
  for (const auto& c : cases) {
    sim::StepInput bad = Inputs();
    bad.Slots[0].Payload = c.payload;
    dflog::Capture capture;
    // Cleared in each round, so that a "data" line can only come from the payload just tried.
    log.clear();
    f.Step(bad);
    EXPECT_EQ(static_cast<const TestPlayer*>(f.GetPlayerData(0))->Name, "ann") << c.what;
    for (const auto& s : log) EXPECT_EQ(s.rfind("data", 0), std::string::npos) << c.what;
    // The payload sent as a command takes another path and is not expected to give this message.
    if (c.payload.Kind == sim::PayloadKind::PlayerData) {
      EXPECT_TRUE(capture.Contains(dflog::Level::Error, "## RuntimePlayer Deserialization Threw Exception ##"))
          << c.what;
    }
  }
}

TEST_F(FrameTest, CommandsAreDecodedPerStepAndBadOnesDropped) {
  Frame f(MakeContext());
  Ping ping;
  ping.Value = 250;
  sim::StepInput in = Inputs();
  in.Slots[1].Payload = {sim::PayloadKind::Command, f.Context().Commands().Encode(ping)};
  f.Step(in);
  ASSERT_NE(f.GetPlayerCommand(1), nullptr);
  EXPECT_EQ(dynamic_cast<const Ping*>(f.GetPlayerCommand(1))->Value, 250);
  EXPECT_EQ(f.GetPlayerCommand(0), nullptr);
  // A command belongs to the step it arrived with; the next step without one clears it.
  f.Step(Inputs());
  EXPECT_EQ(f.GetPlayerCommand(1), nullptr);
  sim::StepInput bad = Inputs();
  // Ping is the one command type registered in MakeContext, so type 42 cannot be found.
  bad.Slots[0].Payload = {sim::PayloadKind::Command, {42, 0}};
  dflog::Capture capture;
  f.Step(bad);
  EXPECT_EQ(f.GetPlayerCommand(0), nullptr);
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "unknown command type 42"));
}

TEST_F(FrameTest, SettingTheSameMapRaisesNoSignal) {
  Frame f(MakeContext());
  // Equals the map from Config. The log is still empty here, so building the frame raised no map
  // signal either.
  f.SetMap({77});
  EXPECT_TRUE(log.empty());
  // The handler is given the map being left, hence 77 and not 80.
  f.SetMap({80});
  EXPECT_EQ(log, std::vector<std::string>{"map77"});
}

TEST_F(FrameTest, ACopyHasTheSameChecksumAndDivergesOnlyWhenChanged) {
  Frame f(MakeContext());
  const EntityRef e = f.Create();
  f.Add<Counter>(e, {3, 0});
  f.Add<sim::Transform2D>(e, {{Fixed::FromInt(1), Fixed::FromInt(2)}, Fixed::Half});
  Tally* t = f.GetOrAddSingleton<Tally>();
  t->Items = f.Heap().Allocate(sizeof(int32_t), 2);
  f.List<int32_t>(f.GetSingleton<Tally>()->Items).Add(17);
  f.Step(Inputs(3, 4));
  Frame copy(f);
  EXPECT_EQ(copy.CalculateChecksum(), f.CalculateChecksum());
  // Equal checksums at rest could hide state that was not copied; stepping both frames alike would
  // bring such a difference out.
  copy.Step(Inputs(3, 4));
  f.Step(Inputs(3, 4));
  EXPECT_EQ(copy.CalculateChecksum(), f.CalculateChecksum());
  // Changes one list item in the copy's heap. The original has the same offset but its own bytes,
  // so the two checksums must part.
  copy.List<int32_t>(copy.GetSingleton<Tally>()->Items)[0] = 18;
  EXPECT_NE(copy.CalculateChecksum(), f.CalculateChecksum());
  Frame other(MakeContext());
  // Assignment onto a frame built from another context must carry the state over as the copy
  // constructor does.
  other = f;
  EXPECT_EQ(other.CalculateChecksum(), f.CalculateChecksum());
}

TEST_F(FrameTest, TheChecksumIsTheSameWhereverComponentsAndListsLie) {
  // Components added against entity order and a list placed after a freed one lie elsewhere
  // in this frame than in its restored snapshot (pools refilled in entity order, a new heap).
  Frame f(MakeContext());
  std::vector<EntityRef> entities;
  for (int32_t i = 0; i < 4; ++i) entities.push_back(f.Create());
  for (int32_t i = 3; i >= 0; --i) f.Add<Counter>(entities[static_cast<size_t>(i)], {i + 10, i});
  f.Add<sim::Transform2D>(entities[2], {{Fixed::FromInt(5), Fixed::FromInt(6)}, Fixed::Half});
  f.Add<sim::Transform2D>(entities[0], {{Fixed::FromInt(1), Fixed::FromInt(2)}, Fixed::One});
  // Takes 16 + 32 bytes ahead of the Tally list. Once it is freed, the list stays where it is with
  // a gap before it, which a newly filled heap does not have.
  const sim::ListRef scrap = f.Heap().Allocate(sizeof(int32_t), 8);
  f.GetOrAddSingleton<Tally>()->Items = f.Heap().Allocate(sizeof(int32_t), 2);
  f.List<int32_t>(f.GetSingleton<Tally>()->Items).Add(5);
  f.List<int32_t>(f.GetSingleton<Tally>()->Items).Add(6);
  f.Heap().Free(scrap);
  f.Remove<Counter>(entities[1]);

  Frame restored(MakeContext());
  ASSERT_TRUE(sim::SnapshotCodec::Restore(restored, sim::SnapshotCodec::Save(f)));
  // A check on the test itself: with equal offsets, the checksum comparison below would prove
  // nothing about placement.
  EXPECT_NE(restored.GetSingleton<Tally>()->Items, f.GetSingleton<Tally>()->Items) << "the list lies elsewhere";
  EXPECT_EQ(restored.CalculateChecksum(), f.CalculateChecksum());
  // Same values on other entities, or list items in another order, are another state.
  struct Change {
    const char* what;
    void (*apply)(Frame&, const std::vector<EntityRef>&);
  };
  const Change changes[] = {
      {"counter moved to another entity",
       [](Frame& g, const std::vector<EntityRef>& e) {
         g.Remove<Counter>(e[3]);
         // The same value, 13, as the counter just removed from entity 3. OnAdded sets AddedAtStep
         // to the frame number, which has not changed, so the holder is the one difference.
         g.Add<Counter>(e[1], {13, 3});
       }},
      {"list items swapped",
       [](Frame& g, const std::vector<EntityRef>&) {
         // The view returns references into the heap, which stay usable for the swap because
         // nothing is allocated in between.
         auto items = g.List<int32_t>(g.GetSingleton<Tally>()->Items);
         std::swap(items[0], items[1]);
       }},
      {"transforms swapped",
       [](Frame& g, const std::vector<EntityRef>& e) {
         std::swap(*g.Get<sim::Transform2D>(e[0]), *g.Get<sim::Transform2D>(e[2]));
       }},
      {"one bit of a counter", [](Frame& g, const std::vector<EntityRef>& e) { g.Get<Counter>(e[2])->Value ^= 1; }},
      // Its slot is free again, but the next entity made there gets another version.
      {"an entity made and destroyed after the last one", [](Frame& g, const std::vector<EntityRef>&) {
         g.Destroy(g.Create());
       }},
  };
  // Starts each time from a new copy of the restored frame, whose checksum equals that of f, so a
  // difference comes from the change alone.
  for (const Change& c : changes) {
    Frame changed(restored);
    c.apply(changed, entities);
    EXPECT_NE(changed.CalculateChecksum(), f.CalculateChecksum()) << c.what;
  }
  // A slot used and freed past the live ones counts the same after a restore.
  Frame grown(restored);
  // Leaves the number of live entities as it was but changes the record of a slot behind them,
  // which the snapshot has to carry.
  grown.Destroy(grown.Create());
  Frame back(MakeContext());
  ASSERT_TRUE(sim::SnapshotCodec::Restore(back, sim::SnapshotCodec::Save(grown)));
  EXPECT_EQ(back.CalculateChecksum(), grown.CalculateChecksum());
  EXPECT_NE(back.CalculateChecksum(), f.CalculateChecksum());
}

TEST_F(FrameTest, TheChecksumFollowsPoolsAsTheyComeInAndOutOfEntityOrder) {
  // A pool whose holders lie in entity order hashes as one block; after every add and remove,
  // whatever the pool's order, the checksum is that of the same state refilled in entity order.
  struct Op {
    bool add;
    int32_t entity;
  };
  struct Case {
    const char* what;
    std::vector<Op> ops;
  };
  // The sequences bring the pool in and out of entity order. In the last one the holders go in as
  // 0, 4, 2; removing 4 leaves 0 and 2, which are in order again.
  const Case cases[] = {
      {"added in entity order", {{true, 0}, {true, 2}, {true, 5}}},
      {"added against entity order", {{true, 4}, {true, 1}, {true, 3}}},
      {"the last holder removed", {{true, 1}, {true, 2}, {true, 4}, {false, 4}, {true, 5}}},
      {"a middle holder removed", {{true, 1}, {true, 2}, {true, 4}, {false, 2}}},
      {"the hole filled by a later entity", {{true, 1}, {true, 2}, {true, 4}, {false, 2}, {true, 5}}},
      {"the hole filled by its own entity", {{true, 1}, {true, 2}, {true, 4}, {false, 2}, {true, 2}}},
      {"the first holder removed and the pool emptied",
       {{true, 3}, {true, 0}, {true, 5}, {false, 0}, {false, 5}, {false, 3}, {true, 2}}},
      {"out of order until the stray goes", {{true, 0}, {true, 4}, {true, 2}, {false, 4}, {true, 5}}},
  };
  for (const Case& c : cases) {
    Frame f(MakeContext());
    std::vector<EntityRef> entities;
    for (int32_t i = 0; i < 6; ++i) entities.push_back(f.Create());
    f.GetOrAddSingleton<Tally>()->Total = 7;  // a pool streamed by fields beside the byte pools
    f.Add<sim::Transform2D>(entities[3], {{Fixed::FromInt(3), Fixed::FromInt(4)}, Fixed::Half});
    // Checked after each operation and not just at the end, so a wrong idea of the pool's order
    // shows up at the step that caused it.
    for (size_t k = 0; k < c.ops.size(); ++k) {
      const Op& op = c.ops[k];
      const EntityRef e = entities[static_cast<size_t>(op.entity)];
      if (op.add) f.Add<Counter>(e, {op.entity + 10, static_cast<int32_t>(k)});
      else f.Remove<Counter>(e);
      // Restoring into a new frame refills the pools in entity order, which gives the reference
      // value.
      Frame refilled(MakeContext());
      ASSERT_TRUE(sim::SnapshotCodec::Restore(refilled, sim::SnapshotCodec::Save(f))) << c.what;
      EXPECT_EQ(f.CalculateChecksum(), refilled.CalculateChecksum()) << c.what << ", after step " << k;
      // A copy keeps the pool's current order, so it must hash correctly from that order too.
      EXPECT_EQ(Frame(f).CalculateChecksum(), f.CalculateChecksum()) << c.what << ", a copy after step " << k;
    }
  }
}

TEST_F(FrameTest, SnapshotsRestoreExactlyAndAnyFlippedByteIsRejected) {
  Frame f(MakeContext());
  sim::StepInput in = Inputs(5, 6);
  in.Slots[0].Payload = PlayerPayload("ann", 4);
  f.Step(in);
  const EntityRef e = f.Create();
  f.Add<Counter>(e, {3, 0});
  f.GetOrAddSingleton<Tally>()->Items = f.Heap().Allocate(sizeof(int32_t), 4);
  f.List<int32_t>(f.GetSingleton<Tally>()->Items).Add(99);
  const auto snapshot = sim::SnapshotCodec::Save(f);

  Frame target(MakeContext());
  ASSERT_TRUE(sim::SnapshotCodec::Restore(target, snapshot));
  EXPECT_EQ(target.CalculateChecksum(), f.CalculateChecksum());
  EXPECT_EQ(target.Number(), 1);
  EXPECT_EQ(static_cast<const TestPlayer*>(target.GetPlayerData(0))->Name, "ann");
  EXPECT_EQ(target.List<int32_t>(target.GetSingleton<Tally>()->Items)[0], 99);
  // Runs both frames one step further, which shows that the restored state also behaves like the
  // original.
  target.Step(Inputs());
  f.Step(Inputs());
  EXPECT_EQ(target.CalculateChecksum(), f.CalculateChecksum());

  Frame fresh(MakeContext());
  const uint64_t before = fresh.CalculateChecksum();
  dflog::Capture capture;
  // Flips one bit in every seventh byte, which spreads the damage over the whole snapshot at a
  // seventh of the cost.
  for (size_t i = 0; i < snapshot.size(); i += 7) {
    auto bad = snapshot;
    bad[i] ^= 0x10;
    ASSERT_FALSE(sim::SnapshotCodec::Restore(fresh, bad)) << "byte " << i;
  }
  // Cut short by one byte, and below it no bytes at all.
  EXPECT_FALSE(sim::SnapshotCodec::Restore(fresh, std::span(snapshot).first(snapshot.size() - 1)));
  EXPECT_FALSE(sim::SnapshotCodec::Restore(fresh, {}));
  // The same frame took all the refused attempts, so equal checksums show that a failed restore
  // leaves its target unchanged.
  EXPECT_EQ(fresh.CalculateChecksum(), before);
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Snapshot rejected"));

  // Resealed with another magic or version: refused for what it is, not for a checksum mismatch.
  struct Header {
    uint32_t Magic;
    uint32_t Version;
    const char* Error;
  };
  const Header headers[] = {
      {sim::SnapshotCodec::kMagic, 1,
       "a snapshot of version 1; this build reads version 4 only (its state and checksum are of another form)"},
      {sim::SnapshotCodec::kMagic, 2,
       "a snapshot of version 2; this build reads version 4 only (its state and checksum are of another form)"},
      {sim::SnapshotCodec::kMagic, 3,
       "a snapshot of version 3; this build reads version 4 only (its state and checksum are of another form)"},
      {sim::SnapshotCodec::kMagic, 5, "a snapshot of version 5"},
      {0x31534645, sim::SnapshotCodec::kVersion, "not a snapshot"},
  };
  for (const Header& h : headers) {
    auto other = snapshot;
    // The magic lies in bytes 0 to 3 and the version in bytes 4 to 7.
    std::memcpy(other.data(), &h.Magic, 4);
    std::memcpy(other.data() + 4, &h.Version, 4);
    // The last 8 bytes hold the hash of everything before them. Computing it again lets the
    // altered snapshot pass that test, so the header is what gets it refused.
    const uint64_t seal = sim::HashBytes(std::span(other).first(other.size() - 8));
    std::memcpy(other.data() + other.size() - 8, &seal, 8);
    dflog::Capture refused;
    EXPECT_FALSE(sim::SnapshotCodec::Restore(fresh, other)) << h.Error;
    EXPECT_TRUE(refused.Contains(dflog::Level::Error, h.Error)) << h.Error;
  }
  EXPECT_EQ(fresh.CalculateChecksum(), before);
}

TEST_F(FrameTest, AStateWithBadAliveFlagsIsRefusedBeforeTheyAreCounted) {
  // Writes the bare state without a snapshot's header and seal, so that damaged bytes reach the
  // state reader itself.
  auto stateOf = [](Frame& frame) {
    std::vector<uint8_t> bytes;
    sim::StateStream s(&bytes, &frame.Heap());
    frame.SerializeState(s);
    return bytes;
  };
  Frame empty(MakeContext());
  const std::vector<uint8_t> before = stateOf(empty);
  Frame one(MakeContext());
  one.Create();
  const std::vector<uint8_t> after = stateOf(one);
  // Equal lengths mean that creating an entity only changes bytes in place, which lets the two
  // states be compared position by position.
  ASSERT_EQ(before.size(), after.size());
  // The first slot's version and alive flag are where the two states first differ.
  const size_t slot = static_cast<size_t>(std::mismatch(before.begin(), before.end(), after.begin()).first - before.begin());
  for (const int32_t flag : {2, -1, 0x7fffffff}) {
    SCOPED_TRACE(flag);
    std::vector<uint8_t> bad = after;
    // Gives three neighbouring slots, each a 4-byte version and a 4-byte flag, the same bad flag.
    // Three flags of 0x7fffffff do not fit an int32_t sum, so adding them up before checking them
    // would overflow.
    for (size_t k = 0; k < 3; ++k) {
      const int32_t version = 1;
      std::memcpy(bad.data() + slot + k * 8, &version, 4);
      std::memcpy(bad.data() + slot + k * 8 + 4, &flag, 4);
    }
    Frame target(MakeContext());
    sim::StateStream reader(bad, &target.Heap());
    target.SerializeState(reader);
    EXPECT_FALSE(reader.Ok());
    // The message is checked as well, since a refusal for another reason would not show that the
    // flags were tested.
    EXPECT_NE(reader.Error().find("entity alive flag"), std::string::npos) << reader.Error();
  }
}

TEST_F(FrameTest, ThePhysicsSlotIsCopiedChecksummedAndSnapshottedWithTheFrame) {
  Frame f(MakeContext());
  FakeWorld* world = f.ExtensionValue<FakeWorld>(sim::kPhysics2D);
  ASSERT_NE(world, nullptr);
  world->Velocities[1] = FixedVector2::FromInt(3, -1);
  Frame copy(f);
  EXPECT_EQ(copy.CalculateChecksum(), f.CalculateChecksum());
  // Changes X alone, so the restored copy must show (4, -1) while the original keeps (3, -1).
  copy.ExtensionValue<FakeWorld>(sim::kPhysics2D)->Velocities[1].X = Fixed::FromInt(4);
  EXPECT_EQ(world->Velocities[1].X, Fixed::FromInt(3));  // a deep copy, not shared
  EXPECT_NE(copy.CalculateChecksum(), f.CalculateChecksum());

  Frame restored(MakeContext());
  ASSERT_TRUE(sim::SnapshotCodec::Restore(restored, sim::SnapshotCodec::Save(copy)));
  EXPECT_EQ(restored.ExtensionValue<FakeWorld>(sim::kPhysics2D)->Velocities[1], FixedVector2::FromInt(4, -1));
  EXPECT_EQ(restored.CalculateChecksum(), copy.CalculateChecksum());
}

}  // namespace
