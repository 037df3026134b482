#pragma once
// Overlap queries against the world.

#include <cstdint>

namespace sim::physics {

enum QueryKinds : uint32_t {
  kQueryStatic = 1U << 0,
  kQueryTrigger = 1U << 1,
  kQueryKinematic = 1U << 2,
  kQueryDynamic = 1U << 3,
  kQueryAll = kQueryStatic | kQueryTrigger | kQueryKinematic | kQueryDynamic,
};

struct QueryFilter {
  uint32_t LayerMask = UINT32_MAX;
  uint32_t Kinds = kQueryAll;
};

enum class HitKind : int32_t { Static = 0, Body = 1 };

struct QueryHit {
  HitKind Kind = HitKind::Static;
  int32_t Index = -1;  // static collider index or body slot
  uint32_t Entity = 0;
  int32_t Reserved = 0;
};

}  // namespace sim::physics
