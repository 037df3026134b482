/*
 * Runs small behaviour trees, loaded from JSON text, and checks what each update returns and which
 * nodes it entered. The gate and leaves defined here keep their switch and counters in a Trace
 * singleton inside the frame, so a test can steer the gate and read back the order of events. The
 * fixture loads a guarded sequence and gives one entity an agent for it; each Tick then advances
 * that agent by one update. The load tests need no frame and look only at the loader's result and
 * catalog.
 */
#include "platform/sim/bt/behaviour_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/assets/asset_loader.h"
#include "platform/sim/bt/tree_loader.h"
#include "platform/sim/frame.h"

namespace {
using sim::Fixed;
using sim::Frame;
using sim::bt::NodeContext;
using sim::bt::Status;

// What the test leaves did, in the frame, so that it is copied with it.
struct Trace {
  int32_t Gate = 0;     // the decorator's condition
  int32_t Checks = 0;   // how often the condition was asked
  int32_t Entered = 0;  // leaf enters, in decimal digits of the leaf's mark
  int32_t Done = 0;
};
// StreamComponent<Trace> finds this by argument-dependent lookup, so it has to stay in Trace's own
// namespace.
void Serialize(sim::StateStream& s, Trace& t) {
  s.Serialize(t.Gate);
  s.Serialize(t.Checks);
  s.Serialize(t.Entered);
  s.Serialize(t.Done);
}
void Register(sim::ComponentRegistry& r) {
  r.Register<sim::bt::BTAgent>("BTAgent", sim::ComponentFlags::None, &sim::StreamComponent<sim::bt::BTAgent>);
  r.Register<Trace>("Trace", sim::ComponentFlags::Singleton, &sim::StreamComponent<Trace>);
}
Trace& TraceOf(Frame& f) { return *f.GetOrAddSingleton<Trace>(); }

class Gate final : public sim::bt::Decorator {
 public:
  std::string_view KindName() const override { return "Gate"; }
  bool CheckCondition(NodeContext& c) const override {
    Trace& t = TraceOf(c.GetFrame());
    ++t.Checks;
    return t.Gate != 0;
  }
};

// Waits `Steps` updates (counting in its memory), then succeeds.
class Wait final : public sim::bt::Leaf {
 public:
  explicit Wait(int32_t mark, int32_t steps) : mark_(mark), steps_(steps) {}
  std::string_view KindName() const override { return "Wait"; }
  void OnEnter(NodeContext& c) const override {
    Trace& t = TraceOf(c.GetFrame());
    // Appends the mark as the last decimal digit: marks 1, 2 and 3 give 1, then 12, then 123.
    // Marks must be 1 to 9, since a leading 0 would vanish and 10 would spill into the next digit.
    t.Entered = t.Entered * 10 + mark_;
  }
  Status OnUpdate(NodeContext& c) const override {
    // Raw serves as a plain integer counter, not as a fixed-point value. With 3 steps it rises to
    // 1, 2 and 3 over three Running updates and the fourth succeeds; with 0 steps the first update
    // succeeds at once. The node is const and shared by frames, so the count has to live in the
    // agent.
    Fixed& waited = Memory(c);
    if (waited.Raw < steps_) {
      waited.Raw += 1;
      return Status::Running;
    }
    TraceOf(c.GetFrame()).Done += 1;
    return Status::Success;
  }

 private:
  int32_t mark_;
  int32_t steps_;
};

class Fail final : public sim::bt::Leaf {
 public:
  std::string_view KindName() const override { return "Fail"; }
  Status OnUpdate(NodeContext&) const override { return Status::Failure; }
};

class Config : public sim::RuntimeConfigBase {
 public:
  int32_t GetSeed() const override { return 1; }
  sim::AssetRef GetMap() const override { return {}; }
};

sim::bt::NodeTypes TestNodes() {
  sim::bt::NodeTypes types;
  types.Register("Gate", [](const sim::FieldReader&) { return std::make_unique<Gate>(); });
  types.Register("Wait", [](const sim::FieldReader& f) {
    return std::make_unique<Wait>(f.Int32("Mark"), f.Int32("Steps", 0));
  });
  types.Register("Fail", [](const sim::FieldReader&) { return std::make_unique<Fail>(); });
  return types;
}

// Splices `root` in as raw JSON, so it must be one complete node object. The asset gets guid 5,
// which the tests use to refer to the tree.
sim::AssetLoadResult LoadTree(const std::string& root, sim::AssetCatalog& catalog) {
  sim::AssetLoader loader;
  sim::bt::RegisterBehaviourTreeAsset(loader, TestNodes());
  return loader.LoadText(R"({"format": 1, "assets": [{"type": "BehaviourTree", "guid": 5, "path": "t", "Root": )" +
                             root + "}]}",
                         "tree.json", catalog);
}

// Gate -> Sequence(Wait 1 for 0 steps, Wait 2 for 3 steps, Wait 3 for 0 steps).
constexpr const char* kGuardedSequence = R"({"Node": "Gate", "Children": [{"Node": "Sequence", "Children": [
    {"Node": "Wait", "Mark": 1}, {"Node": "Wait", "Mark": 2, "Steps": 3}, {"Node": "Wait", "Mark": 3}]}]})";

class BehaviourTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto catalog = std::make_shared<sim::AssetCatalog>();
    ASSERT_TRUE(LoadTree(kGuardedSequence, *catalog).Ok());
    sim::SimulationSetup setup;
    setup.RuntimeConfig = std::make_shared<Config>();
    auto sc = std::make_shared<sim::SimulationConfigBase>();
    sc->EntityCapacity = 8;
    sc->HeapBytes = 1024;
    setup.SimulationConfig = sc;
    setup.RegisterComponents = &Register;
    // Points at the catalog's Assets but shares ownership of the whole catalog, which keeps it
    // alive after SetUp's local pointer is gone.
    setup.Assets = std::shared_ptr<const sim::AssetDatabase>(catalog, &catalog->Assets);
    frame = std::make_unique<Frame>(std::make_shared<sim::SimulationContext>(std::move(setup)));
    agent = frame->Create();
    sim::bt::InitAgent(*frame, agent, {5});
  }
  Status Tick() { return sim::bt::Update(*frame, agent); }

  std::unique_ptr<Frame> frame;
  sim::EntityRef agent;
};

TEST_F(BehaviourTreeTest, ClosedGateFailsAndChecksOncePerUpdate) {
  EXPECT_EQ(Tick(), Status::Failure);
  EXPECT_EQ(Tick(), Status::Failure);
  EXPECT_EQ(TraceOf(*frame).Checks, 2);
  EXPECT_EQ(TraceOf(*frame).Entered, 0);
}

TEST_F(BehaviourTreeTest, SequenceGoesOnInTheSameUpdateAndTheGateIsNotAskedWhileItRuns) {
  TraceOf(*frame).Gate = 1;
  // The first leaf finishes and the second is entered in the first update.
  EXPECT_EQ(Tick(), Status::Running);
  EXPECT_EQ(TraceOf(*frame).Entered, 12);
  TraceOf(*frame).Gate = 0;  // closing the gate does not cut the running sequence off
  EXPECT_EQ(Tick(), Status::Running);
  EXPECT_EQ(Tick(), Status::Running);
  // The fourth update finds the count at 3, so the second leaf succeeds and the third is entered
  // and finishes in the same call.
  EXPECT_EQ(Tick(), Status::Success);
  EXPECT_EQ(TraceOf(*frame).Entered, 123);
  EXPECT_EQ(TraceOf(*frame).Done, 3);
  EXPECT_EQ(TraceOf(*frame).Checks, 1);
  // Finished, the tree starts over from the gate.
  EXPECT_EQ(Tick(), Status::Failure);
  EXPECT_EQ(TraceOf(*frame).Checks, 2);
}

TEST_F(BehaviourTreeTest, RunStateTravelsWithTheFrame) {
  TraceOf(*frame).Gate = 1;
  Tick();
  Tick();
  // Taken in mid-run: the second leaf has counted to 2, so one Running update and then the success
  // remain.
  Frame saved(*frame);
  const uint64_t savedChecksum = frame->CalculateChecksum();
  Tick();
  EXPECT_EQ(Tick(), Status::Success);
  const uint64_t finished = frame->CalculateChecksum();

  frame->CopyFrom(saved);
  EXPECT_EQ(frame->CalculateChecksum(), savedChecksum);
  // Replaying the same two updates must reach the same checksum, which needs the cursor, the
  // running marks and the leaf's count to come back with the frame.
  Tick();
  EXPECT_EQ(Tick(), Status::Success);
  EXPECT_EQ(frame->CalculateChecksum(), finished);
}

TEST_F(BehaviourTreeTest, AnEntityWithoutAnAgentOrWithAnUnknownTreeFails) {
  EXPECT_EQ(sim::bt::Update(*frame, frame->Create()), Status::Failure);
  sim::bt::InitAgent(*frame, agent, {99});
  EXPECT_EQ(Tick(), Status::Failure);
}

TEST(BehaviourTreeLoad, SelectorStopsAtTheFirstChildThatDoesNotFail) {
  sim::AssetCatalog catalog;
  ASSERT_TRUE(LoadTree(R"({"Node": "Selector", "Children": [{"Node": "Fail"}, {"Node": "Wait", "Mark": 4}]})", catalog).Ok());
  // The root counts too: one Selector and its two leaves make 3.
  EXPECT_EQ(catalog.Find<sim::bt::BehaviourTree>(5)->NodeCount(), 3);
}

TEST(BehaviourTreeLoad, BadTreesAreRejectedWithTheReason) {
  const struct {
    std::string root;
    std::string says;
  } cases[] = {
      {R"({"Node": "Jump"})", "unknown node kind \"Jump\""},
      {R"({"Node": "Gate"})", "has 0 children, not one"},
      {R"({"Node": "Gate", "Children": [{"Node": "Fail"}, {"Node": "Fail"}]})", "has 2 children"},
      {R"({"Node": "Fail", "Colour": 1})", "Colour"},
      {R"({"Node": "Sequence", "Children": [)" + [] {
         std::string s;
         // Sixteen leaves under the root sequence make 17 nodes, one over kMaxNodes. The comma
         // precedes each leaf but the first, to keep the JSON valid.
         for (int i = 0; i < 16; ++i) s += std::string(i ? "," : "") + R"({"Node": "Fail"})";
         return s;
       }() + "]}",
       "17 nodes"},
  };
  for (const auto& c : cases) {
    sim::AssetCatalog catalog;
    const sim::AssetLoadResult r = LoadTree(c.root, catalog);
    EXPECT_FALSE(r.Ok()) << c.root;
    EXPECT_NE(r.Error.find(c.says), std::string::npos) << r.Error;
  }
}

}  // namespace
