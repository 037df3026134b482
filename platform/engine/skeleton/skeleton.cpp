/*
 * Turns the bones' local position, rotation and scale into world transforms. The constructor sizes
 * bones and slots from the shared data, whose indexes they follow, then sets the setup pose and
 * computes the transforms once. After changing a bone, call UpdateWorldTransform, as the world
 * values stay as they were until then.
 */
#include "platform/engine/skeleton/skeleton.h"

#include <cmath>
#include <numbers>

namespace engine::skeleton {
namespace {
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;
}

// Applies o first, then this one, so parent * local takes a bone's point to world space.
Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
          a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
}

float Affine::RotationDegrees() const { return std::atan2(c, a) * kDegrees; }

Vec2 Affine::Scale() const { return {std::sqrt(a * a + c * c), std::sqrt(b * b + d * d)}; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  slots_.resize(data_->slots.size());
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones_[i].position = b.position;
    bones_[i].rotation = b.rotation;
    bones_[i].scale = b.scale;
  }
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].sprite = data_->slots[i].sprite;
    slots_[i].color = data_->slots[i].color;
  }
}

void Skeleton::UpdateWorldTransform() {
  // Parents must come before their children in the list, since a child reads its parent's finished
  // world transform.
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& bone = bones_[i];
    const float r = bone.rotation / kDegrees;
    const float cs = std::cos(r), sn = std::sin(r);
    // Screen space (y down): a positive angle turns clockwise.
    const Affine local{cs * bone.scale.x, -sn * bone.scale.y, sn * bone.scale.x, cs * bone.scale.y,
                       bone.position.x, bone.position.y};
    const int parent = data_->bones[i].parent;
    bone.world = parent >= 0 ? bones_[static_cast<size_t>(parent)].world * local : local;
  }
}

}  // namespace engine::skeleton
