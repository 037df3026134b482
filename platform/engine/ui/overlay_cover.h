#pragma once
// What a box drawn over the screen (a toast, a banner) lies on: the shown texts and
// controls a player reads or presses, apart from the box's own. Only what is drawn
// after the last screen-wide backdrop counts, as for the layout rules.

#include <vector>

#include "platform/engine/ui/ui_types.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

struct NeededItem {
  GameObject* object = nullptr;
  Rect rect;  // the part that can be seen: a label's letters, a control's box
};

// The shown texts (with something written) and controls outside `apart` and its children;
// with `underBackdrops`, those of the screens a popup's backdrop dims as well.
std::vector<NeededItem> NeededItems(const GameObject* apart, bool underBackdrops = false);

// The union of what the object and its children draw (of particles, the ones not faded
// out); empty when they draw nothing.
Rect DrawnBox(const GameObject& object);

// The items the box lies over by more than a sliver.
std::vector<const NeededItem*> CoveredBy(const Rect& box, const std::vector<NeededItem>& items);

}  // namespace engine::ui
