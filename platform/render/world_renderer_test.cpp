// The orthographic camera and world drawing: world units onto the viewport with
// y up, the whole world rect in view, pieces drawn back to front by layer.

#include "platform/render/world_renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/test_support.h"
#include "platform/render/png_image.h"
#include "platform/render/sdl_canvas.h"

namespace render {
namespace {

TEST(OrthoCamera, MapsWorldUnitsOntoTheViewportWithYUpTurnedFlippedOrMirrored) {
  OrthoCamera camera;
  camera.center = {1, 2};
  camera.orthographicSize = 5;  // 10 units tall
  const Rect viewport{100, 0, 1600, 1000};
  // The viewport's 1000 pixels of height over 10 world units give 100 pixels a unit. Its middle,
  // (900, 500), is where the camera's centre (1, 2) lands however the camera is turned or
  // mirrored.
  EXPECT_FLOAT_EQ(camera.PixelsPerUnit(viewport), 100);
  // Turned, world x runs up the screen and world y to the left; flipped, up runs down;
  // mirrored, right runs left.
  const struct {
    bool turned, flipped, mirrored;
    WorldPoint world, screen;
    float turn;  // what the camera adds to a picture's own turn
  } cases[] = {{false, false, false, {1, 2}, {900, 500}, 0},    {false, false, false, {2, 2}, {1000, 500}, 0},
               {false, false, false, {1, 3}, {900, 400}, 0},    {false, false, false, {1, -3}, {900, 1000}, 0},
               {true, false, false, {1, 2}, {900, 500}, 90},    {true, false, false, {2, 2}, {900, 400}, 90},
               {true, false, false, {1, 3}, {800, 500}, 90},    {true, false, false, {-4, 2}, {900, 1000}, 90},
               {true, false, false, {3, 0}, {1100, 300}, 90},   {false, false, true, {2, 2}, {800, 500}, 0},
               {false, true, false, {1, 3}, {900, 600}, 0},     {false, true, true, {2, 3}, {800, 600}, 180},
               {false, true, true, {1, 2}, {900, 500}, 180},    {true, true, true, {2, 2}, {900, 600}, 270},
               {true, true, true, {1, 3}, {1000, 500}, 270},    {true, false, true, {1, 3}, {1000, 500}, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.turned ? "turned " : "") << (c.flipped ? "flipped " : "")
                                    << (c.mirrored ? "mirrored " : "") << c.world.x << "," << c.world.y);
    camera.turned = c.turned;
    camera.flipped = c.flipped;
    camera.mirrored = c.mirrored;
    // Take the turned case (3, 0): it lies 2 right of and 2 below the camera's centre. The 2 along
    // x go up the screen, 500 - 200 = 300, and the -2 along y goes right, 900 + 200 = 1100.
    const WorldPoint s = camera.ToScreen(c.world, viewport);
    EXPECT_FLOAT_EQ(s.x, c.screen.x);
    EXPECT_FLOAT_EQ(s.y, c.screen.y);
    // Going back through ToWorld checks that it undoes the same turn, flip and mirror; the small
    // margin is for float rounding.
    const WorldPoint back = camera.ToWorld(s, viewport);
    EXPECT_NEAR(back.x, c.world.x, 1e-4);
    EXPECT_NEAR(back.y, c.world.y, 1e-4);
    // Flipped and mirrored together equal a half turn, so they add 180, or 270 with the quarter
    // turn. One of them alone is a reflection that no turn can stand for, and it adds nothing.
    EXPECT_FLOAT_EQ(camera.TurnDegrees(), c.turn);
  }
}

TEST(OrthoCamera, FitShowsTheWholeRectWhicheverSideIsTight) {
  const Rect wide{0, 0, 1600, 900};
  // The rect is 20 by 10 units. Its width allows 1600 / 20 = 80 pixels a unit and its height 900 /
  // 10 = 90, so the smaller, the width's, decides and both side edges land on the viewport's.
  const OrthoCamera pitch = OrthoCamera::Fit({-10, -5}, {10, 5}, wide);  // width-bound
  EXPECT_GE(pitch.ToScreen({-10, 0}, wide).x, -0.01f);
  EXPECT_NEAR(pitch.ToScreen({10, 0}, wide).x, 1600, 0.01f);
  // Here 2 by 10 units: the height's 90 pixels a unit is far below the width's 800, so the size is
  // half the rect's height, 5.
  const OrthoCamera tall = OrthoCamera::Fit({-1, -5}, {1, 5}, wide);  // height-bound
  EXPECT_NEAR(tall.ToScreen({0, 5}, wide).y, 0, 0.01f);
  EXPECT_FLOAT_EQ(tall.orthographicSize, 5);
}

// Makes a canvas that needs no display. Callers check the result for null and print `error` as the
// reason.
std::unique_ptr<SdlCanvas> Offscreen(int width, int height, std::string* error) {
  VideoOptions options;
  options.width = width;
  options.height = height;
  options.headless = true;
  return SdlCanvas::Create(options, error);
}

TEST(DrawWorld, PiecesAreDrawnByLayerAtTheirPlaces) {
  std::string error;
  auto canvas = Offscreen(200, 100, &error);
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
  // At 10 pixels a unit the ground covers the whole 200 by 100 canvas, so it would hide the other
  // two pieces if it were not drawn first.
  ground.width = 20;
  ground.height = 10;
  ground.fill = Color::Rgba(0, 255, 0);
  WorldSprite marker;
  // World (5, 2) is 50 pixels right of and 20 above the canvas middle (100, 50), so the marker's
  // centre is at (150, 30), the point probed below.
  marker.position = {5, 2};
  marker.width = marker.height = 1;
  marker.fill = Color::Rgba(255, 0, 0);
  marker.layer = 2;
  canvas->Clear(Color::Rgba(0, 0, 0));
  const WorldSprite sprites[] = {top, ground, marker};
  DrawWorld(*canvas, camera, {0, 0, 200, 100}, sprites);
  engine::TempFolder folder("world_renderer");
  std::filesystem::create_directories(folder.path);
  // The canvas is checked through a saved PNG, which gives the test pixels it can read one by one.
  const std::string path = (folder.path / "world.png").string();
  ASSERT_EQ(canvas->SavePng(path), "");
  const auto shot = PngImage::Load(path);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(Near(shot->At(100, 50), Color::Rgba(0, 0, 255)));
  EXPECT_TRUE(Near(shot->At(150, 30), Color::Rgba(255, 0, 0))) << "5 right, 2 up";
  EXPECT_TRUE(Near(shot->At(10, 90), Color::Rgba(0, 255, 0)));
}

TEST(DrawWorld, ATurnedCameraTurnsPlainShapesAndImagesWithTheWorld) {
  std::string error;
  auto canvas = Offscreen(100, 200, &error);
  ASSERT_NE(canvas, nullptr) << error;
  engine::TempFolder folder("world_renderer_turned");
  std::filesystem::create_directories(folder.path);
  // An image whose left half is red and right half blue: turned, red lies below blue.
  const std::string image = (folder.path / "halves.svg").string();
  // The temporary stream closes the file here, so the image is complete before DrawWorld asks for
  // it.
  std::ofstream(image) << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                          "<rect width='20' height='20' fill='#ff0000'/><rect x='20' width='20' height='20' fill='#0000ff'/></svg>";
  // The viewport's 200 pixels show 20 units around (50, 100). Turned, a world point (x, y) lands
  // at (50 - 10y, 100 - 10x): the bar at (50, 150), the picture at (50, 50) and the glow at (15,
  // 150).
  OrthoCamera camera;
  camera.orthographicSize = 10;  // 10 px per unit
  camera.turned = true;
  WorldSprite bar;  // 8 units along world x: upright on the screen
  bar.position = {-5, 0};
  bar.width = 8;
  bar.height = 2;
  bar.fill = Color::Rgba(0, 255, 0);
  WorldSprite picture;
  picture.image = image;
  picture.position = {5, 0};
  picture.width = 4;
  picture.height = 2;
  WorldSprite glow = picture;  // marked as looking the same turned: laid across, not turned
  glow.quarterSymmetric = true;
  glow.position = {-5, 3.5f};
  canvas->Clear(Color::Rgba(0, 0, 0));
  const WorldSprite sprites[] = {bar, picture, glow};
  DrawWorld(*canvas, camera, {0, 0, 100, 200}, sprites);
  const std::string path = (folder.path / "turned.png").string();
  ASSERT_EQ(canvas->SavePng(path), "");
  const auto shot = PngImage::Load(path);
  ASSERT_TRUE(shot);
  // Each probe separates the right drawing from a likely wrong one. The glow's box laid across
  // spans x 5 to 25 and y 130 to 170; left lying it would span only y 140 to 160 and miss both its
  // probes, and with its pixels turned their colours would be swapped.
  const struct {
    int x, y;
    Color seen;
    const char* what;
  } cases[] = {{50, 150, Color::Rgba(0, 255, 0), "the bar's middle, 5 units below the centre"},
               {50, 185, Color::Rgba(0, 255, 0), "the bar's end, 3.5 units further down"},
               {65, 150, Color::Rgba(0, 0, 0), "beside the bar: 2 units wide across the screen"},
               {50, 60, Color::Rgba(255, 0, 0), "the image's left half, now below"},
               {50, 40, Color::Rgba(0, 0, 255), "the image's right half, now above"},
               {65, 50, Color::Rgba(0, 0, 0), "beside the image: 2 units wide across the screen"},
               {10, 135, Color::Rgba(255, 0, 0), "the marked image's left half stays at the left"},
               {20, 165, Color::Rgba(0, 0, 255), "its right half at the right, its box 4 units tall"}};
  for (const auto& c : cases) EXPECT_TRUE(Near(shot->At(c.x, c.y), c.seen)) << c.what;
}

}  // namespace
}  // namespace render
