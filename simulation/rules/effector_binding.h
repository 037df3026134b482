#pragma once
// The settings and the body of each entity a per-step effector acts on, found
// once and then only checked: the settings are immutable assets and a body
// handle names its slot's generation, so a check costs a few compares where a
// lookup walks the asset map and the bodies. Every use is checked against the
// frame at hand, so frames copied, rolled back or restored find the same as a
// fresh lookup would.

#include <cstdint>
#include <vector>

#include "platform/sim/frame.h"
#include "platform/sim/physics_frame/physics_frame.h"

namespace rules {

template <class Settings>
class EffectorBinding {
 public:
  struct Bound {
    const Settings* Config = nullptr;  // null: the reference names no such settings
    sim::physics::BodyId Body;         // null: the entity has no body
  };

  // What entity e's reference `ref` resolves to, and e's body in `world` (which may be null).
  template <class Ref>
  Bound Find(const sim::Frame& f, const sim::physics::World* world, sim::EntityRef e, const Ref& ref) {
    if (e.Index < 0) return {};
    const size_t at = static_cast<size_t>(e.Index);
    if (at >= entries_.size()) entries_.resize(at + 1);
    Entry& entry = entries_[at];
    if (!(entry.Entity == e) || entry.ConfigId != ref.Id) {
      entry.Entity = e;
      entry.ConfigId = ref.Id;
      entry.Found.Config = ref.Resolve(f);
      entry.Found.Body = {};
    }
    if (world == nullptr) return {entry.Found.Config, {}};
    const sim::physics::Body* body = world->Get(entry.Found.Body);
    if (body == nullptr || body->Entity != sim::PhysicsEntityId(e)) entry.Found.Body = world->FindBody(sim::PhysicsEntityId(e));
    return entry.Found;
  }

 private:
  struct Entry {
    sim::EntityRef Entity = sim::EntityRef::None();
    int64_t ConfigId = 0;
    Bound Found;
  };
  std::vector<Entry> entries_;  // by entity index
};

}  // namespace rules
