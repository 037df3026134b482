/*
 * Maps layer names to bits and keeps the collision matrix as one 32-bit mask per layer.
 * SetCollision writes both masks of a pair, which keeps the matrix symmetric, and IgnoreAll goes
 * through it. Find reads the names in index order, so a name given to two layers resolves to the
 * lower one.
 */
#include "platform/sim/physics/layers.h"

#include <cstring>

namespace sim::physics {

CollisionLayers::CollisionLayers() {
  Masks.fill(UINT32_MAX);
  SetName(0, "Default");
}

bool CollisionLayers::SetName(int32_t layer, std::string_view name) {
  // The longest name is 23 characters: Name finds the end by the terminating zero, which needs the
  // last place.
  if (!IsValid(layer) || name.size() >= kLayerNameSize) return false;
  auto& slot = Names[static_cast<size_t>(layer)];
  slot.fill(0);
  if (!name.empty()) std::memcpy(slot.data(), name.data(), name.size());
  return true;
}

std::string_view CollisionLayers::Name(int32_t layer) const {
  if (!IsValid(layer)) return {};
  return {Names[static_cast<size_t>(layer)].data()};
}

int32_t CollisionLayers::Find(std::string_view name) const {
  // Unnamed layers read as empty, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int32_t i = 0; i < kLayerCount; ++i) {
    if (Name(i) == name) return i;
  }
  return -1;
}

uint32_t CollisionLayers::MaskOf(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  for (const std::string_view n : names) mask |= LayerBit(Find(n));
  return mask;
}

void CollisionLayers::SetCollision(int32_t a, int32_t b, bool collide) {
  if (!IsValid(a) || !IsValid(b)) return;
  auto& ma = Masks[static_cast<size_t>(a)];
  auto& mb = Masks[static_cast<size_t>(b)];
  if (collide) {
    ma |= LayerBit(b);
    mb |= LayerBit(a);
  } else {
    ma &= ~LayerBit(b);
    mb &= ~LayerBit(a);
  }
}

void CollisionLayers::IgnoreAll(int32_t layer) {
  for (int32_t other = 0; other < kLayerCount; ++other) SetCollision(layer, other, false);
}

}  // namespace sim::physics
