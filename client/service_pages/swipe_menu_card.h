#pragma once
// A carousel of the cards below it, driven by a scroll bar: when the pointer lets go,
// the bar eases to the card whose band holds the last value, and that card grows
// while the others shrink.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/slider.h"

class Swipe_MenuCard : public engine::Component {
 public:
  engine::Ref<engine::ui::Slider> scrollBar;
  // Whether the pointer is held down (default: any touch is active).
  std::function<bool()> pointerHeld;

  float RememberedValue() const { return scroll_pos_; }

 protected:
  void FixedUpdate() override;

 private:
  float scroll_pos_ = 0;
};
