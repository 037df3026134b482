// The game's screen draws a frame only when something on it changed (and refreshes
// the window now and then), and then only where it changed, so an idle menu costs
// little and a changed one not much more; what it shows is what a whole frame shows.

#include "platform/render/game_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/engine/test_support.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_driver.h"
#include "platform/render/png_image.h"
#include "platform/render/world_layer.h"

namespace render {
namespace {

// Both kinds of screen: one that keeps its pixels (software) and one that loses them
// at each present (a GPU window): an unchanged frame is neither drawn nor shown.
TEST(GameViewTest, AFrameLikeTheLastIsNotDrawnAgain) {
  for (const bool forgets : {false, true}) {
    SCOPED_TRACE(forgets ? "a screen that loses its pixels" : "a screen that keeps them");
    engine::FakeLoop loop;
    VideoOptions options;
    options.headless = true;
    options.forgetsFrame = forgets;
    const char* content = std::getenv("DF_CONTENT_DIR");
    options.contentDir = content ? content : "content";
    std::string error;
    auto view = GameView::Create(loop.runtime, options, &error);
    ASSERT_NE(view, nullptr) << error;
    auto input = std::make_unique<ScriptedInput>();
    ScriptedInput* events = input.get();
    view->SetInput(std::move(input));
    engine::ui::BuildLayout(engine::ui::Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Label", "rect": {"size": [400, 80]}, "components": [{"type": "Text", "text": "one"}]}]})"),
                            nullptr, loop.runtime);
    engine::ui::UiDriver driver(loop.runtime, *loop.clock);
    driver.Frames(1, 0.01);
    const long first = view->DrawnFrames();
    EXPECT_GE(first, 1);
    driver.Frames(10, 0.01);
    EXPECT_EQ(view->DrawnFrames(), first) << "nothing changed";

    driver.Get("Label").GetComponent<engine::ui::Text>()->SetText("two");
    driver.Frames(1, 0.01);
    EXPECT_EQ(view->DrawnFrames(), first + 1) << "a changed text is drawn";
    EXPECT_EQ(driver.Read("Label"), "two");
    const long whole = static_cast<long>(view->Screen().Width()) * view->Screen().Height();
    if (forgets) {
      EXPECT_EQ(view->RedrawnPixels(), whole) << "nothing of the last frame is left to keep";
    } else {
      EXPECT_LT(view->RedrawnPixels(), whole);
    }

    // A window uncovered or resized has lost what it showed: the next frame is drawn whole.
    InputEvent exposed;
    exposed.kind = InputEvent::Kind::Exposed;
    events->Push(exposed);
    driver.Frames(1, 0.01);
    EXPECT_EQ(view->DrawnFrames(), first + 2);
    EXPECT_EQ(view->RedrawnPixels(), whole);

    driver.Frames(100, 0.02);  // two seconds: the window is refreshed now and then
    EXPECT_GE(view->DrawnFrames(), first + 3);
    EXPECT_LE(view->DrawnFrames(), first + 5);
  }
}

// A menu's screen: a background, a panel with a label and a button, a pop-up hidden.
constexpr const char* kMenu = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Back", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Image", "sprite": "background"}]},
  {"name": "Panel", "rect": {"size": [900, 500], "position": [-300, 0]}, "components": [{"type": "Image", "sprite": "panel"}],
   "children": [
    {"name": "Title", "rect": {"size": [700, 100], "position": [0, 150]}, "components": [{"type": "Text", "text": "Leaderboard"}]},
    {"name": "Play", "rect": {"size": [400, 120], "position": [0, -120]}, "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}],
     "children": [{"name": "PlayLabel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Text", "text": "Play", "color": "#000000"}]}]}]},
  {"name": "Popup", "rect": {"size": [600, 400], "position": [400, 100]}, "components": [{"type": "Image", "sprite": "panel_solid"}],
   "children": [{"name": "Question", "rect": {"size": [500, 100]}, "components": [{"type": "Text", "text": "Quit?"}]}]}]})";

class PartialFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    VideoOptions options;
    options.headless = true;
    const char* content = std::getenv("DF_CONTENT_DIR");
    options.contentDir = content ? content : "content";
    std::string error;
    view = GameView::Create(loop.runtime, options, &error);
    ASSERT_NE(view, nullptr) << error;
    engine::ui::BuildLayout(engine::ui::Json::parse(kMenu), nullptr, loop.runtime);
    popup = &driver.Get("Popup");
    popup->SetActive(false);
    driver.Frames(2, 0.01);
    std::filesystem::create_directories(folder.path);
  }
  PngImage Shot(const std::string& name) {
    const std::string path = (folder.path / (name + ".png")).string();
    EXPECT_EQ(view->Screenshot(path), "");
    return *PngImage::Load(path);
  }
  long Whole() const { return static_cast<long>(view->Screen().Width()) * view->Screen().Height(); }
  // The next frame, after a change: drawn, and only where it changed (at most `most` of the screen).
  void ChangedFrame(double most) {
    const long drawn = view->DrawnFrames();
    driver.Frames(1, 0.01);
    EXPECT_EQ(view->DrawnFrames(), drawn + 1);
    EXPECT_GT(view->RedrawnPixels(), 0);
    EXPECT_LE(view->RedrawnPixels(), static_cast<long>(most * static_cast<double>(Whole())));
  }
  // The pixels of the frame shown that differ from the same frame drawn whole.
  int DifferFromWhole() {
    const PngImage part = Shot("part");
    view->RedrawAll();
    driver.Frames(1, 0.01);
    EXPECT_EQ(view->RedrawnPixels(), Whole());
    const PngImage all = Shot("all");
    int differ = 0;
    for (int y = 0; y < all.Height(); ++y)
      for (int x = 0; x < all.Width(); ++x) differ += all.At(x, y) == part.At(x, y) ? 0 : 1;
    return differ;
  }

  engine::FakeLoop loop;
  std::unique_ptr<GameView> view;
  engine::ui::UiDriver driver{loop.runtime, *loop.clock};
  engine::TempFolder folder{"partial_frames"};
  engine::GameObject* popup = nullptr;
};

TEST_F(PartialFrames, AFrameDrawnWhereItChangedShowsWhatAWholeFrameShows) {
  struct Change {
    const char* what;
    std::function<void(engine::ui::UiDriver&)> make;
    double mostRedrawn;  // part of the screen
  };
  const Change changes[] = {
      {"a label's text", [](auto& d) { d.Get("Title").template GetComponent<engine::ui::Text>()->SetText("Top players"); }, 0.1},
      {"a label recoloured", [](auto& d) { d.Get("PlayLabel").template GetComponent<engine::ui::Text>()->color = {1, 0, 0, 1}; }, 0.1},
      {"a pop-up opened", [this](auto&) { popup->SetActive(true); }, 0.3},
      {"a pop-up closed", [this](auto&) { popup->SetActive(false); }, 0.3},
      {"a panel moved", [](auto& d) { d.Get("Panel").template GetComponent<engine::ui::RectTransform>()->geometry.anchoredPosition.x += 40; }, 0.6},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make(driver);
    ChangedFrame(change.mostRedrawn);
    EXPECT_EQ(DifferFromWhole(), 0);
  }
}

// A stadium of the test's own under the menu: a striped backdrop, and discs, a turned
// flake and a line that move when told.
class StripedWorld : public WorldLayer {
 public:
  struct Piece {
    float x, y, r;
    float degrees = 0;
    const char* sprite = nullptr;
    Color colour{};
  };
  void DrawWorld(Canvas& canvas, const UiRenderer&) override {
    canvas.DrawBackdrop(version, [this](Canvas& c) {
      for (int i = 0; i < 8; ++i)
        c.FillRect({static_cast<float>(i) * 160, 0, 80, 720}, Color::Rgba(20, static_cast<uint8_t>(100 + 10 * i + shade), 40));
    });
    for (const Piece& p : pieces) {
      if (!p.sprite) canvas.FillCircle(p.x, p.y, p.r, p.colour);
      else canvas.DrawImageRotated(p.sprite, {p.x - p.r, p.y - p.r, 2 * p.r, 2 * p.r}, p.degrees, p.colour);
    }
    for (const Laid& l : laid) {
      if (l.turned) canvas.DrawImageRotated(l.sprite, l.at, l.degrees, l.tint);
      else canvas.DrawImage(l.sprite, l.at, l.tint, 1);
    }
    canvas.DrawLine(lineX, 20, lineX + 200, 300, Color::Rgba(255, 255, 255));
  }
  bool CoversScreen() const override { return true; }
  uint64_t version = 1;
  int shade = 0;
  float lineX = 900;
  std::vector<Piece> pieces{{100.5f, 600.25f, 18}, {1000, 120, 30, 0, nullptr, Color::Rgba(200, 30, 30, 160)},
                            {640, 360, 22, 33, "sprites/snowflake.svg"}, {300, 200, 14}};
  // Images of other shapes: a soft glow laid whole, a thin drop and a long leaf turned.
  struct Laid {
    const char* sprite;
    Rect at;
    float degrees = 0;
    bool turned = false;
    Color tint{};
  };
  std::vector<Laid> laid{{"sprites/fog_bank.svg", {200.3f, 380.2f, 320, 165}},
                         {"sprites/raindrop.svg", {820.5f, 300.5f, 7, 35}, -11, true, Color::Rgba(191, 217, 255, 140)},
                         {"sprites/leaf.svg", {480.2f, 560.7f, 90, 24}, 47, true, Color::Rgba(217, 140, 38)}};
};

// A match's frame is planned call by call and drawn again only where a call changed (a disc
// moved, a flake turned, a label changed): the pixels are those of the frame drawn whole,
// frame after frame, under and over the menu's panels alike.
TEST_F(PartialFrames, AWorldFrameDrawnWhereItChangedShowsWhatAWholeFrameShows) {
  StripedWorld world;
  WorldLayer::SetCurrent(&world);
  driver.Get("Back").SetActive(false);  // the menu's own background would hide the world
  driver.Frames(2, 0.01);
  struct Change {
    const char* what;
    std::function<void(StripedWorld&, engine::ui::UiDriver&)> make;
    double mostRedrawn;  // part of the screen
  };
  const Change changes[] = {
      {"a disc moved", [](StripedWorld& w, auto&) { w.pieces[0].x += 7.3f; }, 0.02},
      {"a see-through disc moved under the panel", [](StripedWorld& w, auto&) { w.pieces[1].y += 11.5f; }, 0.05},
      {"a flake turned and moved", [](StripedWorld& w, auto&) { w.pieces[2].degrees += 17, w.pieces[2].x -= 3.5f; }, 0.03},
      {"a line moved", [](StripedWorld& w, auto&) { w.lineX += 13; }, 0.2},
      {"a disc and a label changed",
       [](StripedWorld& w, auto& d) {
         w.pieces[3].y += 5;
         d.Get("Title").template GetComponent<engine::ui::Text>()->SetText("Top " + std::to_string(w.pieces[3].y));
       },
       0.1},
      {"a glow drifted a pixel", [](StripedWorld& w, auto&) { w.laid[0].at.x += 1; }, 0.1},
      {"a drop fell", [](StripedWorld& w, auto&) { w.laid[1].at.y += 25, w.laid[1].at.x -= 4.5f; }, 0.01},
      {"a leaf turned and flew", [](StripedWorld& w, auto&) { w.laid[2].degrees += 23, w.laid[2].at.x += 17.5f; }, 0.03},
      {"the backdrop changed", [](StripedWorld& w, auto&) { ++w.version, w.shade += 5; }, 1.0},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // Three frames changed one after another: each drawn only where it changed.
    for (int step = 0; step < 3; ++step) {
      change.make(world, driver);
      ChangedFrame(change.mostRedrawn);
    }
    EXPECT_EQ(DifferFromWhole(), 0);
  }
  const long drawn = view->DrawnFrames();
  driver.Frames(3, 0.01);
  EXPECT_EQ(view->DrawnFrames(), drawn) << "nothing changed";
  // Moved by less than its edges' rounding, a glow laid whole covers the same pixels: the
  // frame is not drawn again, and what it shows is still the whole frame's.
  for (int step = 0; step < 3; ++step) {
    world.laid[0].at.x += 0.05f;
    driver.Frames(1, 0.01);
  }
  EXPECT_EQ(view->DrawnFrames(), drawn) << "the glow lands on the pixels it did";
  EXPECT_EQ(DifferFromWhole(), 0);
  WorldLayer::Clear(&world);
}

}  // namespace
}  // namespace render
