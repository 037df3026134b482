#pragma once
// A call's picture in its view: the view is turned so the picture stands as the
// camera that took it did.

#include "platform/engine/ui/image.h"

// Turns the image's rect by `degrees` (clockwise on screen); an image without a rect is left alone.
void TurnView(engine::ui::Image* image, int degrees);
