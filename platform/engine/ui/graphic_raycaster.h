#pragma once
// The pointer hit tester of a canvas's drawing layer. A root canvas takes presses
// unless its hit tester is switched off; a canvas inside another one that overrides
// the sorting takes presses only through a hit tester of its own. Switching a
// screen's tester off and lifting one control onto a layer of its own (above a
// full-screen cover) leaves that one control pressable.

#include "platform/engine/component.h"

namespace engine::ui {

class GraphicRaycaster : public Component {};

}  // namespace engine::ui
