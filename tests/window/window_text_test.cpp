// Run under Xvfb: texts drawn in a real window, by whatever renderer SDL gives it (a
// graphics device, or the frame in memory when SDL_RENDER_DRIVER=software), look pixel
// for pixel as the same texts drawn offscreen, where every screenshot of the tests is made.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/render/sdl_canvas.h"

namespace {

// What the canvas shows, as RGBA32 (read back the way the game's screenshots are).
SDL_Surface* Shown(render::SdlCanvas& canvas, const std::filesystem::path& file) {
  EXPECT_EQ(canvas.SavePng(file.string()), "");
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

int Channel(const SDL_Surface* s, int x, int y, int ch) {
  return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + ch];
}

TEST(WindowText, TextInTheWindowIsTextDrawnOffscreen) {
  render::VideoOptions options;
  options.width = 320;
  options.height = 180;
  std::string error;
  auto window = render::SdlCanvas::Create(options, &error);
  ASSERT_NE(window, nullptr) << error;
  ASSERT_FALSE(window->Headless()) << "no display: run under xvfb-run";
  // The run without a forced renderer is meant for a graphics device; Mesa gives one under Xvfb.
  if (const char* driver = std::getenv("SDL_RENDER_DRIVER"); !driver || std::string(driver) != "software") {
    EXPECT_FALSE(window->DrawsInMemory()) << "SDL gave the window no graphics device";
  }
  options.headless = true;
  auto offscreen = render::SdlCanvas::Create(options, &error);
  ASSERT_NE(offscreen, nullptr) << error;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("df_window_text_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);

  // Layouts place texts between pixels (centred labels, scaled canvases): those are the cases
  // where thin strokes ("i", "l", the "g" of "Log in") came out a level off their neighbours.
  const struct TextCase {
    const char* text;
    int size;
    bool bold;
    render::Color ground, ink;
    float x, y;
  } cases[] = {
      {"i/l/i Log in", 27, false, render::Color::Rgba(16, 40, 70), render::Color::Rgba(255, 255, 255), 10, 20},
      {"i/l/i Log in", 22, false, render::Color::Rgba(16, 40, 70), render::Color::Rgba(255, 255, 255), 10.5f, 150.5f},
      {"Skip tutorial", 18, false, render::Color::Rgba(240, 180, 20), render::Color::Rgba(40, 30, 0), 10.5f, 60.25f},
      {"Mipangilio gg", 36, true, render::Color::Rgba(20, 90, 40), render::Color::Rgba(255, 215, 94), 7.75f, 100.5f},
      {"Half seen ill", 24, false, render::Color::Rgba(0, 0, 0), render::Color::Rgba(255, 255, 255, 128), 30.4f, 40.6f},
      {"Amani \u738b\u5c0f\u660e \u3055\u304f\u3089", 20, false, render::Color::Rgba(30, 30, 30),
       render::Color::Rgba(250, 250, 250), 12.5f, 80.5f},
      {"off the left edge", 20, false, render::Color::Rgba(60, 0, 60), render::Color::Rgba(255, 255, 255), -20.5f, 130.5f},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    SDL_Surface* shots[2] = {};
    for (int i = 0; i < 2; ++i) {
      render::SdlCanvas& on = i == 0 ? *window : *offscreen;
      on.Clear(c.ground);
      render::TextStyle style;
      style.size = c.size;
      style.bold = c.bold;
      style.color = c.ink;
      on.DrawText(c.text, c.x, c.y, style);
      shots[i] = Shown(on, dir / (i == 0 ? "window.png" : "offscreen.png"));
      ASSERT_NE(shots[i], nullptr);
    }
    ASSERT_EQ(shots[0]->w, shots[1]->w);
    ASSERT_EQ(shots[0]->h, shots[1]->h);
    int worst = 0, inked = 0, worstX = 0, worstY = 0;
    for (int y = 0; y < shots[0]->h; ++y)
      for (int x = 0; x < shots[0]->w; ++x) {
        bool ink = false;
        for (int ch = 0; ch < 3; ++ch) {
          const int off = std::abs(Channel(shots[0], x, y, ch) - Channel(shots[1], x, y, ch));
          if (off > worst) worst = off, worstX = x, worstY = y;
          const uint8_t ground[3] = {c.ground.r, c.ground.g, c.ground.b};
          ink = ink || Channel(shots[1], x, y, ch) != ground[ch];
        }
        inked += ink;
      }
    EXPECT_GT(inked, 20) << "the text was drawn";
    // A graphics device blends a level or two apart from our own blend; a glyph sampled a
    // pixel off is tens of levels away.
    EXPECT_LE(worst, 2) << "at " << worstX << "," << worstY;
    window->Present();
    for (SDL_Surface* shot : shots) SDL_FreeSurface(shot);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
