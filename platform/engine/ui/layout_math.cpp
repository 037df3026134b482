/*
 * Turns the sizes children ask for into rects, for a row or column and for a grid, keeping no
 * state between calls. LinearLayout runs the same placement once across and once down, and the
 * Axis passed in picks the fields that count. Each pass first totals the group with
 * LinearLayoutSizes, which sees the children through the same ChildSizes as the placement, so
 * totals and cells agree. The grid functions share GridColumns, so preferred size and placed cells
 * wrap alike at the same width.
 */
#include "platform/engine/ui/layout_math.h"

#include <algorithm>

namespace engine::ui {
namespace {

// The direction being measured, which is not the direction the group stacks in: that one is
// LinearLayoutSettings::vertical.
struct Axis {
  bool vertical;
  float Pad(const Padding& p) const { return vertical ? p.top + p.bottom : p.left + p.right; }
  float Start(const Padding& p) const { return vertical ? p.top : p.left; }
  float Align(const Alignment& a) const { return vertical ? a.y : a.x; }
  const LayoutSizes& Sizes(const ChildLayout& c) const { return vertical ? c.height : c.width; }
  float Current(const ChildLayout& c) const { return vertical ? c.currentSize.y : c.currentSize.x; }
  float Extent(const Rect& r) const { return vertical ? r.height : r.width; }
};

bool Controls(const LinearLayoutSettings& s, bool vertical) {
  return vertical ? s.controlHeight : s.controlWidth;
}
bool Expands(const LinearLayoutSettings& s, bool vertical) {
  return vertical ? s.expandHeight : s.expandWidth;
}

// The sizes the group reckons with for one child. An uncontrolled child counts with its current
// size as both minimum and preferred, so its cell never shrinks below it.
LayoutSizes ChildSizes(const LinearLayoutSettings& s, Axis axis, const ChildLayout& c) {
  LayoutSizes sizes = axis.Sizes(c);
  if (!Controls(s, axis.vertical)) sizes.min = sizes.preferred = axis.Current(c);
  // PlaceAlong relies on preferred >= min: std::clamp is undefined when its bounds are reversed. A
  // child with min 50 and preferred 30 counts as 50.
  sizes.preferred = std::max(sizes.preferred, sizes.min);
  // Weight 0 is raised to 1 so that the child shares the surplus; a weight of 3 stays 3.
  if (Expands(s, axis.vertical)) sizes.flexible = std::max(sizes.flexible, 1.f);
  return sizes;
}

// Places every child along one axis: positions and sizes, in the group's space.
void PlaceAlong(const LinearLayoutSettings& s, Axis axis, const Rect& group,
                const std::vector<ChildLayout>& children, std::vector<float>& pos,
                std::vector<float>& size) {
  float extent = axis.Extent(group);
  bool along = axis.vertical == s.vertical;
  LayoutSizes total = LinearLayoutSizes(s, axis.vertical, children);
  if (!along) {
    float inner = extent - axis.Pad(s.padding);
    for (size_t i = 0; i < children.size(); ++i) {
      LayoutSizes c = ChildSizes(s, axis, children[i]);
      // With extent 100 and padding 5 + 5, a child preferring 50 gets 50 and a flexible one the
      // inner 90. The minimum wins over the group, so a child may stick out of a narrow one;
      // std::max keeps the bounds in order there.
      float space = std::clamp(inner, c.min, c.flexible > 0 ? std::max(c.min, extent) : c.preferred);
      float start = axis.Start(s.padding) + (inner - space) * axis.Align(s.alignment);
      float own = Controls(s, axis.vertical) ? space : axis.Current(children[i]);
      pos[i] = start + (space - own) * axis.Align(s.alignment);
      size[i] = own;
    }
    return;
  }
  float at = axis.Start(s.padding);
  // The total already holds padding and gaps, so it is compared with the whole extent.
  float surplus = extent - total.preferred;
  float perFlexible = 0;
  if (surplus > 0) {
    // Alignment shifts the run of children only when none is flexible; otherwise they use up the
    // surplus and nothing is left to align.
    if (total.flexible == 0)
      at += surplus * axis.Align(s.alignment);
    else
      perFlexible = surplus / total.flexible;
  }
  float lerp = 0;
  // Children shrink by a common fraction: two of 10 to 30 in an extent of 30 give (30 - 20) / (60
  // - 20) = 0.25, so 15 each. Equal totals would divide by zero, and 0 serves there because each
  // minimum is then also the preferred size. Below the total minimum the children run past the
  // end.
  if (total.min != total.preferred)
    lerp = std::clamp((extent - total.min) / (total.preferred - total.min), 0.f, 1.f);
  for (size_t i = 0; i < children.size(); ++i) {
    LayoutSizes c = ChildSizes(s, axis, children[i]);
    float cell = c.min + (c.preferred - c.min) * lerp + c.flexible * perFlexible;
    float own = Controls(s, axis.vertical) ? cell : axis.Current(children[i]);
    // An uncontrolled child sits aligned inside its cell, while the next position advances by the
    // whole cell.
    pos[i] = at + (cell - own) * axis.Align(s.alignment);
    size[i] = own;
    at += cell + s.spacing;
  }
}

}  // namespace

LayoutSizes LinearLayoutSizes(const LinearLayoutSettings& s, bool vertical,
                              const std::vector<ChildLayout>& children) {
  Axis axis{vertical};
  LayoutSizes total;
  bool along = vertical == s.vertical;
  for (const auto& child : children) {
    LayoutSizes c = ChildSizes(s, axis, child);
    // Sizes add up in the stacking direction; across it the largest child decides.
    if (along) {
      total.min += c.min;
      total.preferred += c.preferred;
      total.flexible += c.flexible;
    } else {
      total.min = std::max(total.min, c.min);
      total.preferred = std::max(total.preferred, c.preferred);
      total.flexible = std::max(total.flexible, c.flexible);
    }
  }
  // The check for no children also keeps the unsigned size() - 1 from wrapping round.
  if (along && !children.empty()) {
    float gaps = s.spacing * static_cast<float>(children.size() - 1);
    total.min += gaps;
    total.preferred += gaps;
  }
  total.min += axis.Pad(s.padding);
  total.preferred += axis.Pad(s.padding);
  return total;
}

std::vector<Rect> LinearLayout(const LinearLayoutSettings& layout, const Rect& group,
                               const std::vector<ChildLayout>& children) {
  size_t n = children.size();
  std::vector<float> x(n), y(n), w(n), h(n);
  PlaceAlong(layout, Axis{false}, group, children, x, w);
  PlaceAlong(layout, Axis{true}, group, children, y, h);
  std::vector<Rect> rects(n);
  for (size_t i = 0; i < n; ++i) rects[i] = {group.x + x[i], group.y + y[i], w[i], h[i]};
  return rects;
}

// The result is at least 1, even for no children, so callers can divide by it.
int GridColumns(const GridLayoutSettings& layout, float groupWidth, int childCount) {
  int count = std::max(childCount, 1);
  switch (layout.constraint) {
    case GridConstraint::FixedColumnCount:
      return std::max(layout.constraintCount, 1);
    case GridConstraint::FixedRowCount: {
      int rows = std::max(layout.constraintCount, 1);
      // Rounds up: 5 children in 2 rows need 3 columns.
      return (count + rows - 1) / rows;
    }
    case GridConstraint::Flexible:
      break;
  }
  float inner = groupWidth - layout.padding.left - layout.padding.right;
  float step = layout.cellSize.x + layout.spacing.x;
  // A row of n cells has n - 1 gaps, so one spacing is added before dividing: width 140 with cell
  // 40 and spacing 10 gives 150.001 / 50, hence 3. The small addend keeps an exact fit from losing
  // a column to rounding.
  int fit = step > 0 ? static_cast<int>((inner + layout.spacing.x + 0.001f) / step) : 1;
  return std::clamp(fit, 1, count);
}

std::vector<Rect> GridLayout(const GridLayoutSettings& layout, const Rect& group, int childCount) {
  int columns = GridColumns(layout, group.width, childCount);
  int rows = (childCount + columns - 1) / std::max(columns, 1);
  // Alignment moves the block of cells in use, so 2 children in 5 columns are centred as 2 cells.
  // A last row that is not full starts at the block's left edge.
  int usedColumns = std::min(columns, childCount);
  float usedWidth = usedColumns * layout.cellSize.x + std::max(usedColumns - 1, 0) * layout.spacing.x;
  float usedHeight = rows * layout.cellSize.y + std::max(rows - 1, 0) * layout.spacing.y;
  float innerW = group.width - layout.padding.left - layout.padding.right;
  float innerH = group.height - layout.padding.top - layout.padding.bottom;
  float left = group.x + layout.padding.left + (innerW - usedWidth) * layout.alignment.x;
  float top = group.y + layout.padding.top + (innerH - usedHeight) * layout.alignment.y;
  std::vector<Rect> rects;
  for (int i = 0; i < childCount; ++i) {
    int col = i % columns, row = i / columns;
    rects.push_back({left + col * (layout.cellSize.x + layout.spacing.x),
                     top + row * (layout.cellSize.y + layout.spacing.y), layout.cellSize.x,
                     layout.cellSize.y});
  }
  return rects;
}

Vec2 GridPreferredSize(const GridLayoutSettings& layout, float groupWidth, int childCount) {
  int columns = GridColumns(layout, groupWidth, childCount);
  int rows = childCount == 0 ? 0 : (childCount + columns - 1) / columns;
  int usedColumns = std::min(columns, childCount);
  return {layout.padding.left + layout.padding.right + usedColumns * layout.cellSize.x +
              std::max(usedColumns - 1, 0) * layout.spacing.x,
          layout.padding.top + layout.padding.bottom + rows * layout.cellSize.y +
              std::max(rows - 1, 0) * layout.spacing.y};
}

}  // namespace engine::ui
