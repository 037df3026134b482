/*
 * Keeps the bodies and static colliders of a world and the calls that change them between steps.
 * Bodies sit in a fixed array of slots and are reached by an id of slot and generation; the
 * setters do nothing when the id no longer matches. Statics live in a layout that copied worlds
 * share until one of them adds a collider, so copying a world costs little more than the body
 * array. Calls that set a body in motion also wake it, because the step skips sleepers.
 */
#include "platform/sim/physics/world.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/log/log.h"
#include "platform/memory/block_copy.h"
#include "platform/sim/physics/collide.h"
#include "platform/sim/physics/fixed_ops.h"

namespace sim::physics {
namespace {

template <size_t N>
bool CopyName(std::array<char, N>& to, std::string_view from) {
  // One character must stay free for the closing zero that the name views read up to: 31
  // characters fit in an array of 32.
  if (from.size() >= N) return false;
  to.fill(0);
  if (!from.empty()) std::memcpy(to.data(), from.data(), from.size());
  return true;
}

bool ShapeIsSound(const Shape& s) {
  switch (s.Type) {
    case ShapeType::Circle:
      return s.Radius.Raw > 0;
    case ShapeType::Box:
      return s.B.X.Raw > 0 && s.B.Y.Raw > 0;
    case ShapeType::Segment:
      // A segment may have no thickness, but its ends must differ or it has no direction.
      return s.Radius.Raw >= 0 && !(s.A == s.B);
  }
  return false;
}

// The grid cell of a point, clamped into the grid. The offset is taken unsigned: it is
// exact for any point past the origin, however far.
std::pair<int32_t, int32_t> GridCell(const World::Layout& l, FixedVector2 p) {
  // Points outside land in the border cells. With origin 0 and cell size 100, 250 falls in cell 2
  // and -30 in cell 0.
  auto axis = [](int64_t v, int64_t origin, int64_t size) {
    if (v <= origin) return 0;
    const uint64_t offset = static_cast<uint64_t>(v) - static_cast<uint64_t>(origin);
    return static_cast<int32_t>(std::min<uint64_t>(offset / static_cast<uint64_t>(size), World::Layout::kGridSide - 1));
  };
  return {axis(p.X.Raw, l.GridOrigin.X.Raw, l.CellWidth), axis(p.Y.Raw, l.GridOrigin.Y.Raw, l.CellHeight)};
}

}  // namespace

namespace {

// One empty layout serves all new worlds, so making a world allocates none until its first static.
const std::shared_ptr<const World::Layout>& EmptyLayout() {
  static const auto empty = std::make_shared<const World::Layout>();
  return empty;
}

}  // namespace

World::World() : layout_(EmptyLayout()) {}

World& World::operator=(const World& other) noexcept {
  static_assert(std::is_trivially_copyable_v<Body>);
  if (this == &other) return *this;
  settings_ = other.settings_;
  bodySlots_ = other.bodySlots_;
  // The whole array is copied, not just the used range, so nothing of the old bodies stays behind
  // in higher slots.
  memory::CopyBlock(bodies_.data(), other.bodies_.data(), sizeof(bodies_));
  // Worlds that already share a layout skip the reference count.
  if (layout_ != other.layout_) layout_ = other.layout_;
  return *this;
}

World::Layout& World::MutableLayout() {
  // Shared with the frames copied from this one (or the empty default): copied on the first change.
  if (layout_.use_count() != 1 || layout_ == EmptyLayout()) layout_ = std::make_shared<Layout>(*layout_);
  return const_cast<Layout&>(*layout_);
}

// Takes the lowest free slot, so the same calls in the same order give the same ids. The body
// starts awake.
BodyId World::AddBody(const BodyDesc& d) {
  if (d.Radius.Raw <= 0 || d.Mass.Raw <= 0 || !CollisionLayers::IsValid(d.Layer)) {
    dflog::Error("[DEBUG] Body of entity " + std::to_string(d.Entity) + " refused: radius " + d.Radius.ToString() +
                 ", mass " + d.Mass.ToString() + ", layer " + std::to_string(d.Layer));
    return {};
  }
  for (int32_t slot = 0; slot < kMaxBodies; ++slot) {
    Body& b = bodies_[static_cast<size_t>(slot)];
    if (b.Used()) continue;
    // Read before the slot is wiped, so an id kept from the slot's previous body no longer
    // matches.
    const uint32_t generation = b.Generation + 1;
    b = Body{};
    b.Generation = generation;
    b.Entity = d.Entity;
    b.Layer = d.Layer;
    b.Flags = kBodyUsed | (d.Kinematic ? kBodyKinematic : 0U) | (d.ReportContacts ? kBodyReportContacts : 0U);
    b.Position = d.Position;
    b.Rotation = d.Rotation;
    b.Velocity = d.Velocity;
    b.AngularVelocity = d.AngularVelocity;
    b.Radius = d.Radius;
    b.Mass = d.Mass;
    // Zero inverse mass makes contacts treat the body as immovable. The mass itself is kept for
    // SetKinematic to use later.
    b.InvMass = d.Kinematic ? Fixed::Zero : detail::Div(Fixed::One, d.Mass);
    b.Restitution = d.Restitution;
    b.LinearDrag = d.LinearDrag;
    b.AngularDrag = d.AngularDrag;
    bodySlots_ = std::max(bodySlots_, slot + 1);
    return {slot, generation};
  }
  dflog::Error("[DEBUG] Body of entity " + std::to_string(d.Entity) + " refused: the world holds " +
               std::to_string(kMaxBodies) + " bodies");
  return {};
}

bool World::RemoveBody(BodyId id) {
  Body* b = Mutable(id);
  if (b == nullptr) return false;
  const uint32_t bit = uint32_t{1} << id.Index;
  // A stale bit would make the next body in this slot look as if it already touched its
  // neighbours, and its first contact would go unreported.
  for (Body& other : bodies_) other.TouchingBodies &= ~bit;
  const uint32_t generation = b->Generation;
  *b = Body{};
  b->Generation = generation;  // the slot range never shrinks, so generations survive streaming
  return true;
}

bool World::IsValid(BodyId id) const { return Get(id) != nullptr; }

Body* World::Mutable(BodyId id) { return const_cast<Body*>(Get(id)); }

// If several bodies carry the same entity, the one in the lowest slot is returned.
BodyId World::FindBody(uint32_t entity) const {
  for (int32_t slot = 0; slot < bodySlots_; ++slot) {
    const Body& b = bodies_[static_cast<size_t>(slot)];
    if (b.Used() && b.Entity == entity) return {slot, b.Generation};
  }
  return {};
}

void World::Wake(Body& b) {
  b.Flags &= ~kBodySleeping;
  // The count starts over, so a woken body needs the full run of slow steps before it sleeps
  // again.
  b.RestSteps = 0;
}

void World::AddLinearImpulse(BodyId id, FixedVector2 impulse) {
  Body* b = Mutable(id);
  if (b == nullptr || b->Kinematic() || impulse.IsZero()) return;
  Wake(*b);
  // Acts at once: an impulse of 6 on a mass of 2 adds a speed of 3. A force instead waits for the
  // next step and is scaled by its dt.
  b->Velocity += {detail::Div(impulse.X, b->Mass), detail::Div(impulse.Y, b->Mass)};
}

void World::AddAngularImpulse(BodyId id, Fixed impulse) {
  Body* b = Mutable(id);
  if (b == nullptr || b->Kinematic() || impulse.Raw == 0) return;
  Wake(*b);
  // A solid disc: I = m r^2 / 2.
  const Fixed inertia = b->Mass * b->Radius * b->Radius * Fixed::Half;
  b->AngularVelocity += detail::Div(impulse, inertia);
}

void World::AddForce(BodyId id, FixedVector2 force) {
  Body* b = Mutable(id);
  if (b == nullptr || b->Kinematic() || force.IsZero()) return;
  Wake(*b);
  // Forces from several calls add up until the next step uses and clears them.
  b->Force += force;
}

void World::AddTorque(BodyId id, Fixed torque) {
  Body* b = Mutable(id);
  if (b == nullptr || b->Kinematic() || torque.Raw == 0) return;
  Wake(*b);
  b->Torque += torque;
}

void World::SetPosition(BodyId id, FixedVector2 position) {
  Body* b = Mutable(id);
  // Writing the position a body already has does not wake it, so a caller may repeat it every
  // step.
  if (b == nullptr || b->Position == position) return;
  b->Position = position;
  Wake(*b);
}

void World::SetRotation(BodyId id, Fixed radians) {
  if (Body* b = Mutable(id)) b->Rotation = radians;
}

// Kinematic bodies are accepted here, unlike in the impulse calls: this is how they are made to
// move.
void World::SetVelocity(BodyId id, FixedVector2 velocity) {
  Body* b = Mutable(id);
  if (b == nullptr) return;
  b->Velocity = velocity;
  // Only a sleeper is woken: an awake body's rest count goes by its speed, so
  // a slow body whose speed is written every step still falls asleep.
  if (!velocity.IsZero() && b->Sleeping()) Wake(*b);
}

void World::SetAngularVelocity(BodyId id, Fixed velocity) {
  Body* b = Mutable(id);
  if (b == nullptr) return;
  b->AngularVelocity = velocity;
  if (velocity.Raw != 0 && b->Sleeping()) Wake(*b);
}

void World::SetKinematic(BodyId id, bool kinematic) {
  Body* b = Mutable(id);
  // Setting the current state again changes nothing and does not wake the body.
  if (b == nullptr || b->Kinematic() == kinematic) return;
  if (kinematic) {
    b->Flags |= kBodyKinematic;
    b->InvMass = Fixed::Zero;
    b->Force = {};
    b->Torque = {};
  } else {
    b->Flags &= ~kBodyKinematic;
    // The inverse comes back from the mass kept while the body was kinematic.
    b->InvMass = detail::Div(Fixed::One, b->Mass);
  }
  Wake(*b);
}

void World::SetLayer(BodyId id, int32_t layer) {
  Body* b = Mutable(id);
  if (b == nullptr || !CollisionLayers::IsValid(layer)) return;
  b->Layer = layer;
}

void World::SetLinearDrag(BodyId id, Fixed drag) {
  if (Body* b = Mutable(id)) b->LinearDrag = drag;
}

void World::SetAngularDrag(BodyId id, Fixed drag) {
  if (Body* b = Mutable(id)) b->AngularDrag = drag;
}

void World::SetRestitution(BodyId id, Fixed restitution) {
  if (Body* b = Mutable(id)) b->Restitution = restitution;
}

void World::WakeUp(BodyId id) {
  if (Body* b = Mutable(id)) Wake(*b);
}

void World::PutToSleep(BodyId id) {
  Body* b = Mutable(id);
  if (b == nullptr) return;
  // The touching flags are kept, so contacts that still hold when the body wakes are not reported
  // as new.
  b->Flags |= kBodySleeping;
  b->Velocity = {};
  b->AngularVelocity = {};
}

bool World::IsSleeping(BodyId id) const {
  const Body* b = Get(id);
  return b != nullptr && b->Sleeping();
}

// Also true for a world without bodies.
bool World::AllBodiesSleeping() const {
  for (int32_t slot = 0; slot < bodySlots_; ++slot) {
    const Body& b = bodies_[static_cast<size_t>(slot)];
    if (b.Used() && !b.Sleeping()) return false;
  }
  return true;
}

// Sleep flags and forces waiting for the next step stay as they are.
void World::ClearAllVelocities() {
  for (Body& b : bodies_) {
    b.Velocity = {};
    b.AngularVelocity = {};
  }
}

int32_t World::AddStatic(const StaticDesc& d) {
  StaticCollider s;
  const bool named = CopyName(s.Name, d.Name) && CopyName(s.Tag, d.Tag);
  const int32_t count = layout_->StaticCount;
  // Everything is checked before the layout is touched, so a refused collider does not cause a
  // copy of a shared one.
  if (!named || !CollisionLayers::IsValid(d.Layer) || !ShapeIsSound(d.Geometry) || count >= kMaxStatics) {
    dflog::Error("[DEBUG] Static collider '" + std::string(d.Name) + "' refused (tag '" + std::string(d.Tag) +
                 "', layer " + std::to_string(d.Layer) + ", " + std::to_string(count) + " of " +
                 std::to_string(kMaxStatics) + " in use)");
    return -1;
  }
  s.Geometry = d.Geometry;
  s.Layer = d.Layer;
  s.Flags = kStaticUsed | (d.Trigger ? kStaticTrigger : 0U);
  s.Entity = d.Entity;
  s.Restitution = d.Restitution;
  s.Bounds = BoundsOf(d.Geometry);
  Layout& layout = MutableLayout();
  // The index is also the collider's bit in the bodies' touching flags. Sorting reorders
  // StaticOrder and leaves the colliders in place, so indices stay valid.
  const int32_t index = layout.StaticCount++;
  layout.Statics[static_cast<size_t>(index)] = s;
  SortStatics();
  return index;
}

// With repeated names, the collider added first is found.
int32_t World::FindStatic(std::string_view name) const {
  for (int32_t i = 0; i < layout_->StaticCount; ++i) {
    if (layout_->Statics[static_cast<size_t>(i)].NameView() == name) return i;
  }
  return -1;
}

void World::SortStatics() {
  Layout& l = MutableLayout();
  for (int32_t i = 0; i < l.StaticCount; ++i) l.StaticOrder[static_cast<size_t>(i)] = static_cast<int8_t>(i);
  std::sort(l.StaticOrder.begin(), l.StaticOrder.begin() + l.StaticCount, [&l](int8_t a, int8_t b) {
    const Fixed xa = l.Statics[static_cast<size_t>(a)].Bounds.Min.X;
    const Fixed xb = l.Statics[static_cast<size_t>(b)].Bounds.Min.X;
    // Equal edges fall back to the index, which leaves one possible order however the sort works.
    return xa != xb ? xa < xb : a < b;
  });
  l.GridCells.fill(0);
  if (l.StaticCount == 0) return;
  Aabb all = l.Statics[0].Bounds;
  for (int32_t i = 1; i < l.StaticCount; ++i) {
    const Aabb& b = l.Statics[static_cast<size_t>(i)].Bounds;
    all.Min = {std::min(all.Min.X, b.Min.X), std::min(all.Min.Y, b.Min.Y)};
    all.Max = {std::max(all.Max.X, b.Max.X), std::max(all.Max.Y, b.Max.Y)};
  }
  constexpr int64_t kSide = Layout::kGridSide;
  l.GridOrigin = all.Min;
  // The extra one makes the far edge fall inside the last cell: for a side of 8 and an extent of
  // 80 the cell is 11 wide, and 80 / 11 is cell 7. It also keeps the width from being zero.
  l.CellWidth = std::max<int64_t>(1, (all.Max.X.Raw - all.Min.X.Raw) / kSide + 1);
  l.CellHeight = std::max<int64_t>(1, (all.Max.Y.Raw - all.Min.Y.Raw) / kSide + 1);
  for (int32_t k = 0; k < l.StaticCount; ++k) {
    // Bits stand for places in the sorted order, so walking them from the lowest gives rising
    // Min.X. Any change to the order needs the grid rebuilt with it.
    const Aabb& b = l.Statics[static_cast<size_t>(l.StaticOrder[static_cast<size_t>(k)])].Bounds;
    const auto [x0, y0] = GridCell(l, b.Min);
    const auto [x1, y1] = GridCell(l, b.Max);
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x) l.GridCells[static_cast<size_t>(y * kSide + x)] |= uint64_t{1} << k;
  }
}

// Gives candidates only: a static may share a cell with the box and not overlap it, so the caller
// still compares boxes. None is missed, because the same clamped cells were used to fill the grid.
uint64_t World::Layout::StaticsNear(const Aabb& box) const {
  if (StaticCount == 0) return 0;
  const auto [x0, y0] = GridCell(*this, box.Min);
  const auto [x1, y1] = GridCell(*this, box.Max);
  uint64_t near = 0;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) near |= GridCells[static_cast<size_t>(y * kGridSide + x)];
  return near;
}

}  // namespace sim::physics
