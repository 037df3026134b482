#pragma once
// A trail behind a moving thing: the points it passed in the last `time` seconds,
// drawn as a band of discs that narrows and fades towards the oldest point. The
// owner feeds it the position each frame; only an emitting trail takes new points.

#include <vector>

#include "platform/engine/ui/quad_graphic.h"

namespace engine::fx {

class TrailRenderer : public ui::QuadGraphic {
 public:
  float time = 0.35f;            // seconds a point stays
  float minVertexDistance = 0.05f;
  float startWidth = 0.4f, endWidth = 0.05f;
  ui::Color startColor{1, 1, 1, 0.8f}, endColor{1, 1, 1, 0};
  bool emitting = true;

  struct Point {
    ui::Vec2 position;
    float age = 0;
  };

  // The thing is at `p` now.
  void Follow(ui::Vec2 p);
  void Clear() { points_.clear(); }
  void Age(float dt);
  const std::vector<Point>& Points() const { return points_; }

  void AppendQuadsAt(ui::Vec2 origin, float ySign, std::vector<ui::SpriteQuad>& out) const;
  void AppendQuads(const ui::Rect& rect, std::vector<ui::SpriteQuad>& out) const override;

 protected:
  void Update() override;

 private:
  std::vector<Point> points_;  // oldest first
  ui::Vec2 head_;
  bool hasHead_ = false;
};

}  // namespace engine::fx
