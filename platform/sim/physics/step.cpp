/*
 * Advances the world by one time step: forces and drag change velocities once, then the motion
 * runs in substeps. In each substep the broad phase writes sorted pair keys, the narrow phase
 * turns them into touching flags, reports and solver contacts, and the solver and the position
 * correction work through those contacts. Their order comes from slots and indices, not from
 * positions, so the same state gives the same result. The touching flags stored in the bodies
 * outlive the step and tell a contact that begins from one that goes on.
 */
#include "platform/sim/physics/step.h"

#include <algorithm>
#include <bit>
#include <new>
#include <string>

#include "platform/log/log.h"
#include "platform/sim/physics/collide.h"
#include "platform/sim/physics/fixed_ops.h"

namespace sim::physics {
namespace {

using detail::Div;

constexpr uint32_t kStaticKeyBit = 1U << 7;
// The other index must stay below 128 or it would run into the static bit. Body 3 against static 5
// gives 3 * 256 + 128 + 5 = 901, against body 5 it gives 773.
constexpr uint32_t MakeKey(int32_t a, bool isStatic, int32_t other) {
  return (static_cast<uint32_t>(a) << 8) | (isStatic ? kStaticKeyBit : 0U) | static_cast<uint32_t>(other);
}

// Into -pi..pi by one integer remainder, however large the angle.
Fixed WrapAngle(Fixed a) {
  constexpr int64_t kTwoPi = Fixed::Pi.Raw * 2;
  // The remainder keeps the sign of the angle and lies within one full turn, so a single
  // correction is enough: 1.5 pi becomes -0.5 pi. Exactly pi and exactly -pi both stay as they
  // are.
  int64_t r = a.Raw % kTwoPi;
  if (r > Fixed::Pi.Raw) r -= kTwoPi;
  if (r < -Fixed::Pi.Raw) r += kTwoPi;
  return Fixed::FromRaw(r);
}

bool Awake(const Body& b) { return b.Used() && !b.Sleeping(); }

}  // namespace

void World::Step(Fixed dt, StepReports* reports) {
  // Cleared before dt is checked, so a step of zero or negative length leaves empty reports, not
  // those of the step before.
  if (reports != nullptr) reports->Clear();
  if (dt.Raw <= 0) return;
  StepRunner(*this, reports).Run(dt);
  if (reports != nullptr && reports->Dropped > 0) {
    dflog::Warning("[DEBUG] Physics step dropped " + std::to_string(reports->Dropped) + " reports beyond " +
                   std::to_string(StepReports::kMaxContacts) + " contacts and " +
                   std::to_string(StepReports::kMaxTriggers) + " trigger entries");
  }
}

void StepRunner::Run(Fixed dt) {
  IntegrateForces(dt);
  ApplyDrag(dt);
  // Counted after drag and the speed cap, so it goes by the speeds the bodies will move with. The
  // count then holds for the whole step.
  const int32_t substeps = CountSubsteps(dt);
  // A dt of raw 10 in three substeps gives 3, 3 and 4.
  for (int32_t i = 0; i < substeps; ++i) {
    // Substeps share dt exactly; the raw remainder is spread over them.
    const Fixed h = Fixed::FromRaw(dt.Raw * (i + 1) / substeps - dt.Raw * i / substeps);
    BroadPhase();
    NarrowPhase();  // also reports contacts and trigger entries that begin
    Solve();
    IntegratePositions(h);
    CorrectPositions(h);
  }
  // Runs once per step, outside the loop, so the rest count is in steps and does not depend on the
  // number of substeps.
  UpdateSleep();
}

void StepRunner::IntegrateForces(Fixed dt) {
  for (int32_t i = 0; i < w_.bodySlots_; ++i) {
    Body& b = B(i);
    if (Awake(b) && !b.Kinematic()) {
      b.Velocity += FixedVector2{Div(b.Force.X, b.Mass), Div(b.Force.Y, b.Mass)} * dt;
      if (b.Torque.Raw != 0) {
        const Fixed inertia = b.Mass * b.Radius * b.Radius * Fixed::Half;
        b.AngularVelocity += Div(b.Torque, inertia) * dt;
      }
    }
    // Cleared for every slot, also where the force was not used: a force acts for one step and
    // must be added again for the next.
    b.Force = {};
    b.Torque = {};
  }
}

void StepRunner::ApplyDrag(Fixed dt) {
  const Fixed maxSpeed = w_.settings_.MaxSpeed;
  for (int32_t i = 0; i < w_.bodySlots_; ++i) {
    Body& b = B(i);
    if (!Awake(b) || b.Kinematic()) continue;
    // v / (1 + drag dt): never reverses, approaches zero.
    if (b.LinearDrag.Raw > 0) b.Velocity *= Div(Fixed::One, Fixed::One + b.LinearDrag * dt);
    if (b.AngularDrag.Raw > 0) b.AngularVelocity *= Div(Fixed::One, Fixed::One + b.AngularDrag * dt);
    // Comparing squares spares the root for bodies under the cap. Scaling the whole vector keeps
    // the direction.
    if (b.Velocity.SqrMagnitude() > maxSpeed * maxSpeed) {
      b.Velocity *= Div(maxSpeed, b.Velocity.Magnitude());
    }
  }
}

int32_t StepRunner::CountSubsteps(Fixed dt) const {
  int64_t substeps = 1;
  for (int32_t i = 0; i < w_.bodySlots_; ++i) {
    const Body& b = w_.bodies_[static_cast<size_t>(i)];
    if (!Awake(b) || b.Velocity.IsZero()) continue;
    // At most half the radius per substep: a body cannot cross a thin wall,
    // a post or another body between two narrow phases.
    const int64_t travel = (b.Velocity.Magnitude() * dt).Raw;
    // At least one raw unit, because half of the smallest radius rounds to zero and is a divisor
    // below.
    const int64_t allowed = std::max<int64_t>(b.Radius.Raw / 2, 1);
    // Rounds up: a radius of 0.5 allows 0.25 per substep, so a travel of 0.6 asks for 3. The
    // fastest body relative to its size decides for all.
    substeps = std::max(substeps, (travel + allowed - 1) / allowed);
  }
  // The setting caps the count. A setting below one is read as one, which also keeps the bounds of
  // the clamp in order.
  return static_cast<int32_t>(std::clamp<int64_t>(substeps, 1, std::max(w_.settings_.MaxSubsteps, 1)));
}

void StepRunner::BroadPhase() {
  // Every pair needs an awake body: when all sleep (a turn waiting for its shot) there is none.
  pairCount_ = 0;
  bool anyAwake = false;
  for (int32_t i = 0; i < w_.bodySlots_ && !anyAwake; ++i) anyAwake = Awake(B(i));
  if (!anyAwake) return;
  struct Proxy {
    Aabb Box;
    int32_t Slot;
  };
  std::array<Room<Proxy>, kMaxBodies> room;
  auto proxy = [&room](int32_t k) -> Proxy& { return room[static_cast<size_t>(k)].Value; };
  int32_t count = 0;
  // Boxes are widened by the hysteresis so that a touching pair that has drifted slightly apart
  // still reaches the narrow phase, which would otherwise drop its touching flag.
  const Fixed margin = w_.settings_.ContactHysteresis;
  for (int32_t i = 0; i < w_.bodySlots_; ++i) {
    const Body& b = B(i);
    if (!b.Used()) continue;
    const FixedVector2 r{b.Radius + margin, b.Radius + margin};
    // Insertion by Min.X; ties keep slot order, so the sweep is the same everywhere.
    Proxy p{{b.Position - r, b.Position + r}, i};
    int32_t at = count++;
    while (at > 0 && proxy(at - 1).Box.Min.X > p.Box.Min.X) {
      // The room is uninitialised, so each entry is constructed in place instead of assigned.
      new (&proxy(at)) Proxy(proxy(at - 1));
      --at;
    }
    new (&proxy(at)) Proxy(p);
  }

  auto push = [this](uint32_t key) {
    if (pairCount_ < kMaxPairs) {
      pairs_[static_cast<size_t>(pairCount_++)].Key = key;
    } else {
      dflog::Error("[DEBUG] Physics broad phase full: pairs beyond " + std::to_string(kMaxPairs) + " skipped");
    }
  };
  const CollisionLayers& layers = w_.layout_->Layers;
  for (int32_t i = 0; i < count; ++i) {
    const Proxy& p = proxy(i);
    const Body& a = B(p.Slot);
    for (int32_t j = i + 1; j < count; ++j) {
      const Proxy& q = proxy(j);
      // The proxies are sorted by Min.X, so no later one can reach back to this box.
      if (q.Box.Min.X > p.Box.Max.X) break;
      if (!p.Box.Overlaps(q.Box)) continue;
      const Body& b = B(q.Slot);
      if (a.Sleeping() && b.Sleeping()) continue;
      // Neither of two kinematic bodies can be pushed, so the pair would have nothing to solve.
      if (a.Kinematic() && b.Kinematic()) continue;
      if (!layers.Collide(a.Layer, b.Layer)) continue;
      // Smaller slot first: the sweep meets a pair in either order depending on positions, and the
      // key must not.
      push(MakeKey(std::min(p.Slot, q.Slot), false, std::max(p.Slot, q.Slot)));
    }
    // A sleeping body meets statics only once something wakes it.
    if (a.Sleeping()) continue;
    // The statics near the box, in StaticOrder as a scan of them all would meet them.
    for (uint64_t near = w_.layout_->StaticsNear(p.Box); near != 0; near &= near - 1) {
      // Bit k is a place in StaticOrder, not a static's index. Taking the lowest bit first visits
      // rising Min.X, which is what allows the break below.
      const int32_t k = std::countr_zero(near);
      const int32_t index = w_.layout_->StaticOrder[static_cast<size_t>(k)];
      const StaticCollider& s = w_.layout_->Statics[static_cast<size_t>(index)];
      if (s.Bounds.Min.X > p.Box.Max.X) break;
      if (!p.Box.Overlaps(s.Bounds)) continue;
      // A kinematic body is not stopped by walls but still enters triggers.
      if (a.Kinematic() && !s.Trigger()) continue;
      if (!layers.Collide(a.Layer, s.Layer)) continue;
      push(MakeKey(p.Slot, true, index));
    }
  }
  // Each pair is pushed once, so keys are unique and the unstable sort has one possible result.
  // Reports and solver contacts follow this order.
  std::sort(pairs_.begin(), pairs_.begin() + pairCount_, [](Pair x, Pair y) { return x.Key < y.Key; });
}

void StepRunner::NarrowPhase() {
  // Touching flags start from what the broad phase does not look at again:
  // a sleeping body keeps its statics and its sleeping neighbours.
  uint32_t sleepers = 0;
  for (int32_t j = 0; j < w_.bodySlots_; ++j) {
    if (B(j).Used() && B(j).Sleeping()) sleepers |= uint32_t{1} << j;
  }
  for (int32_t i = 0; i < w_.bodySlots_; ++i) {
    const Body& b = B(i);
    touchingStatics_[static_cast<size_t>(i)] = b.Sleeping() ? b.TouchingStatics : 0;
    // Awake neighbours are left out because the broad phase offers those pairs again, and a fresh
    // test decides whether they still touch.
    touchingBodies_[static_cast<size_t>(i)] = b.Sleeping() ? b.TouchingBodies & sleepers : 0;
  }
  contactCount_ = 0;
  for (int32_t p = 0; p < pairCount_; ++p) {
    const uint32_t key = pairs_[static_cast<size_t>(p)].Key;
    // Undoes MakeKey: 901 >> 8 is body 3, and 901 & 127 is static 5.
    const auto a = static_cast<int32_t>(key >> 8);
    const auto other = static_cast<int32_t>(key & (kStaticKeyBit - 1));
    if ((key & kStaticKeyBit) != 0) {
      StaticPair(a, other);
    } else {
      BodyPair(a, other);
    }
  }
  // Written back only after all pairs are done: until then the bodies hold the flags of the
  // previous narrow phase, which the pair tests read to see whether a contact is new.
  for (int32_t i = 0; i < w_.bodySlots_; ++i) {
    B(i).TouchingStatics = touchingStatics_[static_cast<size_t>(i)];
    B(i).TouchingBodies = touchingBodies_[static_cast<size_t>(i)];
  }
}

void StepRunner::BodyPair(int32_t ia, int32_t ib) {
  Body& a = B(ia);
  Body& b = B(ib);
  const Fixed hysteresis = w_.settings_.ContactHysteresis;
  Manifold m;
  if (!CollideCircle(a.Position, a.Radius, Shape::Circle(b.Position, b.Radius), hysteresis, m)) return;
  const bool was = ((a.TouchingBodies >> ib) & 1U) != 0;
  // A gap counts as touching only for a pair that touched before. Without this, bodies trembling
  // at the edge would report a new contact again and again.
  if (m.Separation.Raw > 0 && !(was && m.Separation <= hysteresis)) return;
  touchingBodies_[static_cast<size_t>(ia)] |= uint32_t{1} << ib;
  touchingBodies_[static_cast<size_t>(ib)] |= uint32_t{1} << ia;

  const FixedVector2 relative = b.Velocity - a.Velocity;
  // Positive when the bodies close in: with the normal along +X, a moving at 2 and b at rest,
  // relative is -2 and approach is 2.
  const Fixed approach = -relative.Dot(m.Normal);
  // A body pushed hard enough wakes, and so does one that a kinematic body
  // (placed, not pushing by speed) has sunk into; a gentle lean meets it as a wall.
  const bool sunk = m.Separation < -w_.settings_.PositionSlop;
  // Must come before the solver contact is added, which treats a sleeper as immovable. The woken
  // body keeps the statics it slept on in its flags, so they are not reported as new in the next
  // narrow phase.
  if (a.Sleeping() && !b.Sleeping() && (approach > w_.settings_.SleepSpeed || (sunk && b.Kinematic()))) w_.Wake(a);
  if (b.Sleeping() && !a.Sleeping() && (approach > w_.settings_.SleepSpeed || (sunk && a.Kinematic()))) w_.Wake(b);
  if (!was && reports_ != nullptr) {
    // The middle of the overlap: with radius 0.5 and a separation of -0.2 it lies 0.4 from a's
    // centre.
    const FixedVector2 point = a.Position + m.Normal * (a.Radius + m.Separation * Fixed::Half);
    // Each side gets its own view: the normal points from the other body to the reporting one, and
    // the velocity is its own relative to the other, taken before this substep's solve.
    if (a.ReportsContacts()) {
      reports_->Add(ContactReport{a.Entity, b.Entity, {ia, a.Generation}, {ib, b.Generation}, -1, 0, point,
                                  -m.Normal, -relative});
    }
    if (b.ReportsContacts()) {
      reports_->Add(ContactReport{b.Entity, a.Entity, {ib, b.Generation}, {ia, a.Generation}, -1, 0, point,
                                  m.Normal, relative});
    }
  }
  // Bodies that just touch, or are held by the hysteresis, are flagged and reported but get no
  // push.
  if (m.Separation.Raw < 0) {
    AddSolverContact(ia, ib, m.Normal, m.Separation, fmath::Max(a.Restitution, b.Restitution));
  }
}

void StepRunner::StaticPair(int32_t ia, int32_t is) {
  Body& a = B(ia);
  const StaticCollider& s = w_.layout_->Statics[static_cast<size_t>(is)];
  const Fixed hysteresis = w_.settings_.ContactHysteresis;
  Manifold m;
  if (!CollideCircle(a.Position, a.Radius, s.Geometry, hysteresis, m)) return;
  const uint64_t bit = uint64_t{1} << is;
  const bool was = (a.TouchingStatics & bit) != 0;
  if (m.Separation.Raw > 0 && !(was && m.Separation <= hysteresis)) return;
  touchingStatics_[static_cast<size_t>(ia)] |= bit;
  // A trigger leaves before any solver contact is made. Only the entry is reported, and the
  // touching flag stops a repeat while the body stays inside.
  if (s.Trigger()) {
    if (!was && reports_ != nullptr) reports_->Add(TriggerReport{s.Entity, a.Entity, is, 0, {ia, a.Generation}});
    return;
  }
  if (!was && reports_ != nullptr && a.ReportsContacts()) {
    reports_->Add(ContactReport{a.Entity, s.Entity, {ia, a.Generation}, {}, is, 0, m.Point, -m.Normal, a.Velocity});
  }
  if (m.Separation.Raw < 0) AddSolverContact(ia, -1, m.Normal, m.Separation, fmath::Max(a.Restitution, s.Restitution));
}

void StepRunner::AddSolverContact(int32_t a, int32_t b, FixedVector2 normal, Fixed separation, Fixed restitution) {
  const Body& ba = B(a);
  const Fixed imA = ba.Sleeping() ? Fixed::Zero : ba.InvMass;
  const Fixed imB = b < 0 || B(b).Sleeping() ? Fixed::Zero : B(b).InvMass;
  const Fixed sum = imA + imB;
  // Nothing here can move, for example a kinematic body against a sleeper, and the sum is a
  // divisor below.
  if (sum.Raw <= 0) return;
  if (contactCount_ >= kMaxSolverContacts) {
    dflog::Error("[DEBUG] Physics solver full: contacts beyond " + std::to_string(kMaxSolverContacts) + " skipped");
    return;
  }
  const Fixed normalSpeed = (VelocityOf(b) - ba.Velocity).Dot(normal);
  const Fixed e = fmath::Clamp01(restitution);
  Fixed target = Fixed::Zero;
  // The bounce is fixed from the incoming speed before the solver changes it: closing at 10 with
  // restitution 0.8 gives a target of 8. Slower contacts aim for zero, so resting bodies do not
  // keep hopping.
  if (normalSpeed < -w_.settings_.RestitutionThreshold) target = -(e * normalSpeed);
  new (&contacts_[static_cast<size_t>(contactCount_++)].Value)
      Contact{a, b, normal, separation, imA, imB, Div(Fixed::One, sum), target, Fixed::Zero};
}

void StepRunner::Solve() {
  for (int32_t it = 0; it < w_.settings_.VelocityIterations; ++it) {
    for (int32_t i = 0; i < contactCount_; ++i) {
      Contact& c = C(i);
      Body& a = B(c.A);
      // Velocities are read afresh, so each contact sees what earlier ones did. Several iterations
      // let pushes travel through a group of touching bodies.
      const Fixed normalSpeed = (VelocityOf(c.B) - a.Velocity).Dot(c.Normal);
      // Impulses only push: the running total never goes below zero.
      const Fixed total = fmath::Max(c.Impulse + (c.Target - normalSpeed) * c.Mass, Fixed::Zero);
      // The change may be negative, taking back part of an earlier push. Two bodies of mass 1
      // closing at 10 with target 8 get (8 + 10) * 0.5 = 9 each way and part at 8.
      const Fixed delta = total - c.Impulse;
      if (delta.Raw == 0) continue;
      c.Impulse = total;
      a.Velocity -= c.Normal * (delta * c.InvMassA);
      if (c.B >= 0) B(c.B).Velocity += c.Normal * (delta * c.InvMassB);
    }
  }
}

void StepRunner::IntegratePositions(Fixed h) {
  for (int32_t i = 0; i < w_.bodySlots_; ++i) {
    Body& b = B(i);
    // Kinematic bodies move here too: their velocity carries them although forces and contacts
    // leave it alone.
    if (!Awake(b)) continue;
    b.Position += b.Velocity * h;
    if (b.AngularVelocity.Raw != 0) b.Rotation = WrapAngle(b.Rotation + b.AngularVelocity * h);
  }
}

void StepRunner::CorrectPositions(Fixed h) {
  const Fixed slop = w_.settings_.PositionSlop;
  const Fixed factor = w_.settings_.PositionCorrection;
  for (int32_t i = 0; i < contactCount_; ++i) {
    const Contact& c = C(i);
    Body& a = B(c.A);
    // The gap after this substep's motion, from the solved velocities.
    const Fixed gap = c.Separation + (VelocityOf(c.B) - a.Velocity).Dot(c.Normal) * h;
    // The slop stays as a small overlap, which keeps resting contacts alive. A gap of -0.1 with
    // slop 0.01 and factor 0.5 pushes 0.045, shared by inverse mass.
    const Fixed push = (-gap - slop) * factor;
    if (push.Raw <= 0) continue;
    // Moves positions only: no speed is gained, so a contact adds no energy.
    a.Position -= c.Normal * (push * c.InvMassA * c.Mass);
    if (c.B >= 0) B(c.B).Position += c.Normal * (push * c.InvMassB * c.Mass);
  }
}

void StepRunner::UpdateSleep() {
  const WorldSettings& s = w_.settings_;
  const Fixed linear = s.SleepSpeed * s.SleepSpeed;
  for (int32_t i = 0; i < w_.bodySlots_; ++i) {
    Body& b = B(i);
    if (!Awake(b)) continue;
    if (b.Velocity.SqrMagnitude() > linear || fmath::Abs(b.AngularVelocity) > s.SleepAngularSpeed) {
      b.RestSteps = 0;
      continue;
    }
    // Counts slow steps in a row, since one fast step sets it back to zero. Kinematic bodies fall
    // asleep by the same rule.
    if (++b.RestSteps >= s.SleepSteps) w_.PutToSleep({i, b.Generation});
  }
}

}  // namespace sim::physics
