// Frame copy + checksum against a plain memcpy of the same number of bytes,
// for a frame holding a full stadium: 10 discs and a ball (and the physics
// world of the sample stadium: 11 bodies, walls, posts, nets, triggers), 2 goals
// with relocation zones, 2 goal triggers, 2 formation zones, the walls, the bot
// and the four singletons.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/sim/engine_components.h"
#include "platform/sim/physics/sample_stadium.h"
#include "platform/sim/physics/world.h"
#include "platform/sim/physics/world_state.h"
#include "platform/sim/session.h"
#include "platform/sim/snapshot.h"
#include "simulation/state/components.h"
#include "simulation/state/runtime_config.h"
#include "simulation/state/runtime_player.h"
#include "simulation/state/simulation_config.h"

namespace {

// The extension factory builds the sample stadium into a new world each time it is called, so the
// physics bodies come from here and not from FillStadium. The setup is moved into the context at
// the end and must not be read after that.
std::shared_ptr<sim::SimulationContext> StadiumContext() {
  sim::SimulationSetup setup;
  setup.RuntimeConfig = std::make_shared<RuntimeConfig>();
  auto sc = std::make_shared<SimulationConfig>();
  // FillStadium creates 25 entities itself: 8 for each slot, the ball, 6 walls, the stadium and
  // the bot. Whatever is added there has to fit this capacity, and its lists the heap size below.
  sc->EntityCapacity = 64;
  sc->HeapBytes = 16 * 1024;
  setup.SimulationConfig = sc;
  setup.RegisterComponents = &RegisterGameComponents;
  setup.NewRuntimePlayer = [] { return std::make_shared<RuntimePlayer>(); };
  setup.Extensions[sim::kPhysics2D] = [](const Frame&) {
    auto world = std::make_unique<sim::ValueExtension<sim::physics::World>>();
    sim::physics::sample::Build(world->Value);
    return world;
  };
  return std::make_shared<sim::SimulationContext>(std::move(setup));
}

EntityRef Piece(Frame& f, FixedVector2 at) {
  const EntityRef e = f.Create();
  f.Add<sim::Transform2D>(e, {at, Fixed::Zero});
  f.Add<CustomDragEffector>(e, {AssetRefCustomDragConfig{11}});
  return e;
}

// References to the pieces are gathered in a local Stadium, which is added to the frame only after
// both slots and the ball are filled in.
void FillStadium(Frame& f) {
  Stadium stadium;
  for (int slot = 0; slot < 2; ++slot) {
    for (int d = 0; d < 5; ++d) {
      // Slot 0's discs run from (-3, -2) to (-7, 2) and slot 1's from (3, -2) to (7, 2), so no two
      // start in the same place.
      const EntityRef disc = Piece(f, FixedVector2::FromInt(slot ? 3 + d : -3 - d, d - 2));
      // The first number is unique across both slots: 0 to 4 for slot 0, 5 to 9 for slot 1.
      f.Add<Disc>(disc, {slot * 5 + d, d, slot, false});
      stadium.Players[static_cast<size_t>(slot)].DiscEntities[static_cast<size_t>(d)] = disc;
    }
    const EntityRef goal = f.Create();
    f.Add<sim::Transform2D>(goal, {FixedVector2::FromInt(slot ? 9 : -9, 0), Fixed::Zero});
    Goal g;
    g.Extents = FixedVector2::FromRaw(78643, 98304);
    for (auto& zone : g.RelocationZones) {
      zone.Depth = 4;
      // A list of its own for each zone, with room for exactly the three rows added below at y -1,
      // 0 and 1.
      zone.RowOrigins = f.Heap().Allocate(sizeof(FixedVector2), 3);
      for (int r = 0; r < 3; ++r) f.List<FixedVector2>(zone.RowOrigins).Add(FixedVector2::FromInt(slot ? 7 : -7, r - 1));
    }
    f.Add(goal, g);
    const EntityRef trigger = f.Create();
    f.Add<sim::Transform2D>(trigger, {FixedVector2::FromInt(slot ? 9 : -9, 0), Fixed::Zero});
    // The trigger in one slot's goal names the other slot's player: the one at x = -9, on slot 0's
    // side, holds slot 1.
    f.Add<GoalTrigger>(trigger, {PlayerRef::FromSlot(1 - slot)});
    const EntityRef zone = f.Create();
    // The two zones meet at x = 0: slot 0 spans (-8, -4) to (0, 4), slot 1 (0, -4) to (8, 4).
    f.Add<FormationZone>(zone, {FixedVector2::FromInt(slot ? 8 : 0, 4), FixedVector2::FromInt(slot ? 0 : -8, -4)});
    stadium.Players[static_cast<size_t>(slot)].GoalEntity = goal;
    stadium.Players[static_cast<size_t>(slot)].GoalTriggerEntity = trigger;
    stadium.Players[static_cast<size_t>(slot)].FormationZoneEntity = zone;
  }
  const EntityRef ball = Piece(f, FixedVector2::Zero);
  f.Add<Ball>(ball);
  f.Add<CurveShotEffector>(ball, {true, false, AssetRefCurveShotConfig{12}, {}});
  stadium.BallEntity = ball;
  for (int w = 0; w < 6; ++w) f.Add<sim::Transform2D>(f.Create(), {FixedVector2::FromInt(w, 5), Fixed::Zero});
  const EntityRef stadiumEntity = f.Create();
  f.Add(stadiumEntity, stadium);
  Match* m = Match::GetInstance(f);
  m->GameplayRecords = f.Heap().Allocate(sizeof(GameplayInfo), 8);
  m->Phase = MatchPhase::DiscSelect;
  // The returned pointers are dropped here: the two calls are made for their effect on the frame.
  BotHelper::GetInstance(f);
  BotInput::GetInstance(f);
  const EntityRef bot = f.Create();
  f.Add<BTAgent>(bot, {sim::AssetRef{13}, 0, {}});
  f.Add<AIBlackboardComponent>(bot, {sim::AssetRef{14}, {}});
}

// Built on the first call and shared from then on. The benchmarks call it before their timed
// loops, so filling the stadium is not measured, and they take it as const because a change by one
// would alter what the others measure.
Frame& Source() {
  static Frame frame = [] {
    Frame f(StadiumContext());
    FillStadium(f);
    return f;
  }();
  return frame;
}

void BM_FrameCopyAndChecksum(benchmark::State& state) {
  const Frame& src = Source();
  Frame dst(src);
  for (auto _ : state) {
    dst.CopyFrom(src);
    // The checksum is taken of the copy, not the source, so it reads the bytes just written.
    benchmark::DoNotOptimize(dst.CalculateChecksum());
  }
}
BENCHMARK(BM_FrameCopyAndChecksum);

void BM_FrameCopy(benchmark::State& state) {
  const Frame& src = Source();
  Frame dst(src);
  for (auto _ : state) {
    dst.CopyFrom(src);
    // Nothing reads the copy, so the compiler has to be told that its memory may be observed;
    // otherwise it could drop the writes.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameCopy);

void BM_FrameChecksum(benchmark::State& state) {
  const Frame& src = Source();
  for (auto _ : state) benchmark::DoNotOptimize(src.CalculateChecksum());
}
BENCHMARK(BM_FrameChecksum);

void BM_Memcpy(benchmark::State& state) {
  const size_t n = Source().ByteSize();
  // Both buffers are written before the loop, so first-touch page faults stay out of the timing.
  std::vector<uint8_t> a(n, 1);
  std::vector<uint8_t> b(n, 0);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), n);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy);

void BM_SnapshotSaveAndRestore(benchmark::State& state) {
  const Frame& src = Source();
  Frame dst(src);
  for (auto _ : state) {
    // The byte buffer is made and released within each iteration, so its allocation is part of the
    // measured time.
    auto bytes = sim::SnapshotCodec::Save(src);
    benchmark::DoNotOptimize(sim::SnapshotCodec::Restore(dst, bytes));
  }
}
BENCHMARK(BM_SnapshotSaveAndRestore);

// Keeps each benchmark's time per iteration beside the console output.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Times are in nanoseconds because no benchmark here sets another unit. A name reported twice
    // keeps its last time. The base class must still be called, or the console table would not be
    // printed.
    for (const Run& r : runs) nanos[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanos;
};

}  // namespace

int main(int argc, char** argv) {
  dflog::SetConsoleEnabled(false);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const Frame& f = Source();
  std::printf("\nframe: %d entities, %zu bytes of state (snapshot %zu bytes)\n", f.EntityCount(), f.ByteSize(),
              sim::SnapshotCodec::Save(f).size());
  // These names must match the benchmark functions. Looking up one that a command-line filter left
  // out inserts 0, and the check below then skips the ratio line. With 300 ns against 100 ns it
  // prints 3.0.
  const double copy = reporter.nanos["BM_FrameCopyAndChecksum"];
  const double plain = reporter.nanos["BM_Memcpy"];
  if (copy > 0 && plain > 0) {
    std::printf("copy + checksum %.0f ns, memcpy of the same bytes %.0f ns: ratio %.1f\n", copy, plain, copy / plain);
  }
  benchmark::Shutdown();
  return 0;
}
