#pragma once
// Clips the drawing and the pointer presses of everything under its object to the
// object's rect (the viewport of a scroll view).

#include "platform/engine/component.h"

namespace engine::ui {

class RectMask2D : public Component {};

}  // namespace engine::ui
