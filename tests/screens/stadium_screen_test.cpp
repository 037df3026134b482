// The stadium as a match shows it: every piece of a simulation frame drawn at its
// place through the camera, and following the frame as it moves.

#include <gtest/gtest.h>

#include <filesystem>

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

}  // namespace
