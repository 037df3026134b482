// A call shares the game's own frame: what the view drew, averaged down to the size
// asked with its shape kept, and nothing once the view is gone.

#include "platform/render/frame_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/test_support.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/ui_driver.h"
#include "platform/render/game_view.h"

namespace render {
namespace {

TEST(FrameCapture, ScalingDownKeepsTheShapeAndAveragesEachBlock) {
  // The rows cover a wide frame, a tall one, one that fits already and is not enlarged, one shrunk
  // to a single row, and one whose size does not divide evenly.
  const struct {
    int width, height, maxWidth, maxHeight;
    int wantWidth, wantHeight;
  } sizes[] = {
      {1280, 720, 320, 320, 320, 180}, {720, 1280, 320, 320, 180, 320}, {100, 50, 320, 320, 100, 50},
      {1000, 10, 100, 100, 100, 1},    {3, 3, 2, 2, 2, 2},
  };
  for (const auto& s : sizes) {
    // With one value everywhere the mean must be that value, whatever the block sizes.
    std::vector<uint8_t> pixels(static_cast<size_t>(s.width) * s.height * 4, 7);
    CapturedFrame out;
    ScaleDown(pixels.data(), s.width, s.height, s.width * 4, s.maxWidth, s.maxHeight, out);
    EXPECT_EQ(out.Width, s.wantWidth) << s.width << "x" << s.height;
    EXPECT_EQ(out.Height, s.wantHeight) << s.width << "x" << s.height;
    EXPECT_EQ(out.Rgba.size(), static_cast<size_t>(out.Width) * out.Height * 4);
    EXPECT_EQ(out.Rgba.front(), 7);
  }
  // A 4x2 picture, its left half white and right half black with one grey pixel.
  std::vector<uint8_t> halves(4 * 2 * 4, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int c = 0; c < 4; ++c) halves[(y * 4 + x) * 4 + c] = 255;
  // Only the first channel of the last pixel is raised.
  halves[(1 * 4 + 3) * 4] = 200;
  CapturedFrame out;
  // Width decides here, giving 2 x 1, so each result pixel averages a 2 x 2 block.
  ScaleDown(halves.data(), 4, 2, 16, 2, 2, out);
  ASSERT_EQ(out.Width, 2);
  ASSERT_EQ(out.Height, 1);
  EXPECT_EQ(out.Rgba[0], 255);
  // Index 4 is the first channel of the second pixel: (200 + 2) / 4 is 50 in whole numbers.
  EXPECT_EQ(out.Rgba[4], 50) << "the mean of 0, 0, 0 and 200";
}

TEST(FrameCapture, ReadsWhatTheViewDrewAndNothingOnceItIsGone) {
  engine::FakeLoop loop;
  VideoOptions options;
  options.headless = true;
  options.width = 200;
  options.height = 100;
  const char* content = std::getenv("DF_CONTENT_DIR");
  options.contentDir = content ? content : "content";
  std::string error;
  auto view = GameView::Create(loop.runtime, options, &error);
  ASSERT_NE(view, nullptr) << error;
  view->background = Color::Rgba(200, 40, 10);
  // The canvas has no children, so the background colour should fill the frame.
  engine::ui::BuildLayout(engine::ui::Json::parse(R"({"name": "Canvas", "components": [{"type": "Canvas"}]})"), nullptr, loop.runtime);
  engine::ui::UiDriver driver(loop.runtime, *loop.clock);
  // A frame has to be drawn before there is anything to read.
  driver.Frames(1, 0.01);
  CapturedFrame frame;
  ASSERT_TRUE(CaptureFrame(40, 40, frame));
  EXPECT_EQ(frame.Width, 40);
  // 200 x 100 within 40 x 40 is bound by its width, and 100 * 40 / 200 is 20.
  EXPECT_EQ(frame.Height, 20);
  ASSERT_EQ(frame.Rgba.size(), 40u * 20 * 4);
  // Averaging equal pixels must give back the exact colour; alpha is not compared.
  for (size_t i = 0; i < frame.Rgba.size(); i += 4) {
    ASSERT_EQ(frame.Rgba[i], 200) << i / 4;
    ASSERT_EQ(frame.Rgba[i + 1], 40) << i / 4;
    ASSERT_EQ(frame.Rgba[i + 2], 10) << i / 4;
  }
  // Turned down by CaptureFrame itself, while the view still stands.
  EXPECT_FALSE(CaptureFrame(0, 40, frame)) << "no size, no frame";
  // The view's destructor clears the stored capture, which holds a bare pointer to the view;
  // without that the next call would reach a dead object.
  view.reset();
  EXPECT_FALSE(CaptureFrame(40, 40, frame));
}

}  // namespace
}  // namespace render
