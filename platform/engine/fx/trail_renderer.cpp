/*
 * Records the positions a moving thing passes and draws them as a row of discs. Follow appends
 * points at the back, Age drops those that have reached `time`, and AppendQuadsAt walks from the
 * oldest point towards the head. Update only ages, so positions enter solely through Follow.
 */
#include "platform/engine/fx/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/runtime.h"

namespace engine::fx {

void TrailRenderer::Follow(ui::Vec2 p) {
  // The head moves even when no point is stored, so the band still reaches towards the thing
  // between two vertices.
  head_ = p;
  hasHead_ = true;
  if (!emitting) return;
  if (!points_.empty()) {
    const ui::Vec2 d = p - points_.back().position;
    if (std::sqrt(d.x * d.x + d.y * d.y) < minVertexDistance) return;
  }
  points_.push_back({p, 0});
}

void TrailRenderer::Age(float dt) {
  for (Point& p : points_) p.age += dt;
  std::erase_if(points_, [this](const Point& p) { return p.age >= time; });
}

void TrailRenderer::AppendQuadsAt(ui::Vec2 origin, float ySign, std::vector<ui::SpriteQuad>& out) const {
  if (points_.empty()) return;
  auto quad = [&](ui::Vec2 at, float t) {
    const float w = startWidth + (endWidth - startWidth) * t;
    ui::SpriteQuad q;
    q.circle = true;
    q.center = {origin.x + at.x, origin.y + ySign * at.y};
    q.size = {w, w};
    q.color = {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
               startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
    out.push_back(q);
  };
  // Fill the gaps between points so the band has no holes at speed.
  for (size_t i = 0; i < points_.size(); ++i) {
    const Point& a = points_[i];
    const Point* b = i + 1 < points_.size() ? &points_[i + 1] : nullptr;
    const ui::Vec2 to = b ? b->position : (hasHead_ ? head_ : a.position);
    const float ageTo = b ? b->age : 0;
    const ui::Vec2 d = to - a.position;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Half the mean of the two widths: 0.1125 by default, so a gap of 0.5 gets four discs. At
    // least one disc is drawn for a point without a gap, and at most 16 bound the cost of a jump.
    const float step = std::max(0.01f, endWidth * 0.5f + (startWidth - endWidth) * 0.25f);
    const int n = std::clamp(static_cast<int>(len / step), 1, 16);
    for (int k = 0; k < n; ++k) {
      // `f` stays below 1, since the next point draws the disc at the segment's end; the last
      // segment stops just short of the head.
      const float f = static_cast<float>(k) / static_cast<float>(n);
      const float age = a.age + (ageTo - a.age) * f;
      quad(a.position + d * f, std::clamp(age / time, 0.0f, 1.0f));
    }
  }
}

void TrailRenderer::AppendQuads(const ui::Rect& rect, std::vector<ui::SpriteQuad>& out) const {
  AppendQuadsAt(rect.Center(), 1, out);
}

void TrailRenderer::Update() { Age(static_cast<float>(GetRuntime().Time().deltaTime)); }

}  // namespace engine::fx
