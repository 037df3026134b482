#pragma once
// Something drawn: a colour and whether it catches pointer presses.

#include "platform/engine/component.h"
#include "platform/engine/ui/ui_types.h"

namespace engine::ui {

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
};

}  // namespace engine::ui
