#pragma once
// The match's informational overlays (goal animation, referee, foul banner,
// countdown) are shown over the play without taking presses: the buttons under
// them (Home, Curve) keep working while they are on.

#include "client/services/widget.h"
#include "platform/engine/canvas_group.h"

inline void LetPressesThrough(Widget& widget) {
  if (engine::CanvasGroup* group = widget._canvasGroup.Get()) {
    group->blocksRaycasts = false;
    group->interactable = false;
  }
}
