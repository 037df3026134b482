#pragma once
// Layout groups place the active children of their object: in a column, in a row,
// or in a grid of equal cells. Children that carry a LayoutElement with ignoreLayout
// keep their own place.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ui/layout_math.h"

namespace engine::ui {

class LayoutGroup : public Component {
 public:
  // The children this group places, in sibling order.
  std::vector<GameObject*> LayoutChildren() const;
  virtual LayoutSizes Sizes(bool vertical) const = 0;
  // Places the children inside `own`, the group's rect in its own space.
  virtual void Arrange(const Rect& own) = 0;
};

class LinearLayoutGroup : public LayoutGroup {
 public:
  LinearLayoutSettings layout;
  LayoutSizes Sizes(bool vertical) const override;
  void Arrange(const Rect& own) override;

 protected:
  explicit LinearLayoutGroup(bool vertical) { layout.vertical = vertical; }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  GridLayoutSettings layout;
  LayoutSizes Sizes(bool vertical) const override;
  void Arrange(const Rect& own) override;
};

// Sizes its own object to what its contents ask for, on each axis it fits.
class ContentSizeFitter : public Component {
 public:
  enum class Fit { Unconstrained, MinSize, PreferredSize };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;
};

// Keeps the object's rect at a width-to-height ratio, centred in its parent: inside
// it (FitInParent) or covering it, cut at the edges (EnvelopeParent, for backgrounds
// that must not stretch on a screen of another shape).
class AspectRatioFitter : public Component {
 public:
  enum class Mode { None, FitInParent, EnvelopeParent };
  Mode aspectMode = Mode::None;
  float aspectRatio = 1;
};

}  // namespace engine::ui
