/*
 * Turns one loaded figure into sprite quads for the UI. Loading creates a pose and an animation
 * state over the same shared data; each update then moves the state on and writes it into the
 * pose, and drawing only reads that pose. Start ties an animator's states to track 0. Until
 * loading succeeds, the later steps do nothing.
 */
#include "platform/engine/skeleton/skeleton_graphic.h"

#include <algorithm>

#include "platform/engine/animator.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace engine::skeleton {

// Copies the settings only; the copy has no pose or tracks until its own Load.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : ui::QuadGraphic(other), figure(other.figure), startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop), timeScale(other.timeScale) {}

bool SkeletonGraphic::Load() {
  if (state_) return true;
  LoadResult r = LoadSkeleton(figure);
  if (!r.data) {
    dflog::Error("skeletal figure not loaded: " + r.error);
    return false;
  }
  skeleton_.emplace(r.data);
  state_ = std::make_unique<AnimationState>(r.data);
  return true;
}

void SkeletonGraphic::Awake() { Load(); }

void SkeletonGraphic::Start() {
  if (!state_) return;
  if (auto* animator = GetComponent<Animator>()) {
    if (!animator->controller) animator->controller = skeleton_->Data().animator;
    // The token is checked first, because state_ can only be read while this component exists.
    animator->onStateEnter.AddListener([this, token = Token(), animator](const AnimatorState& s) {
      if (!*token || !state_) return;
      if (s.animation.empty()) {
        state_->ClearTrack(0);
        return;
      }
      if (TrackEntry* e = state_->SetAnimation(0, s.animation, s.loop))
        animator->SetStateDuration(e->animation->duration);
    });
  }
  // An animation already on track 0 wins over the starting one.
  if (!startingAnimation.empty() && !state_->Current(0)) state_->SetAnimation(0, startingAnimation, startingLoop);
  // A zero step poses the figure before its first Update.
  Advance(0);
}

void SkeletonGraphic::Advance(float dt) {
  if (!state_) return;
  state_->Update(dt * timeScale);
  state_->Apply(*skeleton_);
}

void SkeletonGraphic::Update() { Advance(static_cast<float>(GetRuntime().Time().deltaTime)); }

void SkeletonGraphic::AppendQuads(const ui::Rect& rect, std::vector<ui::SpriteQuad>& out) const {
  if (!skeleton_) return;
  const SkeletonData& data = skeleton_->Data();
  // One factor for both axes keeps the shape: a 200x100 box in a 400x400 rect gives min(2, 4) = 2.
  const float fit = std::min(rect.width / std::max(1.0f, data.size.x), rect.height / std::max(1.0f, data.size.y));
  const ui::Vec2 origin = rect.Center();
  for (size_t i = 0; i < data.slots.size(); ++i) {
    const Slot& slot = skeleton_->Slots()[i];
    if (slot.sprite.empty() || slot.color.a <= 0) continue;
    const SlotData& sd = data.slots[i];
    const Affine& world = skeleton_->Bones()[static_cast<size_t>(sd.bone)].world;
    const Vec2 at = world.Apply(sd.offset);
    const Vec2 scale = world.Scale();
    ui::SpriteQuad q;
    // Borrowed from the pose: the quad must not outlive it.
    q.sprite = &slot.sprite;
    q.circle = sd.circle;
    q.center = origin + at * fit;
    q.size = {sd.size.x * scale.x * fit, sd.size.y * scale.y * fit};
    q.rotation = world.RotationDegrees() + sd.rotation;
    q.color = slot.color;
    out.push_back(q);
  }
}

}  // namespace engine::skeleton
