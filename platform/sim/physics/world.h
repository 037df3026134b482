#pragma once
// The physics world: a value type whose whole state is fixed arrays of plain
// records, so copying a world copies its state and nothing else. Integers and
// Fixed only: every peer and compiler computes the same steps.

#include <array>
#include <memory>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/sim/physics/body.h"
#include "platform/sim/physics/layers.h"
#include "platform/sim/physics/query.h"
#include "platform/sim/physics/reports.h"
#include "platform/sim/physics/static_collider.h"
#include "platform/sim/physics/world_settings.h"

namespace sim::physics {

class World {
 public:
  World();
  World(const World&) = default;
  World(World&&) = default;
  World& operator=(World&&) = default;
  // A frame copy each step: the bodies by the block copy, the map's layout (shared, most
  // often the same) kept without the two atomic count changes of a shared_ptr copy.
  World& operator=(const World& other) noexcept;

  WorldSettings& Settings() { return settings_; }
  const WorldSettings& Settings() const { return settings_; }
  // The layers and the static colliders are what the map builds once: frames
  // copied from one another share them, and changing them gives this world its own.
  CollisionLayers& MutableLayers() { return MutableLayout().Layers; }
  const CollisionLayers& Layers() const { return layout_->Layers; }

  // Bodies. AddBody gives a null id when the world is full or the desc is
  // unusable (radius or mass not positive, layer outside 0..31).
  BodyId AddBody(const BodyDesc& desc);
  bool RemoveBody(BodyId id);
  bool IsValid(BodyId id) const;
  const Body* Get(BodyId id) const;  // nullptr for a stale or null id
  BodyId FindBody(uint32_t entity) const;
  // Slots 0..BodySlotCount()-1; unused slots give a null id.
  int32_t BodySlotCount() const { return bodySlots_; }
  BodyId BodyAt(int32_t slot) const;

  // A zero impulse or force wakes nothing; kinematic bodies ignore both.
  void AddLinearImpulse(BodyId id, FixedVector2 impulse);
  void AddAngularImpulse(BodyId id, Fixed impulse);
  void AddForce(BodyId id, FixedVector2 force);
  void AddTorque(BodyId id, Fixed torque);
  void SetPosition(BodyId id, FixedVector2 position);  // wakes the body when it moves
  void SetRotation(BodyId id, Fixed radians);
  void SetVelocity(BodyId id, FixedVector2 velocity);  // a non-zero velocity wakes a sleeper
  void SetAngularVelocity(BodyId id, Fixed velocity);
  void SetKinematic(BodyId id, bool kinematic);
  void SetLayer(BodyId id, int32_t layer);  // ignored outside 0..31
  void SetLinearDrag(BodyId id, Fixed drag);
  void SetAngularDrag(BodyId id, Fixed drag);
  void SetRestitution(BodyId id, Fixed restitution);
  void WakeUp(BodyId id);
  void PutToSleep(BodyId id);
  bool IsSleeping(BodyId id) const;
  bool AllBodiesSleeping() const;
  // Stops every body (velocity and angular velocity); forces already added
  // still act in the next step. Sleep is not changed.
  void ClearAllVelocities();

  // Static colliders; AddStatic gives -1 when the world is full or the desc is
  // unusable (name or tag too long, layer outside 0..31, negative sizes).
  int32_t AddStatic(const StaticDesc& desc);
  int32_t StaticCount() const { return layout_->StaticCount; }
  // index from 0 to StaticCount() - 1, as reports and queries give it.
  const StaticCollider& GetStatic(int32_t index) const { return layout_->Statics[static_cast<size_t>(index)]; }
  // The first static with this name, or -1.
  int32_t FindStatic(std::string_view name) const;

  // One step of dt seconds: forces, drag, then substeps of broad phase,
  // narrow phase, solve and integration, then sleep. Reports go to `reports`
  // (cleared first) when given.
  void Step(Fixed dt, StepReports* reports = nullptr);

  // Colliders overlapping `shape` placed at `at` (rotation 0), counted and,
  // as far as room allows, listed in `hits` (statics first, by index, then
  // bodies by slot). Bodies on layers outside the mask are not seen.
  int32_t Overlap(const Shape& shape, FixedVector2 at, const QueryFilter& filter,
                  std::span<QueryHit> hits = {}) const;
  // Solid static colliders (no triggers) touching the circle.
  int32_t OverlapCircleStatics(FixedVector2 centre, Fixed radius, uint32_t layerMask,
                               std::span<QueryHit> hits = {}) const;

  // The state as a little-endian byte stream, field by field.
  void WriteState(std::vector<uint8_t>& out) const;
  // Replaces the state with one read from WriteState's bytes; false (and the
  // world unchanged) for bytes that are short, long or out of range.
  bool ReadState(std::span<const uint8_t> in);
  // Hash64 of WriteState's bytes, without building them.
  uint64_t Checksum() const;
  // The per-step state for the frame's checksum: the fields WriteState writes, as three
  // blocks (each is its fields in order, without padding).
  template <class Hasher>
  void HashState(Hasher& h) const {
    static_assert(std::has_unique_object_representations_v<WorldSettings>);
    static_assert(std::has_unique_object_representations_v<Body>);
    h.AddValue(settings_);
    h.AddValue(bodySlots_);
    h.AddInPlace(bodies_.data(), sizeof(Body) * static_cast<size_t>(bodySlots_));
  }

 private:
  friend struct StateAccess;
  friend class StepRunner;

 public:
  // Set once when the map is built, not per-step state: not streamed, not hashed.
  struct Layout {
    CollisionLayers Layers;
    int32_t StaticCount = 0;
    std::array<StaticCollider, kMaxStatics> Statics{};
    // Indices by Bounds.Min.X for the sweep.
    std::array<int8_t, kMaxStatics> StaticOrder{};
    // A grid over the statics' bounds: each cell has a bit for every place in StaticOrder whose
    // bounds touch it, so a body meets only the statics of the cells its box touches.
    static constexpr int32_t kGridSide = 8;
    FixedVector2 GridOrigin;
    int64_t CellWidth = 1;  // raw units
    int64_t CellHeight = 1;
    std::array<uint64_t, kGridSide * kGridSide> GridCells{};
    // The places in StaticOrder of the statics whose bounds may touch the box (a superset,
    // never missing one that does).
    uint64_t StaticsNear(const Aabb& box) const;
  };
  // The statics, their sweep order and grid, as the map built them.
  const Layout& StaticLayout() const { return *layout_; }

 private:

  Body* Mutable(BodyId id);
  void Wake(Body& b);
  Layout& MutableLayout();
  void SortStatics();

  // Each member is copied by operator= too.
  WorldSettings settings_;
  int32_t bodySlots_ = 0;
  std::array<Body, kMaxBodies> bodies_{};
  std::shared_ptr<const Layout> layout_;
};

// FNV-1a over 64-bit words: the bytes are cut into little-endian 8-byte
// words (the last one padded with zeros), each folded in as
// hash = (hash ^ word) * prime, and the byte count folded in last.
class Hasher {
 public:
  void Add(uint8_t byte) { Add(byte, 1); }
  // The low `bytes` bytes of v (1..8; the others zero), little-endian.
  void Add(uint64_t v, int bytes) {
    count_ += static_cast<uint64_t>(bytes);
    word_ |= v << (8 * fill_);
    const int room = 8 - fill_;
    if (bytes < room) {
      fill_ += bytes;
      return;
    }
    hash_ = (hash_ ^ word_) * kPrime;
    fill_ = bytes - room;
    word_ = fill_ == 0 ? 0 : v >> (8 * room);
  }
  uint64_t Finish() const {
    Hasher h = *this;
    if (h.fill_ != 0) h.Fold();
    return (h.hash_ ^ h.count_) * kPrime;
  }

 private:
  static constexpr uint64_t kPrime = 0x100000001b3ULL;
  void Fold() {
    hash_ = (hash_ ^ word_) * kPrime;
    word_ = 0;
    fill_ = 0;
  }
  uint64_t hash_ = 0xcbf29ce484222325ULL;
  uint64_t word_ = 0;
  uint64_t count_ = 0;
  int fill_ = 0;
};

uint64_t Hash64(std::span<const uint8_t> bytes);

// Asked for many times per step: inline.
inline const Body* World::Get(BodyId id) const {
  if (id.Index < 0 || id.Index >= bodySlots_) return nullptr;
  const Body& b = bodies_[static_cast<size_t>(id.Index)];
  return b.Used() && b.Generation == id.Generation ? &b : nullptr;
}

inline BodyId World::BodyAt(int32_t slot) const {
  if (slot < 0 || slot >= bodySlots_) return {};
  const Body& b = bodies_[static_cast<size_t>(slot)];
  return b.Used() ? BodyId{slot, b.Generation} : BodyId{};
}

}  // namespace sim::physics
