/*
 * Checks rect geometry and the linear and grid layout rules with small numbers that can be worked
 * out by hand. The layout tests build children through one helper, pass them to the pure layout
 * functions and compare the resulting rects, so no scene or runtime is needed.
 */
#include "platform/engine/ui/layout_math.h"

#include <gtest/gtest.h>

#include "platform/engine/ui/rect_math.h"

namespace engine::ui {
namespace {

struct RectCase {
  const char* name;
  RectGeometry geometry;
  Rect expected;
};

// The bottom centre case shows the rule: the anchor falls at (500, 500) in the parent, and pivot
// (0.5, 1) puts the middle of the 200x100 rect's bottom edge there, hence (400, 400).
TEST(RectMath, AnchorsPivotAndPositionPlaceTheRect) {
  const Rect parent{0, 0, 1000, 500};
  RectGeometry stretch;
  stretch.anchorMin = {0, 0};
  stretch.anchorMax = {1, 1};
  stretch.sizeDelta = {-20, -20};
  RectGeometry topLeft;
  topLeft.anchorMin = topLeft.anchorMax = topLeft.pivot = {0, 0};
  topLeft.anchoredPosition = {10, 20};
  topLeft.sizeDelta = {50, 40};
  RectGeometry bottomCentre;
  bottomCentre.anchorMin = bottomCentre.anchorMax = {0.5f, 1};
  bottomCentre.pivot = {0.5f, 1};
  bottomCentre.sizeDelta = {200, 100};
  const RectCase cases[] = {
      {"centred default", RectGeometry{}, {450, 200, 100, 100}},
      {"stretched with inset", stretch, {10, 10, 980, 480}},
      {"top-left offset", topLeft, {10, 20, 50, 40}},
      {"bottom centre", bottomCentre, {400, 400, 200, 100}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocalRect(c.geometry, parent), c.expected) << c.name;
    // Writing the expected rect back must keep it unchanged, which ties SetLocalRect to LocalRect
    // as its inverse for each anchor setup.
    RectGeometry back = c.geometry;
    SetLocalRect(back, c.expected, parent);
    EXPECT_EQ(LocalRect(back, parent), c.expected) << c.name << " written back";
  }
}

TEST(RectMath, ScaleAppliesAroundThePivotToTheChildSpace) {
  RectGeometry geometry;
  geometry.scale = {2, 2};
  Rect local = LocalRect(geometry, {0, 0, 200, 200});  // 50,50 100x100, pivot at 100,100
  Placement child = Placement{}.Child(local, geometry);
  // Each edge lies 50 from the pivot at 100 and doubles to 100, giving 0 to 200.
  EXPECT_EQ(child.Apply(local), (Rect{0, 0, 200, 200}));
}

// Only the heights vary: each child prefers a width of 50 and has a current size of 30x30, which
// counts only where the group does not control the axis.
std::vector<ChildLayout> Children(std::initializer_list<LayoutSizes> heights) {
  std::vector<ChildLayout> out;
  for (auto h : heights) out.push_back({{0, 50, 0}, h, {30, 30}});
  return out;
}

TEST(LinearLayout, VerticalStackWithPaddingSpacingAndFlexibleFill) {
  LinearLayoutSettings layout;
  layout.padding = {5, 5, 10, 10};
  layout.spacing = 4;
  // Expanding is on by default and would give the first child weight 1 too, splitting the surplus.
  layout.expandHeight = false;
  auto rects = LinearLayout(layout, {0, 0, 100, 200}, Children({{20, 20, 0}, {20, 30, 1}}));
  ASSERT_EQ(rects.size(), 2u);
  // The width is 90, not the preferred 50, because expandWidth is still on and fills the group
  // inside its padding.
  EXPECT_EQ(rects[0], (Rect{5, 10, 90, 20}));
  // preferred total 10+20+4+30+10 = 74; the flexible child takes the 126 left over
  EXPECT_EQ(rects[1], (Rect{5, 34, 90, 156}));
}

TEST(LinearLayout, ShrinksBetweenMinimumAndPreferred) {
  LinearLayoutSettings layout;
  layout.expandHeight = false;
  auto rects = LinearLayout(layout, {0, 0, 100, 30}, Children({{10, 30, 0}, {10, 30, 0}}));
  EXPECT_FLOAT_EQ(rects[0].height, 15);
  EXPECT_FLOAT_EQ(rects[1].y, 15);
}

TEST(LinearLayout, UncontrolledChildrenKeepTheirSizeAndAlign) {
  LinearLayoutSettings layout;
  layout.vertical = false;
  layout.controlWidth = layout.controlHeight = false;
  layout.expandWidth = layout.expandHeight = false;
  layout.alignment = {0.5f, 0.5f};
  auto rects = LinearLayout(layout, {0, 0, 100, 100}, Children({{}, {}}));
  // The two children take 60 of 100, so the run starts at 40 * 0.5 = 20; down the other axis each
  // sits at (100 - 30) * 0.5 = 35.
  EXPECT_EQ(rects[0], (Rect{20, 35, 30, 30}));
  EXPECT_EQ(rects[1], (Rect{50, 35, 30, 30}));
  EXPECT_FLOAT_EQ(LinearLayoutSizes(layout, false, Children({{}, {}})).preferred, 60);
}

TEST(GridLayout, FlexibleColumnsFitTheWidth) {
  GridLayoutSettings layout;
  layout.cellSize = {40, 20};
  layout.spacing = {10, 5};
  EXPECT_EQ(GridColumns(layout, 139, 7), 2);  // three cells need 3*40 + 2*10
  EXPECT_EQ(GridColumns(layout, 140, 7), 3);
  auto rects = GridLayout(layout, {0, 0, 140, 200}, 4);
  // Three columns put index 3 at the start of the second row, one cell and one gap down: 20 + 5.
  EXPECT_EQ(rects[3], (Rect{0, 25, 40, 20}));
  EXPECT_EQ(GridPreferredSize(layout, 140, 4), (Vec2{140, 45}));
  layout.constraint = GridConstraint::FixedRowCount;
  layout.constraintCount = 2;
  // With a fixed row count the width of 1000 plays no part: 5 children over 2 rows round up to 3
  // columns.
  EXPECT_EQ(GridColumns(layout, 1000, 5), 3);
}

}  // namespace
}  // namespace engine::ui
