#pragma once
// How a rect transform's fields place its rect inside its parent's rect.
// Anchors and pivot are fractions of the parent's rect with (0, 0) at its top-left;
// anchoredPosition moves the pivot away from the anchors' reference point (+y down).

#include "platform/engine/ui/ui_types.h"

namespace engine::ui {

struct RectGeometry {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  Vec2 scale{1, 1};
  // Degrees clockwise on screen about the pivot. It turns what is drawn (children
  // turn with it); layout and pointer hits keep the unturned rect.
  float rotation = 0;
};

// The rect in the parent's own (unscaled) space.
Rect LocalRect(const RectGeometry& geometry, const Rect& parentRect);

// Maps a parent's space to canvas space: point -> offset + scale * point.
struct Placement {
  Vec2 offset{};
  Vec2 scale{1, 1};

  Vec2 Apply(Vec2 p) const { return offset + scale * p; }
  Rect Apply(const Rect& r) const {
    Vec2 tl = Apply(Vec2{r.x, r.y});
    return {tl.x, tl.y, r.width * scale.x, r.height * scale.y};
  }
  // The placement of a child's own space: its scale applies around its pivot point.
  Placement Child(const Rect& childLocal, const RectGeometry& geometry) const;
};

// The anchoredPosition and sizeDelta that give `local` exactly, keeping anchors and
// pivot: what a layout group writes when it places a child.
void SetLocalRect(RectGeometry& geometry, const Rect& local, const Rect& parentRect);

}  // namespace engine::ui
