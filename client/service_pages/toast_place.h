#pragma once
// Keeps a toast off what the player reads or presses: while the strip lies over a shown
// text or control of the screen, it is moved up or down to the place nearest its own
// edge's that covers fewer (none, where the screen has such a band); a screen dimmed
// under a popup's backdrop counts after the popup. Checked every frame, since the
// screen under it can change while it is up.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class ToastPlace : public engine::Component {
 public:
  // `panel`: the strip, a child of the toast moved by its anchored position's y.
  void Follow(engine::GameObject* panel, float home);
  // Moves the strip now when it covers something; true when it moved.
  bool Place();

 protected:
  void LateUpdate() override { Place(); }

 private:
  engine::Ref<engine::GameObject> panel_;
  float home_ = 0;
};
