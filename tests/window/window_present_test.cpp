// Run under Xvfb with SDL's software renderer: the canvas draws in memory and copies
// to the window only what it is told changed.

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sdl_canvas.h"

namespace {

// A window pixel and the exact colour expected there once a step has been presented.
struct Seen {
  int x, y;
  uint8_t r, g, b;
};

TEST(InMemoryWindow, TheWindowShowsWhatChangedAndTheWholeFrameWhenAsked) {
  render::VideoOptions options;
  options.width = 320;
  options.height = 180;
  std::string error;
  auto canvas = render::SdlCanvas::Create(options, &error);
  ASSERT_NE(canvas, nullptr) << error;
  ASSERT_FALSE(canvas->Headless()) << "no display: run under xvfb-run";
  // The checks below read the window's surface directly, which only works when no graphics device
  // draws to the window.
  ASSERT_TRUE(canvas->DrawsInMemory()) << "SDL gave a graphics device: run with SDL_RENDER_DRIVER=software";
  const render::Color red = render::Color::Rgba(200, 0, 0), green = render::Color::Rgba(0, 200, 0),
                      blue = render::Color::Rgba(0, 0, 200);
  // An empty list and a null pointer mean opposite things to Present: copy nothing, or copy the
  // whole frame.
  const std::vector<render::Rect> leftHalf{{0, 0, 160, 180}}, nothing{};
  // The steps share one canvas and build on each other, so their order matters. Blue is drawn in
  // the second step but not shown, the right half stays red through the third, and the fourth
  // reveals the blue without drawing anything.
  const struct Step {
    const char* what;
    std::function<void(render::SdlCanvas&)> draw;
    const std::vector<render::Rect>* changed;  // null: the whole frame
    std::vector<Seen> seen;
  } steps[] = {
      {"the first frame, whole", [&](render::SdlCanvas& c) { c.Clear(red); }, nullptr,
       {{10, 10, 200, 0, 0}, {300, 170, 200, 0, 0}}},
      {"both halves drawn, the left one shown",
       [&](render::SdlCanvas& c) {
         c.FillRect({0, 0, 160, 180}, green);
         c.FillRect({160, 0, 160, 180}, blue);
       },
       &leftHalf, {{10, 10, 0, 200, 0}, {159, 179, 0, 200, 0}, {160, 10, 200, 0, 0}, {300, 170, 200, 0, 0}}},
      {"nothing changed, nothing shown", [](render::SdlCanvas&) {}, &nothing,
       {{10, 10, 0, 200, 0}, {300, 170, 200, 0, 0}}},
      {"the whole frame shown", [](render::SdlCanvas&) {}, nullptr, {{10, 10, 0, 200, 0}, {300, 170, 0, 0, 200}}},
      {"a see-through fill blended in memory",
       [&](render::SdlCanvas& c) { c.FillRect({0, 0, 160, 180}, render::Color::Rgba(255, 255, 255, 128)); }, &leftHalf,
       {{10, 10, 128, 227, 128}, {300, 170, 0, 0, 200}}},
  };
  for (const Step& step : steps) {
    step.draw(*canvas);
    canvas->Present(step.changed);
    // The surface belongs to the window, so it is not freed here.
    SDL_Surface* shown = SDL_GetWindowSurface(canvas->Window());
    ASSERT_NE(shown, nullptr) << SDL_GetError();
    ASSERT_EQ(shown->w, 320) << step.what;
    ASSERT_EQ(shown->h, 180) << step.what;
    // Pixels are read below as 32-bit values.
    ASSERT_EQ(shown->format->BytesPerPixel, 4);
    for (const Seen& s : step.seen) {
      // The pitch counts bytes and may include padding, so the row offset is added before the cast
      // to pixels.
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(shown->pixels) + s.y * shown->pitch);
      uint8_t r = 0, g = 0, b = 0;
      // Decoding through the surface's own format keeps the check independent of the display's
      // channel order.
      SDL_GetRGB(row[s.x], shown->format, &r, &g, &b);
      EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({s.r, s.g, s.b})) << step.what << " at " << s.x << "," << s.y;
    }
  }
  float lx = 0, ly = 0;
  // Window and canvas are both 320 by 180, so the mapping must neither scale nor shift.
  canvas->WindowToLogical(100, 50, lx, ly);
  EXPECT_EQ(lx, 100);
  EXPECT_EQ(ly, 50);
}

}  // namespace
