// One shot in the stadium, from the kick until every piece sleeps, in our
// fixed-point engine and in Box2D (float) built from the same colliders.
// Prints the time per step of each and their ratio.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "platform/sim/physics/sample_stadium.h"

namespace {

using sim::Fixed;
using sim::FixedVector2;
namespace physics = sim::physics;

// The integer division drops any remainder, so the step is 1/60 s rounded down to a value Fixed
// can hold.
constexpr Fixed kDt = Fixed::FromRaw(Fixed::kOneRaw / 60);
// Caps both engines' loops at 3000 steps, 50 s of simulated time, so a world that never settles
// still ends its iteration.
constexpr int kMaxSteps = 3000;
// Used both as an index into the stadium's Discs and as a body slot in BuildBox2D. The two
// numberings must agree, and the slot must be occupied, or the engines would not kick the same
// disc.
constexpr int kShooter = 4;   // the disc at (-2.5, 1.2), aimed at the ball
constexpr int kDegrees = 335;
constexpr int kPower = 25;

// Rotates the right vector by 335 * 1143 = 382905 raw units, then normalises it so that
// fixed-point rounding in the rotation does not change the strength: the impulse's length is
// kPower.
FixedVector2 Shot() {
  const FixedVector2 dir = FixedVector2::Right.Rotate(Fixed::FromRaw(int64_t{kDegrees} * 1143)).Normalized();
  return dir * int64_t{kPower};
}

// Conversion goes one way, from fixed point into Box2D. A float keeps 24 significant bits, so
// larger raw values are rounded.
float F(Fixed v) { return static_cast<float>(v.Raw) / static_cast<float>(Fixed::kOneRaw); }
b2Vec2 V(FixedVector2 v) { return {F(v.X), F(v.Y)}; }

// Takes the total over all iterations; kAvgIterations divides it, so the counter is the mean
// number of steps in one shot. StepReporter finds it by the name "steps".
void SetSteps(benchmark::State& state, int64_t steps) {
  state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}

void BM_FixedPointEngine(benchmark::State& state) {
  physics::World start;
  const physics::sample::Stadium stadium = physics::sample::Build(start);
  int64_t steps = 0;
  for (auto _ : state) {
    // Each iteration starts from a copy of the same untouched world. The copy and the kick are
    // inside the timed region, so their cost is spread over the shot's steps.
    physics::World world = start;
    world.AddLinearImpulse(stadium.Discs[kShooter], Shot());
    int n = 0;
    while (n < kMaxSteps && !world.AllBodiesSleeping()) {
      world.Step(kDt);
      ++n;
    }
    steps += n;
    // Keeps the optimiser from dropping a world whose final state is not read.
    benchmark::DoNotOptimize(world);
  }
  SetSteps(state, steps);
}

// Box2D's copy of the stadium: the same shapes, masses, drag, restitution and
// layer filters, no friction (our engine has none).
std::unique_ptr<b2World> BuildBox2D(const physics::World& from, b2Body** shooter) {
  auto world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
  const physics::CollisionLayers& layers = from.Layers();
  auto filter = [&](int32_t layer) {
    b2Filter f;
    // Box2D has 16 category bits, so the layer is folded into 0..15. A layer 3 that collides with
    // layers 0 and 5 gets category 0x0008 and mask 0x0021. Two fixtures touch only if each one's
    // mask holds the other's category.
    f.categoryBits = static_cast<uint16_t>(1U << (layer & 15));
    // The default mask accepts everything and the loop only adds bits, so it has to start empty.
    f.maskBits = 0;
    for (int other = 0; other < 16; ++other) {
      if (layers.Collide(layer, other)) f.maskBits = static_cast<uint16_t>(f.maskBits | (1U << other));
    }
    return f;
  };
  b2BodyDef groundDef;
  // A default body definition is static, so this one body can carry every static collider as a
  // fixture.
  b2Body* ground = world->CreateBody(&groundDef);
  for (int32_t i = 0; i < from.StaticCount(); ++i) {
    const physics::StaticCollider& s = from.GetStatic(i);
    // These live for one pass only; CreateFixture clones the shape, so fd may point at locals.
    b2FixtureDef fd;
    b2PolygonShape box;
    b2CircleShape circle;
    b2EdgeShape edge;
    switch (s.Geometry.Type) {
      case physics::ShapeType::Box:
        // SetAsBox takes half extents, so B is the half width and half height, and A is the
        // centre.
        box.SetAsBox(F(s.Geometry.B.X), F(s.Geometry.B.Y), V(s.Geometry.A), 0.0f);
        fd.shape = &box;
        break;
      case physics::ShapeType::Circle:
        circle.m_p = V(s.Geometry.A);
        circle.m_radius = F(s.Geometry.Radius);
        fd.shape = &circle;
        break;
      case physics::ShapeType::Segment:
        edge.SetTwoSided(V(s.Geometry.A), V(s.Geometry.B));
        fd.shape = &edge;
        break;
    }
    // A sensor detects overlap without pushing anything, which is how a trigger collider is
    // carried over.
    fd.isSensor = s.Trigger();
    fd.friction = 0.0f;
    fd.restitution = F(s.Restitution);
    fd.filter = filter(s.Layer);
    ground->CreateFixture(&fd);
  }
  for (int32_t slot = 0; slot < from.BodySlotCount(); ++slot) {
    const physics::Body* b = from.Get(from.BodyAt(slot));
    // Slots can be empty; slot numbers are kept as they are, since kShooter is compared with them
    // below.
    if (b == nullptr) continue;
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = V(b->Position);
    bd.linearDamping = F(b->LinearDrag);
    bd.angularDamping = F(b->AngularDrag);
    b2Body* body = world->CreateBody(&bd);
    b2CircleShape circle;
    circle.m_radius = F(b->Radius);
    b2FixtureDef fd;
    fd.shape = &circle;
    const float r = F(b->Radius);
    // Box2D derives mass from density times area, so the mass is divided by the circle's area. A
    // mass of 2 with radius 0.5 gives 2 / 0.785 = 2.55.
    fd.density = F(b->Mass) / (b2_pi * r * r);
    fd.friction = 0.0f;
    fd.restitution = F(b->Restitution);
    fd.filter = filter(b->Layer);
    body->CreateFixture(&fd);
    if (slot == kShooter) *shooter = body;
  }
  return world;
}

// Looks at dynamic bodies only: the static ground takes no part in coming to rest and must not
// keep the loop running.
bool AllAsleep(b2World& world) {
  for (b2Body* b = world.GetBodyList(); b != nullptr; b = b->GetNext()) {
    if (b->GetType() == b2_dynamicBody && b->IsAwake()) return false;
  }
  return true;
}

void BM_Box2D(benchmark::State& state) {
  physics::World start;
  physics::sample::Build(start);
  int64_t steps = 0;
  for (auto _ : state) {
    // Building the world and kicking the disc are kept out of the timing.
    state.PauseTiming();
    b2Body* shooter = nullptr;
    std::unique_ptr<b2World> world = BuildBox2D(start, &shooter);
    // The last argument wakes the body; Box2D ignores an impulse on a sleeping one otherwise.
    shooter->ApplyLinearImpulseToCenter(V(Shot()), true);
    state.ResumeTiming();
    int n = 0;
    while (n < kMaxSteps && !AllAsleep(*world)) {
      // 8 velocity and 3 position iterations per step.
      world->Step(1.0f / 60.0f, 8, 3);
      ++n;
    }
    steps += n;
  }
  SetSteps(state, steps);
}

// What the frame pays per step for the physics state: a copy and a checksum.
physics::World MidShot() {
  // Thirty steps, half a second after the kick, so the copy and checksum benchmarks work on a
  // world in play rather than a freshly built one.
  physics::World world;
  const physics::sample::Stadium stadium = physics::sample::Build(world);
  world.AddLinearImpulse(stadium.Discs[kShooter], Shot());
  for (int i = 0; i < 30; ++i) world.Step(kDt);
  return world;
}

void BM_WorldCopy(benchmark::State& state) {
  const physics::World world = MidShot();
  for (auto _ : state) {
    physics::World copy = world;
    benchmark::DoNotOptimize(copy);
  }
}

void BM_WorldChecksum(benchmark::State& state) {
  const physics::World world = MidShot();
  for (auto _ : state) benchmark::DoNotOptimize(world.Checksum());
}

// Summary looks the first two up by these exact names, so renaming one, or adding an option that
// extends its reported name, loses the ratio.
BENCHMARK(BM_FixedPointEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2D)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldCopy);
BENCHMARK(BM_WorldChecksum);

// Keeps the time per step of every run for the summary.
class StepReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto it = run.counters.find("steps");
      // The copy and checksum runs set no such counter; the check also keeps the division below
      // away from zero.
      if (it == run.counters.end() || it->second.value <= 0) continue;
      // The multiplier is units per second, so 250 us becomes 250 * 1e9 / 1e6 = 250000 ns per
      // iteration; over 200 steps that is 1250 ns a step.
      const double nanos = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                           benchmark::GetTimeUnitMultiplier(run.time_unit);
      perStep_[run.benchmark_name()] = {nanos / it->second.value, it->second.value};
    }
  }
  void Summary() const {
    const auto ours = perStep_.find("BM_FixedPointEngine");
    const auto box2d = perStep_.find("BM_Box2D");
    // A benchmark filter can leave either engine out, and then there is nothing to compare.
    if (ours == perStep_.end() || box2d == perStep_.end()) return;
    std::printf("time per step: fixed-point engine %.0f ns (%.0f steps to rest), Box2D %.0f ns (%.0f steps)\n",
                ours->second.first, ours->second.second, box2d->second.first, box2d->second.second);
    std::printf("ratio (fixed-point / Box2D): %.2f\n", ours->second.first / box2d->second.first);
  }

 private:
  std::map<std::string, std::pair<double, double>> perStep_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  StepReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Summary();
  benchmark::Shutdown();
  return 0;
}
