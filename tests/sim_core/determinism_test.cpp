// A whole session driven by an input log: the same log gives the same checksum
// at every step, and a run restored from a snapshot goes on exactly as the
// uninterrupted one.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sim/engine_components.h"
#include "platform/sim/session.h"
#include "simulation/messages/commands.h"
#include "simulation/messages/events.h"
#include "simulation/messages/signals.h"
#include "simulation/state/runtime_player.h"

namespace {

// A toy rule set that touches every kind of state: input, RNG, entities,
// singletons, heap lists, commands through signals, and events.
class ToyRules : public sim::SystemMainThread, public ISignalOnCommandSelectDisc, public sim::ISignalOnPlayerDataSet {
 public:
  void OnInit(Frame& f) override {
    Match* m = Match::GetInstance(f);
    AIBlackboardComponent board;
    board.Entries = f.Heap().Allocate(sizeof(uint64_t), 2);
    f.Add<AIBlackboardComponent>(f.Create(), board);
    m->TurnData.StartingPlayer = f.RNG().Next(0, 2);
  }
  void Update(Frame& f) override {
    Match* m = Match::GetInstance(f);
    const Input& in = f.GetPlayerInput(f.Number() % 2);
    m->TurnData.TimerTicks += in.DiscLaunch.Power;
    if (f.Number() % 7 == 0) {
      const EntityRef e = f.Create();
      f.Add<sim::Transform2D>(e, {FixedVector2(Fixed::FromInt(f.RNG().Next(-9, 9)), Fixed::FromRaw(in.DiscLaunch.Angle)),
                                  Fixed::Zero});
      Match::GetInstance(f)->GameplayRecords.Add({Gameplay::GoalToWin, f.Number(), 0, 0});
      f.Filter<AIBlackboardComponent>().ForEach([&](EntityRef, AIBlackboardComponent* b) {
        f.List<uint64_t>(b->Entries).Add(static_cast<uint64_t>(f.Number()));
      });
    }
    f.Filter<sim::Transform2D>().ForEach([&](EntityRef, sim::Transform2D* t) { t->Rotation += Fixed::Half; });
    Events(f).MatchPhaseUpdate(*m);
  }
  void OnCommandSelectDisc(Frame& f, int32_t player, int32_t disc) override {
    Match::GetInstance(f)->Players[static_cast<size_t>(player)].Score += disc;
  }
  void OnPlayerDataSet(Frame& f, PlayerRef p) override {
    Match::GetInstance(f)->Players[static_cast<size_t>(p.Slot())].HasPlayerData = true;
  }
};

std::unique_ptr<sim::Session> MakeSession(int32_t seed) {
  sim::SimulationSetup setup;
  auto config = std::make_shared<RuntimeConfig>();
  config->Seed = seed;
  setup.RuntimeConfig = config;
  setup.Systems.push_back(std::make_unique<CommandSystem>());
  setup.Systems.push_back(std::make_unique<ToyRules>());
  setup.RegisterComponents = &RegisterGameComponents;
  setup.NewRuntimePlayer = [] { return std::make_shared<RuntimePlayer>(); };
  setup.Commands = CommandSetup::CreateCommands();
  auto session = std::make_unique<sim::Session>(std::move(setup), EVENT_TYPE_COUNT, &EventParentOf);
  session->Start();
  return session;
}

// Feeds step n of a fixed input log.
void Feed(sim::Session& s, int n) {
  s.SetInput(0, Input{{static_cast<uint16_t>(n * 13 % 360), static_cast<uint16_t>(n % 30)}});
  s.SetInput(1, Input{{static_cast<uint16_t>(n * 7 % 360), 3}}, n % 11 == 0 ? sim::kInputPlayerNotPresent : 0);
  if (n == 2) {
    RuntimePlayer p;
    p.Nickname = "ann";
    s.SetPlayerData(0, p, 1001);
  }
  if (n % 5 == 0) {
    CommandSelectDisc select;
    select.DiscSelection = n % 5;
    s.SendCommand(n % 2, select);
  }
}

std::vector<uint64_t> Steps(sim::Session& s, int from, int to) {
  std::vector<uint64_t> sums;
  for (int n = from; n < to; ++n) {
    Feed(s, n);
    s.Step();
    sums.push_back(s.Checksum());
  }
  return sums;
}

TEST(SessionDeterminism, TheSameInputLogGivesTheSameChecksumAtEveryStep) {
  auto a = MakeSession(42);
  auto b = MakeSession(42);
  EXPECT_EQ(Steps(*a, 0, 300), Steps(*b, 0, 300));
  EXPECT_GT(a->Verified().EntityCount(), 40);
  auto c = MakeSession(43);
  auto d = MakeSession(42);
  EXPECT_NE(Steps(*c, 0, 300).back(), Steps(*d, 0, 300).back());
}

TEST(SessionDeterminism, ARunRestoredFromASnapshotGoesOnLikeTheOriginal) {
  auto original = MakeSession(7);
  Steps(*original, 0, 120);
  const auto snapshot = original->Snapshot();
  const auto rest = Steps(*original, 120, 240);

  auto resumed = MakeSession(7);
  ASSERT_TRUE(resumed->Restore(snapshot));
  EXPECT_EQ(resumed->Verified().PlayerToActorId(0), 1001);
  EXPECT_EQ(Steps(*resumed, 120, 240), rest);
}

TEST(SessionDeterminism, FrameCopiesMadeMidRunStayIndependent) {
  auto s = MakeSession(9);
  Steps(*s, 0, 50);
  Frame saved(s->Verified());
  const uint64_t at50 = saved.CalculateChecksum();
  Steps(*s, 50, 60);
  EXPECT_EQ(saved.CalculateChecksum(), at50);
  EXPECT_NE(s->Checksum(), at50);
}

}  // namespace

namespace {

// The value every compiler and optimisation level must reach; it changes only
// when the checksum's hash, the state or the toy rules change on purpose.
TEST(SessionDeterminism, TheInputLogEndsOnTheGoldenChecksum) {
  auto s = MakeSession(42);
  EXPECT_EQ(Steps(*s, 0, 300).back(), 18425018061545136795ull);
}

}  // namespace
