#pragma once
// One figure's pose: the bones' current local transforms and the slots' current
// sprites and colours, with the world transform of every bone worked out from them.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/skeleton/skeleton_data.h"

namespace engine::skeleton {

// p -> (a x + b y + tx, c x + d y + ty), figure space.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;
  float RotationDegrees() const;
  Vec2 Scale() const;
};

struct Bone {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
  Affine world;
};

struct Slot {
  std::string sprite;
  Color color;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot>& Slots() const { return slots_; }

  void SetToSetupPose();
  // Parents come before children, so one pass in order is enough.
  void UpdateWorldTransform();

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
};

}  // namespace engine::skeleton
