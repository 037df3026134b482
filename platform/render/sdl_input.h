#pragma once
// SDL events to game input. The left mouse button is the first finger; the right
// button is a second finger (for the two-finger fine aim); Escape is the phone's
// back button.

#include "platform/render/input_event.h"

namespace render {

class SdlCanvas;

class SdlInput final : public InputSource {
 public:
  explicit SdlInput(SdlCanvas& canvas);
  ~SdlInput() override;
  std::vector<InputEvent> Poll() override;

 private:
  SdlCanvas& canvas_;
  bool down_[2] = {false, false};
  bool paused_ = false;
  // A Paused or Resumed event when the game's being out of sight changes.
  void SetPaused(bool paused, std::vector<InputEvent>& out);
};

}  // namespace render
