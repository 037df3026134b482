/*
 * Reduces circle contacts to one question: how far is the centre from the nearest point of the
 * other shape's core? Boxes and segments find that point first, circles use their own centre, and
 * FromCorePoint turns it into normal, gap and point. A centre inside a box has no such direction
 * and is handled apart. ShapesOverlap rejects by bounds, then reuses the circle test where it can
 * and has its own tests for the remaining pairs.
 */
#include "platform/sim/physics/collide.h"

#include "platform/sim/physics/fixed_ops.h"

namespace sim::physics {
namespace {

using detail::Div;

// Normal and gap from a circle to the core point q of a shape whose surface
// lies `coreRadius` beyond q; `fallback` is the normal when q is the centre.
bool FromCorePoint(FixedVector2 centre, Fixed radius, FixedVector2 q, Fixed coreRadius, FixedVector2 fallback,
                   Fixed maxSeparation, Manifold& out) {
  const FixedVector2 d = q - centre;
  const Fixed reach = radius + coreRadius + maxSeparation;
  // The sign is tested first because squaring would hide a negative reach. Comparing squares also
  // rejects distant shapes before the magnitude is computed.
  if (reach.Raw < 0 || d.SqrMagnitude() > reach * reach) return false;
  const Fixed dist = d.Magnitude();
  // Coinciding points give no direction and would divide by zero, hence the fallback.
  const FixedVector2 n = dist.Raw == 0 ? fallback : FixedVector2{Div(d.X, dist), Div(d.Y, dist)};
  out.Normal = n;
  out.Separation = dist - radius - coreRadius;
  // Steps back from the core to the surface: a core point at (0, 1) with thickness 1/4 and normal
  // +Y gives (0, 3/4).
  out.Point = q - n * coreRadius;
  return true;
}

bool CircleBox(FixedVector2 c, Fixed r, const Shape& box, Fixed maxSeparation, Manifold& out) {
  const FixedVector2 lo = box.A - box.B;
  const FixedVector2 hi = box.A + box.B;
  const FixedVector2 q{fmath::Clamp(c.X, lo.X, hi.X), fmath::Clamp(c.Y, lo.Y, hi.Y)};
  // Clamping changes the centre only when it lies outside, so equality means inside or exactly on
  // a face.
  if (!(q == c)) return FromCorePoint(c, r, q, Fixed::Zero, FixedVector2::Right, maxSeparation, out);
  // The centre is inside: leave through the nearest face.
  const Fixed left = c.X - lo.X;
  const Fixed right = hi.X - c.X;
  const Fixed down = c.Y - lo.Y;
  const Fixed up = hi.Y - c.Y;
  Fixed depth = left;
  // The normal points from the circle into the box, opposite to the way out, so leaving by the
  // left face gives +X. The strict comparisons below let the earlier face win a tie.
  out.Normal = FixedVector2::Right;
  out.Point = {lo.X, c.Y};
  if (right < depth) { depth = right; out.Normal = -FixedVector2::Right; out.Point = {hi.X, c.Y}; }
  if (down < depth) { depth = down; out.Normal = FixedVector2::Up; out.Point = {c.X, lo.Y}; }
  if (up < depth) { depth = up; out.Normal = -FixedVector2::Up; out.Point = {c.X, hi.Y}; }
  // The circle must travel the depth plus its whole radius to come clear: depth 0.1 and radius 0.5
  // give -0.6.
  out.Separation = -(depth + r);
  return true;
}

FixedVector2 ClosestOnSegment(FixedVector2 p, FixedVector2 a, FixedVector2 b) {
  const FixedVector2 ab = b - a;
  const Fixed len2 = ab.SqrMagnitude();
  if (len2.Raw == 0) return a;
  // Clamping keeps the point between the ends. For p (0, 0) and a segment from (3, 0) to (9, 0), t
  // is -18/36, clamped to 0, which yields a.
  const Fixed t = fmath::Clamp01(Div((p - a).Dot(ab), len2));
  return a + ab * t;
}

bool CircleSegment(FixedVector2 c, Fixed r, const Shape& seg, Fixed maxSeparation, Manifold& out) {
  const FixedVector2 q = ClosestOnSegment(c, seg.A, seg.B);
  FixedVector2 fallback = (seg.B - seg.A).Perpendicular().Normalized();
  // A segment of zero length has no perpendicular.
  if (fallback.IsZero()) fallback = FixedVector2::Right;
  return FromCorePoint(c, r, q, seg.Radius, fallback, maxSeparation, out);
}

// Side of p against the line a->b: -1, 0 or 1.
int Orientation(FixedVector2 a, FixedVector2 b, FixedVector2 p) {
  const Fixed cross = (b - a).Cross(p - a);
  return cross.Raw > 0 ? 1 : (cross.Raw < 0 ? -1 : 0);
}

// Counts proper crossings only: an end lying on the other line makes a product 0 and returns
// false, leaving that case to the end tests in SegmentSegment.
bool SegmentsCross(FixedVector2 a, FixedVector2 b, FixedVector2 c, FixedVector2 d) {
  return Orientation(a, b, c) * Orientation(a, b, d) < 0 && Orientation(c, d, a) * Orientation(c, d, b) < 0;
}

bool SegmentSegment(const Shape& s, const Shape& t) {
  if (SegmentsCross(s.A, s.B, t.A, t.B)) return true;
  Manifold m;
  const Shape asSegment = Shape::Segment(t.A, t.B, t.Radius);
  const Fixed gap = -Fixed::FromRaw(1);
  // Segments that do not cross are closest at an end of one of them, so testing the four ends as
  // circles against the other segment is enough.
  return CollideCircle(s.A, s.Radius, asSegment, gap, m) || CollideCircle(s.B, s.Radius, asSegment, gap, m) ||
         CollideCircle(t.A, t.Radius, Shape::Segment(s.A, s.B, s.Radius), gap, m) ||
         CollideCircle(t.B, t.Radius, Shape::Segment(s.A, s.B, s.Radius), gap, m);
}

// A thick segment against a box: the segment's core must touch the box grown
// by the thickness (slightly generous at the box's corners).
bool SegmentBox(const Shape& seg, const Shape& box) {
  const FixedVector2 grow{seg.Radius, seg.Radius};
  const FixedVector2 lo = box.A - box.B - grow;
  const FixedVector2 hi = box.A + box.B + grow;
  // Liang-Barsky clip of the open segment against the open box.
  const FixedVector2 d = seg.B - seg.A;
  Fixed t0 = Fixed::Zero;
  Fixed t1 = Fixed::One;
  // A negative p means the segment enters across that side and raises t0; a positive one means it
  // leaves and lowers t1. From (-5, 0) to (5, 0) against a box of half size 1, X leaves t from 0.4
  // to 0.6.
  const Fixed p[4] = {-d.X, d.X, -d.Y, d.Y};
  const Fixed q[4] = {seg.A.X - lo.X, hi.X - seg.A.X, seg.A.Y - lo.Y, hi.Y - seg.A.Y};
  for (int i = 0; i < 4; ++i) {
    if (p[i].Raw == 0) {
      // Parallel to this side: the segment is either strictly within it along its whole length or
      // misses the box.
      if (q[i].Raw <= 0) return false;
      continue;
    }
    const Fixed t = Div(q[i], p[i]);
    if (p[i].Raw < 0) {
      t0 = fmath::Max(t0, t);
    } else {
      t1 = fmath::Min(t1, t);
    }
    if (t0 >= t1) return false;
  }
  return true;
}

}  // namespace

bool CollideCircle(FixedVector2 centre, Fixed radius, const Shape& other, Fixed maxSeparation, Manifold& out) {
  switch (other.Type) {
    case ShapeType::Circle:
      return FromCorePoint(centre, radius, other.A, other.Radius, FixedVector2::Right, maxSeparation, out);
    case ShapeType::Box:
      return CircleBox(centre, radius, other, maxSeparation, out);
    case ShapeType::Segment:
      return CircleSegment(centre, radius, other, maxSeparation, out);
  }
  return false;
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
  if (!BoundsOf(a).Overlaps(BoundsOf(b))) return false;
  Manifold m;
  // The smallest negative gap, so surfaces that exactly touch fail the reach test.
  const Fixed gap = -Fixed::FromRaw(1);
  if (a.Type == ShapeType::Circle) return CollideCircle(a.A, a.Radius, b, gap, m);
  if (b.Type == ShapeType::Circle) return CollideCircle(b.A, b.Radius, a, gap, m);
  if (a.Type == ShapeType::Box && b.Type == ShapeType::Box) {
    const Aabb x = BoundsOf(a);
    const Aabb y = BoundsOf(b);
    return x.Min.X < y.Max.X && y.Min.X < x.Max.X && x.Min.Y < y.Max.Y && y.Min.Y < x.Max.Y;
  }
  if (a.Type == ShapeType::Segment && b.Type == ShapeType::Segment) return SegmentSegment(a, b);
  // Circles and equal types have returned by now, so one shape is a segment and the other a box.
  return a.Type == ShapeType::Segment ? SegmentBox(a, b) : SegmentBox(b, a);
}

Shape Shape::Translated(FixedVector2 by) const {
  Shape s = *this;
  s.A += by;
  // B is a position only for a segment; a box keeps its half extents there, which must not move.
  if (Type == ShapeType::Segment) s.B += by;
  return s;
}

// Measured from the origin, not from the shape's own centre. For a box it is an upper bound:
// centre (1, 0) with half extents (3, 4) gives 6, though the farthest corner is about 5.66 away.
Fixed Shape::BoundingRadius() const {
  switch (Type) {
    case ShapeType::Circle:
      return A.Magnitude() + Radius;
    case ShapeType::Box:
      return A.Magnitude() + B.Magnitude();
    case ShapeType::Segment:
      return fmath::Max(A.Magnitude(), B.Magnitude()) + Radius;
  }
  return Fixed::Zero;
}

Aabb BoundsOf(const Shape& s) {
  switch (s.Type) {
    case ShapeType::Circle: {
      const FixedVector2 r{s.Radius, s.Radius};
      return {s.A - r, s.A + r};
    }
    case ShapeType::Box:
      return {s.A - s.B, s.A + s.B};
    case ShapeType::Segment: {
      const FixedVector2 r{s.Radius, s.Radius};
      const FixedVector2 lo{fmath::Min(s.A.X, s.B.X), fmath::Min(s.A.Y, s.B.Y)};
      const FixedVector2 hi{fmath::Max(s.A.X, s.B.X), fmath::Max(s.A.Y, s.B.Y)};
      return {lo - r, hi + r};
    }
  }
  return {};
}

}  // namespace sim::physics
