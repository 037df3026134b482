#pragma once
// A skeletal figure drawn in a UI rect: the figure's box is fitted into the rect
// (keeping its shape) with the root bone at the rect's centre. It plays its starting
// animation on track 0, and when an animator sits on the same object each state the
// animator enters plays that state's animation.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/skeleton/animation_state.h"
#include "platform/engine/skeleton/skeleton.h"
#include "platform/engine/ui/quad_graphic.h"

namespace engine::skeleton {

class SkeletonGraphic : public ui::QuadGraphic {
 public:
  std::string figure;             // the figure's file under the content folder
  std::string startingAnimation;  // empty: none
  bool startingLoop = true;
  float timeScale = 1;

  SkeletonGraphic() = default;
  SkeletonGraphic(const SkeletonGraphic& other);

  // Loads the figure now (otherwise when the object wakes); false with a logged error.
  bool Load();
  bool Loaded() const { return state_ != nullptr; }
  AnimationState* State() { return state_.get(); }
  Skeleton* Figure() { return skeleton_ ? &*skeleton_ : nullptr; }
  // Moves the animations on and poses the figure (Update does it each frame).
  void Advance(float dt);

  void AppendQuads(const ui::Rect& rect, std::vector<ui::SpriteQuad>& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::optional<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};

}  // namespace engine::skeleton
