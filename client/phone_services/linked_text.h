#pragma once
// A text on screen whose links can be hit by a tap: the index of the link under a
// screen position (-1 for none) and each link's identifier. The UI toolkit's
// label provides it.

#include <string>

#include "platform/engine/component.h"

struct PointerEventData {
  float x = 0;  // screen position of the tap, in pixels
  float y = 0;
};

class LinkedText : public engine::Component {
 public:
  virtual int FindIntersectingLink(float x, float y) const = 0;
  virtual std::string LinkId(int index) const = 0;

  // The identifier of the link under the tap, or empty when there is none.
  static std::string LinkUnder(const engine::Component& tapped, const PointerEventData& pointer);
};
