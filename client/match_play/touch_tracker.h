#pragma once
// The fingers on the stadium as a phone reports them each frame: every finger
// that went down outside the UI, with its phase this frame (began, moved,
// stationary, ended), its place in canvas space and its movement since the last
// frame. A finger that ended is reported in the frame it ended and then dropped.

#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/ui/pointer.h"

namespace match_play {

struct FrameTouch {
  int fingerId = 0;
  engine::ui::TouchPhase phase = engine::ui::TouchPhase::Began;
  engine::ui::Vec2 position;
  engine::ui::Vec2 deltaPosition;
};

class TouchTracker {
 public:
  TouchTracker();
  ~TouchTracker();
  TouchTracker(const TouchTracker&) = delete;
  TouchTracker& operator=(const TouchTracker&) = delete;

  // This frame's touches, first finger first. Call once per frame.
  std::vector<FrameTouch> TakeFrame();
  // A touch as the event system receives it (also fed directly by tests).
  void Receive(const engine::ui::Touch& touch, bool overUi);

 private:
  struct Finger {
    FrameTouch touch;
    bool movedThisFrame = false;
  };
  std::vector<Finger> fingers_;
  engine::ListenerId listener_ = 0;
};

}  // namespace match_play
