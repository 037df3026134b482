/*
 * Finds the colliders that a placed shape touches by scanning the statics and then the body slots,
 * each in index order, so hits come out in a fixed order. Both loops filter by kind and layer
 * before testing geometry and share one lambda that records and counts.
 */
#include "platform/sim/physics/collide.h"
#include "platform/sim/physics/world.h"

namespace sim::physics {

int32_t World::Overlap(const Shape& shape, FixedVector2 at, const QueryFilter& filter,
                       std::span<QueryHit> hits) const {
  const Shape placed = shape.Translated(at);
  const Aabb bounds = BoundsOf(placed);
  int32_t count = 0;
  auto hit = [&](HitKind kind, int32_t index, uint32_t entity) {
    // Counting goes on when the span is full, so the result can exceed hits.size(); an empty span
    // just counts.
    if (static_cast<size_t>(count) < hits.size()) hits[static_cast<size_t>(count)] = QueryHit{kind, index, entity, 0};
    ++count;
  };
  for (int32_t i = 0; i < layout_->StaticCount; ++i) {
    const StaticCollider& s = layout_->Statics[static_cast<size_t>(i)];
    const uint32_t kind = s.Trigger() ? kQueryTrigger : kQueryStatic;
    if ((filter.Kinds & kind) == 0 || (filter.LayerMask & LayerBit(s.Layer)) == 0) continue;
    // The cheap bounds test spares most distant statics the exact one.
    if (bounds.Overlaps(s.Bounds) && ShapesOverlap(placed, s.Geometry)) hit(HitKind::Static, i, s.Entity);
  }
  for (int32_t i = 0; i < bodySlots_; ++i) {
    const Body& b = bodies_[static_cast<size_t>(i)];
    if (!b.Used()) continue;
    const uint32_t kind = b.Kinematic() ? kQueryKinematic : kQueryDynamic;
    if ((filter.Kinds & kind) == 0 || (filter.LayerMask & LayerBit(b.Layer)) == 0) continue;
    if (ShapesOverlap(placed, Shape::Circle(b.Position, b.Radius))) hit(HitKind::Body, i, b.Entity);
  }
  return count;
}

int32_t World::OverlapCircleStatics(FixedVector2 centre, Fixed radius, uint32_t layerMask,
                                    std::span<QueryHit> hits) const {
  // Centred on the origin because Overlap moves the shape by centre; triggers are left out by
  // kind.
  return Overlap(Shape::Circle({}, radius), centre, QueryFilter{layerMask, kQueryStatic}, hits);
}

}  // namespace sim::physics
