#pragma once
// The sizing rules of layout groups, on plain numbers: each child brings its
// minimum, preferred and flexible size along an axis, the group hands back the
// position and size of every child inside its own rect.

#include <vector>

#include "platform/engine/ui/ui_types.h"

namespace engine::ui {

struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Where children sit when they do not fill the group: 0 start, 0.5 middle, 1 end.
struct Alignment {
  float x = 0;
  float y = 0;
};

struct LinearLayoutSettings {
  bool vertical = true;
  Padding padding;
  float spacing = 0;
  Alignment alignment;
  bool controlWidth = true;
  bool controlHeight = true;
  bool expandWidth = true;
  bool expandHeight = true;
};

struct ChildLayout {
  LayoutSizes width;
  LayoutSizes height;
  Vec2 currentSize;  // kept along an axis the group does not control
};

// The children's rects in the group's local space, whose rect is `group`.
std::vector<Rect> LinearLayout(const LinearLayoutSettings& layout, const Rect& group,
                               const std::vector<ChildLayout>& children);
// The group's own sizes along one axis, for content fitting and nested groups.
LayoutSizes LinearLayoutSizes(const LinearLayoutSettings& layout, bool vertical,
                              const std::vector<ChildLayout>& children);

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct GridLayoutSettings {
  Padding padding;
  Vec2 cellSize{100, 100};
  Vec2 spacing{};
  Alignment alignment;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 1;
};

int GridColumns(const GridLayoutSettings& layout, float groupWidth, int childCount);
std::vector<Rect> GridLayout(const GridLayoutSettings& layout, const Rect& group, int childCount);
Vec2 GridPreferredSize(const GridLayoutSettings& layout, float groupWidth, int childCount);

}  // namespace engine::ui
