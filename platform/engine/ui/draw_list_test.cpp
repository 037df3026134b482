// What a renderer is handed: items in drawing order, faded by canvas groups,
// clipped by masks, canvases by sorting order.

#include "platform/engine/ui/draw_list.h"

#include <gtest/gtest.h>

#include "platform/engine/test_support.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/overlay_cover.h"
#include "platform/engine/ui/quad_graphic.h"
#include "platform/engine/ui/text.h"

namespace engine::ui {
namespace {

// Object names in list order, so one comparison checks both which items exist and how they are
// ordered.
std::vector<std::string> Names(const std::vector<DrawItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.object->Name());
  return out;
}

// Top is built first but comes last, as its sorting order is 5 against the default 0 of Base.
// Hidden drops out through its group's zero alpha and Empty through its empty text. The canvas
// objects carry no graphic and add no item, which leaves four.
TEST(DrawList, ParentsBeforeChildrenSiblingsInOrderCanvasesBySortingOrder) {
  FakeLoop loop;
  BuildLayout(Json::parse(R"({"name": "Top", "components": [{"type": "Canvas", "sortingOrder": 5}],
      "children": [{"name": "Banner", "components": [{"type": "Image"}]}]})"),
              nullptr, loop.runtime);
  BuildLayout(Json::parse(R"({"name": "Base", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Page", "components": [{"type": "Image"}], "children": [
          {"name": "Title", "components": [{"type": "Text", "text": "<b>Hi</b>"}]}]},
        {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "color": "#FF0000"}]},
        {"name": "Hidden", "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "Image"}]},
        {"name": "Empty", "components": [{"type": "Text"}]}]})"),
              nullptr, loop.runtime);
  loop.Frame();
  auto items = BuildDrawList();
  EXPECT_EQ(Names(items), (std::vector<std::string>{"Page", "Title", "Faded", "Banner"}));
  // The image's own alpha of 1 times the group's 0.5.
  EXPECT_FLOAT_EQ(items[2].color.a, 0.5f);
  // Fading changes alpha alone, so red stays at full strength.
  EXPECT_EQ(items[2].color.r, 1);
  ASSERT_EQ(items[1].kind, DrawItem::Kind::Text);
  // The item points at the text component, whose markup has already been parsed into runs.
  EXPECT_TRUE(items[1].text->Runs().runs[0].bold);
}

// The row spans y 80 to 130 while the view ends at 100, so 20 of its 50 units remain visible. The
// view has a mask but no image, hence the single item.
TEST(DrawList, MasksClipWhatLiesUnderThem) {
  FakeLoop loop;
  BuildLayout(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "View", "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [100, 100]},
       "components": [{"type": "RectMask2D"}], "children": [
         {"name": "Row", "rect": {"anchor": [0, 0], "pivot": [0, 0], "position": [0, 80], "size": [100, 50]},
          "components": [{"type": "Image"}]}]}]})"),
              nullptr, loop.runtime);
  loop.Frame();
  auto items = BuildDrawList();
  ASSERT_EQ(items.size(), 1u);
  // The row's rect is handed over uncut next to the clip; cutting it is left to whoever draws the
  // item.
  EXPECT_EQ(items[0].rect, (Rect{0, 80, 100, 50}));
  EXPECT_EQ(items[0].clip, (Rect{0, 0, 100, 100}));
  EXPECT_EQ(items[0].clip.Intersect(items[0].rect), (Rect{0, 80, 100, 20}));
}

// Quads drawn where they are, whatever the object's own rect.
class FixedQuads : public QuadGraphic {
 public:
  // Positions are in canvas space, and each case below replaces the whole set.
  std::vector<SpriteQuad> quads;
  void AppendQuads(const Rect&, std::vector<SpriteQuad>& out) const override { out.insert(out.end(), quads.begin(), quads.end()); }
};

// What particles draw is where the ones that can be seen lie (a faded one is not seen, a
// turned one reaches as far as its corners may), cut by the masks over them.
TEST(DrawList, ParticlesAreDrawnWhereTheirSeenQuadsLieWithinTheirMask) {
  FakeLoop loop;
  BuildLayout(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "View", "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [300, 200]},
       "components": [{"type": "RectMask2D"}], "children": [
         {"name": "Smoke", "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [10, 10]}}]}]})"),
              nullptr, loop.runtime);
  // The pointer is kept so that all cases run on the same object under the same mask, with only
  // the quads changing.
  auto* smoke = loop.runtime.FindObject("Smoke")->AddComponent<FixedQuads>();
  loop.Frame();
  struct Case {
    const char* what;
    std::vector<SpriteQuad> quads;
    Rect drawn;
  };
  // The two alphas lie on either side of what DrawnBox counts as seen: 0.6 does, 0.05 does not.
  const Color seen{1, 0, 0, 0.6f}, faded{1, 0, 0, 0.05f};
  // A 30 by 40 quad has a diagonal of 50, so at whatever angle it reaches at most 25 from its
  // centre: (100, 100) gives 75 to 125 on both axes. Centred at x 290 it would span 265 to 315,
  // and the view's right edge at 300 cuts the width to 35.
  const Case cases[] = {
      {"one quad", {{nullptr, true, {100, 100}, {30, 40}, 0, seen}}, Rect{75, 75, 50, 50}},
      {"a faded one is not seen", {{nullptr, true, {100, 100}, {30, 40}, 0, seen}, {nullptr, true, {20, 20}, {10, 10}, 0, faded}},
       Rect{75, 75, 50, 50}},
      {"cut by the mask", {{nullptr, true, {290, 100}, {30, 40}, 0, seen}}, Rect{265, 75, 35, 50}},
      {"all faded: nothing", {{nullptr, true, {100, 100}, {30, 40}, 0, faded}}, Rect{}},
  };
  for (const Case& c : cases) {
    // Names the failing case in the output, since all of them share one expectation line.
    SCOPED_TRACE(c.what);
    smoke->quads = c.quads;
    EXPECT_EQ(DrawnBox(*loop.runtime.FindObject("Smoke")), c.drawn);
  }
}

// The spinner covers 80 to 120 on both axes with its pivot at (100, 100). The tip has no rotation
// of its own, so the angle it reports comes wholly from its parent.
TEST(DrawList, ATurnedRectTurnsWhatItDrawsAndCarriesItsChildrenRoundItsPivot) {
  FakeLoop loop;
  BuildLayout(Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Spinner", "rect": {"anchor": [0, 0], "pivot": [0.5, 0.5], "position": [100, 100], "size": [40, 40],
                                   "rotation": 90},
       "components": [{"type": "Image"}], "children": [
         {"name": "Tip", "rect": {"anchor": [0.5, 0.5], "position": [30, 0], "size": [10, 10]},
          "components": [{"type": "Image"}]}]},
      {"name": "Still", "rect": {"anchor": [0, 0], "pivot": [0, 0], "size": [10, 10]},
       "components": [{"type": "Image"}]}]})"),
              nullptr, loop.runtime);
  loop.Frame();
  auto items = BuildDrawList();
  // Spinner, then its child Tip, then the sibling Still; the indexes below rely on that order.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_FLOAT_EQ(items[0].rotation, 90);
  EXPECT_NEAR(items[0].rect.x, 80, 1e-3f) << "turning about its own centre keeps it in place";
  EXPECT_NEAR(items[0].rect.y, 80, 1e-3f);
  // The tip sat 30 to the right of the centre; a quarter turn clockwise on screen puts it below.
  EXPECT_FLOAT_EQ(items[1].rotation, 90);
  // The offset (30, 0) from the pivot becomes (0, 30), as y grows downwards: (130, 100) ends at
  // (100, 130).
  EXPECT_NEAR(items[1].rect.Center().x, 100, 1e-3f);
  EXPECT_NEAR(items[1].rect.Center().y, 130, 1e-3f);
  // A sibling visited after the spinner must not inherit its turn.
  EXPECT_FLOAT_EQ(items[2].rotation, 0);
}

}  // namespace
}  // namespace engine::ui
