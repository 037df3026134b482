#pragma once
// Turns the match camera's picture: upside down (flip), left to right (mirror), or
// both, a half turn. Touches go through the same camera, so a pulled disc still
// flies away from the finger.

#include "platform/engine/component.h"

class FlipAndMirror : public engine::Component {
 public:
  // From the plain view each time: flip and mirror, mirror only, flip only, or neither.
  void FlipAndMirrorMainCamera(bool flip, bool mirror);

 protected:
  // The next match scene starts with the plain view.
  void OnDestroy() override;
};
