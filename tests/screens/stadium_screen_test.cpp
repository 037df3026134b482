// The stadium as a match shows it: every piece of a simulation frame drawn at its
// place through the camera, and following the frame as it moves.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "client/match_view/stadium_view.h"
#include "platform/engine/test_support.h"
#include "platform/render/png_image.h"
#include "platform/render/sdl_canvas.h"
#include "simulation/rules/stadium_frame_fixture.h"
#include "tests/screens/shot_support.h"

namespace {

class StadiumScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    canvas = render::SdlCanvas::Create(HeadlessVideo(), &error);
    ASSERT_NE(canvas, nullptr) << error;
    viewport = {0, 0, 1280, 720};
  }

  render::PngImage Draw(const std::string& name) {
    match_view::DrawStadium(*canvas, stadium.f());
    std::filesystem::create_directories(folder.path);
    const std::filesystem::path path = folder.path / name;
    return ReadShot(canvas->SavePng(path.string()), path);
  }
  // Where a world point is on the screen.
  render::WorldPoint OnScreen(EntityRef e) {
    const auto* t = stadium.f().Get<sim::Transform2D>(e);
    const render::OrthoCamera camera = match_view::StadiumCamera(stadium.f(), viewport);
    return camera.ToScreen({static_cast<float>(t->Position.X.Raw) / 65536.0f,
                            static_cast<float>(t->Position.Y.Raw) / 65536.0f}, viewport);
  }
  // The pixels of a small square round a screen point.
  render::Rect Around(render::WorldPoint p, float half = 6) { return {p.x - half, p.y - half, 2 * half, 2 * half}; }

  rules::testing::StadiumFrame stadium;
  std::unique_ptr<render::SdlCanvas> canvas;
  render::Rect viewport;
  engine::TempFolder folder{"stadium_screen"};
};

bool Reddish(render::Color c) { return c.r > 150 && c.g < 110 && c.b < 120; }
bool Bluish(render::Color c) { return c.b > 150 && c.r < 110; }
bool Whitish(render::Color c) { return c.r > 220 && c.g > 220 && c.b > 220; }
bool Dark(render::Color c) { return c.r < 60 && c.g < 60 && c.b < 60; }
bool Grass(render::Color c) { return c.g > 120 && c.r < 80 && c.b < 110; }

TEST_F(StadiumScreen, EveryPieceOfTheFrameIsDrawnAtItsPlace) {
  const render::PngImage shot = Draw("stadium.png");
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE("disc " + std::to_string(side) + "." + std::to_string(i));
      const auto test = side == 0 ? Reddish : Bluish;
      EXPECT_GT(shot.Count(Around(OnScreen(stadium.Disc(side, i))), test), 40) << "in its side's colour";
    }
  EXPECT_GT(shot.Count(Around(OnScreen(stadium.Ball()), 3), Dark), 5) << "the ball, its dark patch in the middle";

  // The pitch fills the walls, with its markings; the walls and goals lie outside it.
  const render::OrthoCamera camera = match_view::StadiumCamera(stadium.f(), viewport);
  const match_view::PitchBounds pitch = match_view::PitchOf(stadium.f());
  const render::WorldPoint corner = camera.ToScreen({pitch.min.x + 2.5f, pitch.min.y + 1.5f}, viewport);
  EXPECT_GT(shot.Count(Around(corner), Grass), 120);
  const render::WorldPoint wall = camera.ToScreen({0, pitch.max.y + 0.25f}, viewport);
  EXPECT_EQ(shot.Count(Around(wall, 3), Grass), 0) << "the north wall";
  const render::WorldPoint net = camera.ToScreen({pitch.max.x + 0.8f, 0}, viewport);
  EXPECT_EQ(shot.Count(Around(net, 3), Grass), 0) << "the east goal's net";
  const render::WorldPoint post = camera.ToScreen({pitch.min.x, 1.5f}, viewport);
  EXPECT_GT(shot.Count(Around(post, 2), Whitish), 4) << "a goal post";
}

TEST_F(StadiumScreen, TheDrawingFollowsTheFrame) {
  const render::WorldPoint before = OnScreen(stadium.Ball());
  stadium.World().SetPosition(sim::BodyOf(stadium.f(), stadium.Ball()), {sim::Fixed::FromInt(3), sim::Fixed::FromInt(2)});
  stadium.Step();
  const render::WorldPoint after = OnScreen(stadium.Ball());
  ASSERT_GT(after.x - before.x, 100) << "the frame's transform moved";
  const render::PngImage shot = Draw("stadium_moved.png");
  EXPECT_GT(shot.Count(Around(after, 3), Dark), 5) << "the ball is drawn where the frame has it";
  EXPECT_EQ(shot.Count(Around(before, 3), Dark), 0) << "and no longer where it was";
}

// The stadium laid as a match lays it, a kept backdrop, is drawn in memory as SDL's own
// renderer draws it (the renderer of a window with a graphics device), at every screen
// shape the scripts play: the same pixels but for the smoothed edges of round pieces and
// a level or two of rounding in the blends.
TEST(StadiumBackdrop, InMemoryItIsSdlsOwnDrawingAtEveryScreenShape) {
  rules::testing::StadiumFrame stadium;
  engine::TempFolder folder{"stadium_backdrop"};
  std::filesystem::create_directories(folder.path);
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{720, 1280}, std::pair{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    std::vector<render::PngImage> shots;
    for (const bool throughSdl : {false, true}) {
      render::VideoOptions video = HeadlessVideo();
      video.width = w;
      video.height = h;
      video.drawsThroughSdl = throughSdl;
      std::string error;
      auto canvas = render::SdlCanvas::Create(video, &error);
      ASSERT_NE(canvas, nullptr) << error;
      // Drawn afresh, then laid from the kept copy.
      for (int frame = 0; frame < 2; ++frame) {
        canvas->DrawBackdrop(1, [&](render::Canvas& c) { match_view::DrawStadium(c, stadium.f()); });
        const std::filesystem::path path = folder.path / ("backdrop" + std::to_string(shots.size()) + ".png");
        shots.push_back(ReadShot(canvas->SavePng(path.string()), path));
      }
      EXPECT_EQ(canvas->BackdropRedraws(), 1);
    }
    ASSERT_EQ(shots.size(), 4u);
    long apart = 0, keptApart = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const render::Color mine = shots[1].At(x, y);
        keptApart += mine != shots[0].At(x, y);
        apart += !render::Near(mine, shots[3].At(x, y), 3);
      }
    EXPECT_EQ(keptApart, 0) << "the kept copy is the backdrop as drawn";
    EXPECT_LT(apart, static_cast<long>(w) * h / 200) << "pixels apart from SDL's drawing";
  }
}

}  // namespace
