#pragma once
// The coach's pointer in the tutorial match: while the first player's turn waits
// for a shot it marks the disc to press ("CoachFrom"), where to drag it back to
// ("CoachTo") and moves the hand from the one to the other, so the player sees the
// press and the pull of a shot that heads for the goal. Shown and hidden by the
// tour's steps (the pointer's object active or not).

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/ui_types.h"

class CoachPointer : public engine::Component {
 public:
  static constexpr double kStrokeSeconds = 1.2;
  static constexpr float kFullPower = 25;

  engine::Ref<engine::GameObject> hand;
  engine::Ref<engine::GameObject> from;
  engine::Ref<engine::GameObject> to;
  // The slot the coach helps.
  int slot = 0;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  double time_ = 0;
};

// Puts the centre of `o` at `canvasPoint` (canvas space), keeping its size.
void PlaceCentreAt(engine::GameObject& o, engine::ui::Vec2 canvasPoint);
