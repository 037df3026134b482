#pragma once
// Static colliders: walls, posts, nets, and the goal triggers.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/sim/physics/shape.h"

namespace sim::physics {

inline constexpr int kMaxStatics = 64;  // one bit each in Body::TouchingStatics
inline constexpr int kStaticNameSize = 32;
inline constexpr int kStaticTagSize = 16;

struct StaticDesc {
  Shape Geometry;
  int32_t Layer = 0;
  bool Trigger = false;  // reports bodies entering it and never pushes them
  uint32_t Entity = 0;   // the caller's id of the entity that owns it, 0 for map colliders
  Fixed Restitution;
  std::string_view Name;
  std::string_view Tag;
};

enum StaticFlags : uint32_t {
  kStaticUsed = 1U << 0,
  kStaticTrigger = 1U << 1,
};

struct StaticCollider {
  Shape Geometry;
  int32_t Layer = 0;
  uint32_t Flags = 0;
  uint32_t Entity = 0;
  uint32_t Reserved = 0;
  Fixed Restitution;
  Aabb Bounds;
  std::array<char, kStaticNameSize> Name{};
  std::array<char, kStaticTagSize> Tag{};

  bool Trigger() const { return (Flags & kStaticTrigger) != 0; }
  std::string_view NameView() const { return {Name.data()}; }
  std::string_view TagView() const { return {Tag.data()}; }
};

}  // namespace sim::physics
