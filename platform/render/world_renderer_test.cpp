// The orthographic camera and world drawing: world units onto the viewport with
// y up, the whole world rect in view, pieces drawn back to front by layer.

#include "platform/render/world_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/test_support.h"
#include "platform/render/png_image.h"
#include "platform/render/sdl_canvas.h"

namespace render {
namespace {

TEST(OrthoCamera, MapsWorldUnitsOntoTheViewportWithYUp) {
  OrthoCamera camera;
  camera.center = {1, 2};
  camera.orthographicSize = 5;  // 10 units tall
  const Rect viewport{100, 0, 1600, 1000};
  EXPECT_FLOAT_EQ(camera.PixelsPerUnit(viewport), 100);
  const struct {
    WorldPoint world, screen;
  } cases[] = {{{1, 2}, {900, 500}}, {{2, 2}, {1000, 500}}, {{1, 3}, {900, 400}}, {{1, -3}, {900, 1000}}};
  for (const auto& c : cases) {
    const WorldPoint s = camera.ToScreen(c.world, viewport);
    EXPECT_FLOAT_EQ(s.x, c.screen.x);
    EXPECT_FLOAT_EQ(s.y, c.screen.y);
    const WorldPoint back = camera.ToWorld(s, viewport);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
  }
}

TEST(OrthoCamera, FitShowsTheWholeRectWhicheverSideIsTight) {
  const Rect wide{0, 0, 1600, 900};
  const OrthoCamera pitch = OrthoCamera::Fit({-10, -5}, {10, 5}, wide);  // width-bound
  EXPECT_GE(pitch.ToScreen({-10, 0}, wide).x, -0.01f);
  EXPECT_NEAR(pitch.ToScreen({10, 0}, wide).x, 1600, 0.01f);
  const OrthoCamera tall = OrthoCamera::Fit({-1, -5}, {1, 5}, wide);  // height-bound
  EXPECT_NEAR(tall.ToScreen({0, 5}, wide).y, 0, 0.01f);
  EXPECT_FLOAT_EQ(tall.orthographicSize, 5);
}

TEST(DrawWorld, PiecesAreDrawnByLayerAtTheirPlaces) {
  VideoOptions options;
  options.width = 200;
  options.height = 100;
  options.headless = true;
  std::string error;
  auto canvas = SdlCanvas::Create(options, &error);
  ASSERT_NE(canvas, nullptr) << error;
  OrthoCamera camera;
  camera.orthographicSize = 5;  // 10 px per unit
  WorldSprite top;  // listed first, drawn last
  top.shape = WorldSprite::Shape::Circle;
  top.position = {0, 0};
  top.width = top.height = 2;
  top.fill = Color::Rgba(0, 0, 255);
  top.layer = 1;
  WorldSprite ground;
  ground.width = 20;
  ground.height = 10;
  ground.fill = Color::Rgba(0, 255, 0);
  WorldSprite marker;
  marker.position = {5, 2};
  marker.width = marker.height = 1;
  marker.fill = Color::Rgba(255, 0, 0);
  marker.layer = 2;
  canvas->Clear(Color::Rgba(0, 0, 0));
  const WorldSprite sprites[] = {top, ground, marker};
  DrawWorld(*canvas, camera, {0, 0, 200, 100}, sprites);
  engine::TempFolder folder("world_renderer");
  std::filesystem::create_directories(folder.path);
  const std::string path = (folder.path / "world.png").string();
  ASSERT_EQ(canvas->SavePng(path), "");
  const auto shot = PngImage::Load(path);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(shot->At(100, 50), Color::Rgba(0, 0, 255)));
  EXPECT_TRUE(Near(shot->At(150, 30), Color::Rgba(255, 0, 0))) << "5 right, 2 up";
  EXPECT_TRUE(Near(shot->At(10, 90), Color::Rgba(0, 255, 0)));
}

}  // namespace
}  // namespace render
