#include "platform/render/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/image_codec/run_length.h"
#include "platform/render/audio.h"

namespace {

struct Pixel {
  uint8_t r, g, b, a;
};

// `s` is in RGBA32, as Shot() returns it.
Pixel PixelAt(SDL_Surface* s, int x, int y) {
  const uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return Pixel{p[0], p[1], p[2], p[3]};
}

class OffscreenCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    render::VideoOptions options;
    options.width = 320;
    options.height = 180;
    options.headless = true;
    std::string error;
    canvas = render::SdlCanvas::Create(options, &error);
    ASSERT_NE(canvas, nullptr) << error;
    dir = std::filesystem::temp_directory_path() / ("df_render_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  SDL_Surface* Shot() { return ShotOf(*canvas); }
  // A canvas of the same size drawing every call through SDL's renderer, as a window with
  // a graphics device does: what the in-memory drawing is held to.
  std::unique_ptr<render::SdlCanvas> DrawnThroughSdl() {
    render::VideoOptions options;
    options.width = canvas->Width();
    options.height = canvas->Height();
    options.headless = true;
    options.drawsThroughSdl = true;
    std::string error;
    std::unique_ptr<render::SdlCanvas> sdl = render::SdlCanvas::Create(options, &error);
    EXPECT_NE(sdl, nullptr) << error;
    return sdl;
  }
  SDL_Surface* ShotOf(render::SdlCanvas& of) {
    const std::string path = (dir / "shot.png").string();
    EXPECT_EQ(of.SavePng(path), "");
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
  }

  std::unique_ptr<render::SdlCanvas> canvas;
  std::filesystem::path dir;
};

TEST_F(OffscreenCanvas, ScreenshotShowsWhatWasDrawn) {
  canvas->Clear(render::Color::Rgba(10, 20, 30));
  canvas->FillRect({100, 50, 40, 40}, render::Color::Rgba(250, 0, 0));
  canvas->FillCircle(250, 90, 20, render::Color::Rgba(0, 0, 250));
  SDL_Surface* shot = Shot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 320);
  EXPECT_EQ(shot->h, 180);
  EXPECT_EQ(PixelAt(shot, 5, 5).b, 30);
  EXPECT_EQ(PixelAt(shot, 120, 70).r, 250);
  EXPECT_EQ(PixelAt(shot, 250, 90).b, 250);
  SDL_FreeSurface(shot);
}

TEST_F(OffscreenCanvas, TextIsDrawnInItsColourAndMeasured) {
  canvas->Clear(render::Color::Rgba(0, 0, 0));
  render::TextStyle style;
  style.size = 40;
  style.color = render::Color::Rgba(255, 255, 0);
  const auto size = canvas->DrawText("Play", 10, 10, style);
  EXPECT_GT(size.w, 40);
  EXPECT_EQ(canvas->MeasureText("Play", style).w, size.w);
  SDL_Surface* shot = Shot();
  ASSERT_NE(shot, nullptr);
  int yellow = 0;
  for (int y = 10; y < 10 + size.h; ++y)
    for (int x = 10; x < 10 + size.w; ++x) {
      const Pixel p = PixelAt(shot, x, y);
      if (p.r > 200 && p.g > 200 && p.b < 50) ++yellow;
    }
  EXPECT_GT(yellow, 50);
  SDL_FreeSurface(shot);
}

// Names typed in Chinese, Japanese or Korean: each character drawn as itself (the main
// font has none of them, and would draw the same box for each), measured as drawn, and
// mixed with Latin text on one line.
TEST_F(OffscreenCanvas, CharactersTheMainFontLacksAreDrawnWithTheFallbackFont) {
  ASSERT_FALSE(render::FallbackFontPath().empty()) << "scripts/deps.sh installs fonts-wqy-microhei";
  render::TextStyle style;
  style.size = 40;
  style.color = render::Color::Rgba(255, 255, 255);
  // The white pixels of one text drawn alone, as rows of 0/1.
  auto ink = [&](const char* text) {
    canvas->Clear(render::Color::Rgba(0, 0, 0));
    const auto size = canvas->DrawText(text, 10, 10, style);
    EXPECT_EQ(canvas->MeasureText(text, style).w, size.w) << text;
    SDL_Surface* shot = Shot();
    std::string bits;
    for (int y = 10; shot && y < 10 + size.h && y < shot->h; ++y)
      for (int x = 10; x < 10 + size.w && x < shot->w; ++x) bits += PixelAt(shot, x, y).r > 128 ? '1' : '0';
    if (shot) SDL_FreeSurface(shot);
    return bits;
  };
  struct Case {
    const char* a;
    const char* b;
  } pairs[] = {{"\u540d", "\u5b57"},    // Chinese
               {"\u3042", "\u3044"},    // Japanese kana
               {"\ud55c", "\uae00"}};   // Korean
  for (const Case& c : pairs) {
    SCOPED_TRACE(c.a);
    const std::string a = ink(c.a), b = ink(c.b);
    EXPECT_NE(a.find('1'), std::string::npos) << "something is drawn";
    EXPECT_NE(a, b) << "two characters, two shapes";
  }
  const auto latin = canvas->MeasureText("Ann ", style), mixed = canvas->MeasureText("Ann \u540d\u5b57", style);
  EXPECT_GT(mixed.w, latin.w + 40) << "the characters after the Latin run take their room";
}

// A w x h image all of one opaque colour.
std::string WriteOpaqueImage(const std::filesystem::path& dir, int w, int h, uint32_t rgb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF000000u | rgb);
  const std::string path = (dir / "opaque.png").string();
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

TEST_F(OffscreenCanvas, ClipsNestAndRestrictDrawing) {
  const std::string opaque = WriteOpaqueImage(dir, 320, 180, 0x00FF00);
  const struct {
    const char* what;
    std::function<void(render::SdlCanvas&)> draw;
  } cases[] = {
      {"an opaque fill", [](render::SdlCanvas& c) { c.FillRect({0, 0, 320, 180}, render::Color::Rgba(0, 255, 0)); }},
      {"an opaque image", [&](render::SdlCanvas& c) { ASSERT_TRUE(c.DrawImage(opaque, {0, 0, 320, 180}, {}, 1)); }},
      {"a clear over the clip", [](render::SdlCanvas& c) { c.Clear(render::Color::Rgba(0, 255, 0)); }},
  };
  for (const auto& c : cases) {
    canvas->Clear(render::Color::Rgba(0, 0, 0));
    canvas->PushClip({0, 0, 100, 100});
    canvas->PushClip({50, 50, 100, 100});
    c.draw(*canvas);
    canvas->PopClip();
    canvas->PopClip();
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    const bool clears = std::string(c.what) == "a clear over the clip";  // a clear ignores the clip
    EXPECT_EQ(PixelAt(shot, 75, 75).g, 255) << c.what;
    EXPECT_EQ(PixelAt(shot, 50, 50).g, 255) << c.what;
    EXPECT_EQ(PixelAt(shot, 99, 99).g, 255) << c.what;
    EXPECT_EQ(PixelAt(shot, 25, 25).g, clears ? 255 : 0) << c.what;
    EXPECT_EQ(PixelAt(shot, 49, 75).g, clears ? 255 : 0) << c.what;
    EXPECT_EQ(PixelAt(shot, 100, 75).g, clears ? 255 : 0) << c.what;
    EXPECT_EQ(PixelAt(shot, 75, 100).g, clears ? 255 : 0) << c.what;
    SDL_FreeSurface(shot);
  }
}

// Pixels of the program's own (a video frame): two columns, red then blue.
TEST_F(OffscreenCanvas, PixelsAreScaledOverTheirRectMirroredOnAskAndRefusedAtAWrongSize) {
  const std::vector<uint8_t> twoColumns = {255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255};
  const render::Color black = render::Color::Rgba(0, 0, 0);
  const struct {
    bool mirrored;
    render::Color left, right;
  } table[] = {{false, render::Color::Rgba(255, 0, 0), render::Color::Rgba(0, 0, 255)},
               {true, render::Color::Rgba(0, 0, 255), render::Color::Rgba(255, 0, 0)}};
  for (const auto& row : table) {
    canvas->Clear(black);
    ASSERT_TRUE(canvas->DrawPixels(twoColumns, 2, 2, {100, 40, 80, 60}, row.mirrored, {}));
    EXPECT_EQ(canvas->PixelAt(110, 70), row.left) << row.mirrored;
    EXPECT_EQ(canvas->PixelAt(170, 70), row.right) << row.mirrored;
    EXPECT_EQ(canvas->PixelAt(90, 70), black) << "outside its rect";
    EXPECT_EQ(canvas->PixelAt(190, 70), black) << "outside its rect";
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    const Pixel p = PixelAt(shot, 110, 70);
    EXPECT_EQ(render::Color::Rgba(p.r, p.g, p.b, p.a), row.left) << "the screenshot agrees";
    SDL_FreeSurface(shot);
  }
  canvas->Clear(black);
  canvas->PushClip({0, 0, 140, 180});
  ASSERT_TRUE(canvas->DrawPixels(twoColumns, 2, 2, {100, 40, 80, 60}, false, {}));
  canvas->PopClip();
  EXPECT_EQ(canvas->PixelAt(170, 70), black) << "clipped";
  EXPECT_FALSE(canvas->DrawPixels(twoColumns, 3, 2, {100, 40, 80, 60}, false, {}));
  EXPECT_FALSE(canvas->DrawPixels(twoColumns, 0, 0, {100, 40, 80, 60}, false, {}));
  EXPECT_EQ(canvas->PixelAt(-1, 0), std::nullopt);
  EXPECT_EQ(canvas->PixelAt(320, 0), std::nullopt);
}

TEST(WindowFit, TheFrameIsScaledToFitAndCentred) {
  const struct {
    int w, h, shownW, shownH;
    render::PixelBox want;
  } cases[] = {
      {1280, 720, 1280, 720, {0, 0, 1280, 720}},     // its own size
      {1280, 720, 2560, 1440, {0, 0, 2560, 1440}},   // twice
      {1280, 720, 1920, 720, {320, 0, 1280, 720}},   // wider: bars left and right
      {1280, 720, 1280, 1000, {0, 140, 1280, 720}},  // taller: bars above and below
      {1280, 720, 640, 720, {0, 180, 640, 360}},     // narrower: shrunk
      {1280, 720, 0, 720, {0, 0, 0, 0}},             // a minimised window
  };
  for (const auto& c : cases) {
    const render::PixelBox got = render::SdlCanvas::FitIn(c.w, c.h, c.shownW, c.shownH);
    EXPECT_EQ(std::vector<int>({got.x, got.y, got.w, got.h}), std::vector<int>({c.want.x, c.want.y, c.want.w, c.want.h}))
        << c.shownW << "x" << c.shownH;
  }
}

TEST_F(OffscreenCanvas, MissingImageAndUnwritableScreenshotAreReported) {
  EXPECT_FALSE(canvas->DrawImage("no/such/image.png", {0, 0, 10, 10}, {}, 1.0f));
  EXPECT_NE(canvas->SavePng("/nonexistent-dir/shot.png"), "");
}

TEST_F(OffscreenCanvas, ABackdropIsDrawnOncePerVersionThenCopiedOverTheWholeCanvas) {
  int drawn = 0;
  auto paint = [&](render::Color c) {
    return [&drawn, c](render::Canvas& target) {
      ++drawn;
      target.FillRect({0, 0, 320, 180}, c);
      target.FillRect({10, 10, 20, 20}, render::Color::Rgba(0, 0, 0, 128));
    };
  };
  canvas->PushClip({0, 0, 50, 50});  // the backdrop is whole whatever the clip
  canvas->DrawBackdrop(1, paint(render::Color::Rgba(200, 0, 0)));
  canvas->PopClip();
  canvas->FillRect({300, 160, 10, 10}, render::Color::Rgba(0, 200, 0));  // drawn over it this frame
  canvas->DrawBackdrop(1, paint(render::Color::Rgba(0, 0, 200)));  // the same version: the kept copy
  SDL_Surface* shot = Shot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(canvas->BackdropRedraws(), 1);
  for (auto [x, y] : {std::pair{200, 100}, std::pair{305, 165}, std::pair{1, 1}}) {
    EXPECT_EQ(PixelAt(shot, x, y).r, 200) << x << "," << y;
    EXPECT_EQ(PixelAt(shot, x, y).a, 255) << "copied opaque";
  }
  EXPECT_NEAR(PixelAt(shot, 15, 15).r, 100, 2) << "what the backdrop blends within it stays blended";
  SDL_FreeSurface(shot);

  canvas->DrawBackdrop(2, paint(render::Color::Rgba(0, 0, 200)));
  shot = Shot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(PixelAt(shot, 200, 100).b, 200);
  SDL_FreeSurface(shot);
  canvas->ForgetDrawnImages();  // a graphics device reset loses the kept image
  canvas->DrawBackdrop(2, paint(render::Color::Rgba(0, 0, 200)));
  EXPECT_EQ(drawn, 3);
}

// Discs at fractional places and sizes, opaque and see-through, on a dark ground.
struct DiscCase {
  float cx, cy, radius;
  render::Color colour;
};
constexpr render::Color kGround = render::Color::Rgba(10, 20, 30);
constexpr DiscCase kDiscs[] = {
    {80.3f, 85.7f, 60.2f, render::Color::Rgba(230, 20, 10)},
    {160.5f, 90.5f, 12.0f, render::Color::Rgba(20, 200, 60)},
    {200.25f, 60.8f, 3.4f, render::Color::Rgba(250, 250, 250)},
    {230.0f, 100.0f, 47.5f, render::Color::Rgba(0, 0, 255, 128)},
    {60.6f, 140.1f, 1.2f, render::Color::Rgba(240, 240, 0)},
    {300.0f, 20.0f, 35.0f, render::Color::Rgba(255, 255, 255, 200)},  // cut by the canvas's edge
};

// The clockwise angle of (dx, dy) from twelve o'clock, y running down, in [0, 2 pi).
double Clockwise(double dx, double dy) {
  const double a = std::atan2(dx, -dy);
  return a < 0 ? a + 2 * M_PI : a;
}

// The share of pixel (x, y) inside the disc (or the part of it swept clockwise from twelve
// o'clock by `fill` of a turn), from 32 x 32 samples.
double Covered(int x, int y, const DiscCase& d, double fill = 1) {
  int inside = 0;
  for (int i = 0; i < 32; ++i)
    for (int j = 0; j < 32; ++j) {
      const double px = x + (i + 0.5) / 32 - d.cx, py = y + (j + 0.5) / 32 - d.cy;
      inside += px * px + py * py <= static_cast<double>(d.radius) * d.radius && (fill >= 1 || Clockwise(px, py) < 2 * M_PI * fill);
    }
  return inside / 1024.0;
}

// How far the pixel's centre lies from the disc's edge.
double FromEdge(int x, int y, const DiscCase& d) {
  return std::abs(std::hypot(x + 0.5 - d.cx, y + 0.5 - d.cy) - d.radius);
}

int Channel(const Pixel& p, int c) { return c == 0 ? p.r : c == 1 ? p.g : p.b; }
int Channel(const render::Color& p, int c) { return c == 0 ? p.r : c == 1 ? p.g : p.b; }

TEST_F(OffscreenCanvas, ADiscCoversEachPixelByItsShareOfTheExactDisc) {
  for (const DiscCase& d : kDiscs) {
    SCOPED_TRACE("disc of radius " + std::to_string(d.radius));
    canvas->Clear(kGround);
    canvas->FillCircle(d.cx, d.cy, d.radius, d.colour);
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    double drawn = 0, exact = 0, worst = 0;
    for (int y = 0; y < shot->h; ++y)
      for (int x = 0; x < shot->w; ++x) {
        const double share = Covered(x, y, d) * d.colour.a / 255.0;
        exact += share;
        const Pixel p = PixelAt(shot, x, y);
        for (int c = 0; c < 3; ++c) {
          const double want = Channel(kGround, c) + (Channel(d.colour, c) - Channel(kGround, c)) * share;
          worst = std::max(worst, std::abs(Channel(p, c) - want) / 255.0);
        }
        const int c = d.colour.b > d.colour.r ? 2 : 0;  // the channel that moves most
        drawn += static_cast<double>(Channel(p, c) - Channel(kGround, c)) / (Channel(d.colour, c) - Channel(kGround, c));
      }
    SDL_FreeSurface(shot);
    // An edge pixel is shaded by its centre's distance, not its area: within a tenth of a pixel.
    EXPECT_LT(worst, 0.1);
    EXPECT_NEAR(drawn, exact, 0.01 * exact + 1) << "the disc's area";
  }
}

// A timer's ring: the part of a disc swept clockwise from twelve o'clock.
struct PieCase {
  DiscCase disc;
  float fill;
};
constexpr PieCase kPies[] = {
    {{80.3f, 85.7f, 60.2f, render::Color::Rgba(230, 20, 10)}, 0.1f},
    {{160.5f, 90.5f, 40.0f, render::Color::Rgba(20, 200, 60)}, 0.25f},
    {{200.25f, 80.8f, 33.4f, render::Color::Rgba(250, 250, 250)}, 0.5f},
    {{230.0f, 100.0f, 47.5f, render::Color::Rgba(0, 0, 255, 128)}, 0.62f},
    {{100.6f, 90.1f, 57.0f, render::Color::Rgba(240, 240, 0)}, 0.9f},
    {{300.0f, 20.0f, 35.0f, render::Color::Rgba(255, 255, 255, 200)}, 0.77f},  // cut by the canvas's edge
    {{150.0f, 90.0f, 20.0f, render::Color::Rgba(255, 80, 80)}, 0.999f},
};

TEST_F(OffscreenCanvas, APieCoversEachPixelOfItsSweepByItsShareOfTheExactPie) {
  for (const PieCase& p : kPies) {
    const DiscCase& d = p.disc;
    SCOPED_TRACE("pie of radius " + std::to_string(d.radius) + " filled " + std::to_string(p.fill));
    canvas->Clear(kGround);
    canvas->FillPie(d.cx, d.cy, d.radius, p.fill, d.colour);
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    double drawn = 0, exact = 0, worst = 0;
    for (int y = 0; y < shot->h; ++y)
      for (int x = 0; x < shot->w; ++x) {
        const double share = Covered(x, y, d, p.fill) * d.colour.a / 255.0;
        exact += share;
        const Pixel px = PixelAt(shot, x, y);
        // Where the straight edges meet, a pixel's share is not its centre's distance from either.
        if (std::hypot(x + 0.5 - d.cx, y + 0.5 - d.cy) >= 1.5)
          for (int c = 0; c < 3; ++c) {
            const double want = Channel(kGround, c) + (Channel(d.colour, c) - Channel(kGround, c)) * share;
            worst = std::max(worst, std::abs(Channel(px, c) - want) / 255.0);
          }
        const int c = d.colour.b > d.colour.r ? 2 : 0;
        drawn += static_cast<double>(Channel(px, c) - Channel(kGround, c)) / (Channel(d.colour, c) - Channel(kGround, c));
      }
    SDL_FreeSurface(shot);
    // Each edge pixel, round or straight, is shaded by its centre's distance: within a tenth of a pixel.
    EXPECT_LT(worst, 0.1);
    EXPECT_NEAR(drawn, exact, 0.01 * exact + 1) << "the pie's area";
  }
}

TEST_F(OffscreenCanvas, ADiscDrawnInMemoryIsSdlsOwnAwayFromItsSmoothedEdge) {
  std::unique_ptr<render::SdlCanvas> sdl = DrawnThroughSdl();
  ASSERT_NE(sdl, nullptr);
  for (const DiscCase& d : kDiscs) {
    SCOPED_TRACE("disc of radius " + std::to_string(d.radius));
    SDL_Surface* shots[2] = {};
    for (int i = 0; i < 2; ++i) {
      render::SdlCanvas& on = i == 0 ? *canvas : *sdl;
      on.Clear(kGround);
      on.FillCircle(d.cx, d.cy, d.radius, d.colour);
      shots[i] = ShotOf(on);
      ASSERT_NE(shots[i], nullptr);
    }
    int worstInside = 0;
    for (int y = 0; y < shots[0]->h; ++y)
      for (int x = 0; x < shots[0]->w; ++x) {
        const Pixel a = PixelAt(shots[0], x, y), b = PixelAt(shots[1], x, y);
        for (int c = 0; c < 3; ++c) {
          const int off = std::abs(Channel(a, c) - Channel(b, c));
          // SDL's fan is a polygon rasterised on its own grid: its edge strays up to a pixel and
          // a half from the circle's, and there the hard edge and the smoothed one part.
          if (FromEdge(x, y, d) >= 1.5) worstInside = std::max(worstInside, off);
        }
      }
    EXPECT_LE(worstInside, 2) << "SDL's blend rounds a level or two otherwise";
    for (SDL_Surface* s : shots) SDL_FreeSurface(s);
  }
}

// Text looks the same whichever way the frame is drawn: in memory (offscreen, or a window
// without a graphics device) and through SDL's renderer (a window with one). Each glyph
// keeps its neighbours' weight; none draws dimmer or brighter on one path.
TEST_F(OffscreenCanvas, TextDrawnInMemoryIsTextDrawnThroughSdl) {
  std::unique_ptr<render::SdlCanvas> sdl = DrawnThroughSdl();
  ASSERT_NE(sdl, nullptr);
  const struct TextCase {
    const char* text;
    int size;
    bool bold;
    render::Color ground, ink;
    float x, y;
  } cases[] = {
      {"i/l/i Log in", 27, false, render::Color::Rgba(16, 40, 70), render::Color::Rgba(255, 255, 255), 10, 20},
      {"Skip tutorial", 18, false, render::Color::Rgba(240, 180, 20), render::Color::Rgba(40, 30, 0), 10.5f, 60.25f},
      {"Mipangilio gg", 36, true, render::Color::Rgba(20, 90, 40), render::Color::Rgba(255, 215, 94), 7.75f, 100.5f},
      {"Half seen", 24, false, render::Color::Rgba(0, 0, 0), render::Color::Rgba(255, 255, 255, 128), 10, 150},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    SDL_Surface* shots[2] = {};
    for (int i = 0; i < 2; ++i) {
      render::SdlCanvas& on = i == 0 ? *canvas : *sdl;
      on.Clear(c.ground);
      render::TextStyle style;
      style.size = c.size;
      style.bold = c.bold;
      style.color = c.ink;
      on.DrawText(c.text, c.x, c.y, style);
      shots[i] = ShotOf(on);
      ASSERT_NE(shots[i], nullptr);
    }
    int worst = 0, inked = 0;
    for (int y = 0; y < shots[0]->h; ++y)
      for (int x = 0; x < shots[0]->w; ++x) {
        const Pixel a = PixelAt(shots[0], x, y), b = PixelAt(shots[1], x, y);
        bool ink = false;
        for (int ch = 0; ch < 3; ++ch) {
          worst = std::max(worst, std::abs(Channel(a, ch) - Channel(b, ch)));
          ink = ink || Channel(a, ch) != Channel(c.ground, ch);
        }
        inked += ink;
      }
    EXPECT_GT(inked, 20) << "the text was drawn";
    EXPECT_LE(worst, 2) << "SDL's blend rounds a level or two otherwise";
    for (SDL_Surface* shot : shots) SDL_FreeSurface(shot);
  }
}

TEST_F(OffscreenCanvas, LaidAgainTheBackdropReplacesWhateverWasDrawnOverItByAnyPath) {
  const char* content = std::getenv("DF_CONTENT_DIR");
  ASSERT_NE(content, nullptr);
  const std::string image = (std::filesystem::path(content) / "sprites" / "button.svg").string();
  const auto paint = [](render::Canvas& c) {
    for (int i = 0; i < 8; ++i)
      c.FillRect({i * 40.0f, 0, 40, 180}, render::Color::Rgba(static_cast<uint8_t>(30 * i), 90, static_cast<uint8_t>(200 - 20 * i)));
    c.FillCircle(160, 90, 50, render::Color::Rgba(250, 250, 250, 160));
  };
  canvas->DrawBackdrop(1, paint);
  SDL_Surface* alone = Shot();
  ASSERT_NE(alone, nullptr);
  // A frame's drawing over it, by every path the canvas has, some of it across tiles' edges.
  for (int frame = 0; frame < 2; ++frame) {
    canvas->FillRect({60.5f, 60.5f, 70, 9}, render::Color::Rgba(255, 0, 0));
    canvas->FillRect({250, 100, 50, 50}, render::Color::Rgba(0, 255, 0, 100));
    canvas->FillCircle(63.5f, 127.0f, 6.5f, render::Color::Rgba(0, 0, 0));
    canvas->FillPie(200, 40, 20, 0.4f, render::Color::Rgba(255, 255, 0));
    canvas->DrawLine(0, 179, 319, 0, render::Color::Rgba(255, 0, 255));
    canvas->DrawText("Over the backdrop", 120, 62, render::TextStyle{18, true, false, false, render::Color::Rgba(0, 0, 0)});
    canvas->DrawImage(image, {10, 140, 60, 30}, {}, 1.0f);
    canvas->DrawImage(image, {100, 140, 60, 30}, render::Color::Rgba(255, 128, 0, 200), 0.6f);
    canvas->DrawImageRotated(image, {230, 150, 40, 12}, 33, {});
    canvas->DrawSlicedImage(image, {270, 10, 45, 60}, {4, 4, 4, 4, 1}, {});
    canvas->PushClip({0, 0, 100, 100});
    canvas->FillRect({90, 90, 40, 40}, render::Color::Rgba(0, 0, 255));  // cut by the clip
    canvas->PopClip();
    canvas->DrawBackdrop(1, paint);
    SDL_Surface* again = Shot();
    ASSERT_NE(again, nullptr);
    int apart = 0;
    for (int y = 0; y < alone->h; ++y)
      for (int x = 0; x < alone->w; ++x) {
        const Pixel a = PixelAt(alone, x, y), b = PixelAt(again, x, y);
        apart += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
      }
    EXPECT_EQ(apart, 0) << "pixels not the backdrop's after frame " << frame;
    SDL_FreeSurface(again);
  }
  EXPECT_EQ(canvas->BackdropRedraws(), 1);
  SDL_FreeSurface(alone);
}

TEST_F(OffscreenCanvas, ASmallTurnedImageIsDrawnWhereTheTurnedImageFallsInItsTint) {
  const char* content = std::getenv("DF_CONTENT_DIR");
  ASSERT_NE(content, nullptr);
  const std::string bar = (std::filesystem::path(content) / "sprites" / "button.svg").string();
  struct Case {
    float degrees;
    int insideX, insideY;    // covered once turned
    int outsideX, outsideY;  // covered only unturned
  };
  // A 60x12 bar centred on (160, 90): upright at 90 degrees, along x at 0 and 180.
  for (const Case c : {Case{90, 160, 115, 185, 90}, Case{-90, 160, 65, 135, 90}, Case{180, 185, 90, 160, 110},
                       Case{45, 175, 105, 185, 90}}) {
    canvas->Clear(render::Color::Rgba(0, 0, 0));
    ASSERT_TRUE(canvas->DrawImageRotated(bar, {130, 84, 60, 12}, c.degrees, render::Color::Rgba(255, 0, 0)));
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(PixelAt(shot, c.insideX, c.insideY).r, 100) << c.degrees;
    EXPECT_EQ(PixelAt(shot, c.insideX, c.insideY).g, 0) << c.degrees << ": tinted";
    EXPECT_LT(PixelAt(shot, c.outsideX, c.outsideY).r, 30) << c.degrees;
    SDL_FreeSurface(shot);
  }
}

// Turned images (the weather's drops, flakes and leaves) are blended in memory from their
// kept turned pixels: each must land where SDL's own copy puts it, in the same shades.
TEST_F(OffscreenCanvas, ATurnedImageDrawnInMemoryIsSdlsOwn) {
  const char* content = std::getenv("DF_CONTENT_DIR");
  ASSERT_NE(content, nullptr);
  std::unique_ptr<render::SdlCanvas> sdl = DrawnThroughSdl();
  ASSERT_NE(sdl, nullptr);
  struct Case {
    const char* sprite;
    render::Rect dst;
    float degrees;
    render::Color tint;
    int draws;  // a tint drawn often is kept turned in it; a few times, tinted as it is copied
  };
  const render::Color white{};
  const Case cases[] = {
      {"snowflake", {100.3f, 60.6f, 22, 22}, 33, white, 1},
      {"snowflake", {-9.5f, -7.25f, 22, 22}, 117, white, 1},  // over the top left corner
      {"snowflake", {305.7f, 170.2f, 22, 22}, -64, white, 1},  // over the bottom right corner
      {"raindrop", {150.5f, 40.5f, 7, 35}, -10, render::Color::Rgba(191, 217, 255, 140), 1},
      {"raindrop", {150.5f, 40.5f, 7, 35}, -10, render::Color::Rgba(191, 217, 255, 140), 12},
      {"leaf", {40.8f, 120.1f, 30, 18}, 251, render::Color::Rgba(217, 140, 38, 90), 1},
      {"leaf", {200.0f, 100.0f, 30, 18}, 181, render::Color::Rgba(140, 178, 51), 12},
      {"leaf", {-20.2f, 90.0f, 30, 18}, 300, render::Color::Rgba(140, 178, 51), 12},  // over the left edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sprite) + " at " + std::to_string(c.degrees) + " degrees, drawn " +
                 std::to_string(c.draws) + " times");
    const std::string path = (std::filesystem::path(content) / "sprites" / (std::string(c.sprite) + ".svg")).string();
    SDL_Surface* shots[2] = {};
    for (int i = 0; i < 2; ++i) {
      render::SdlCanvas& on = i == 0 ? *canvas : *sdl;
      for (int d = 0; d < c.draws; ++d) {
        on.Clear(kGround);
        ASSERT_TRUE(on.DrawImageRotated(path, c.dst, c.degrees, c.tint));
      }
      shots[i] = ShotOf(on);
      ASSERT_NE(shots[i], nullptr);
    }
    int worst = 0, marked = 0;
    for (int y = 0; y < shots[0]->h; ++y)
      for (int x = 0; x < shots[0]->w; ++x) {
        const Pixel a = PixelAt(shots[0], x, y), b = PixelAt(shots[1], x, y);
        for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(Channel(a, ch) - Channel(b, ch)));
        marked += b.r != kGround.r || b.g != kGround.g || b.b != kGround.b;
      }
    EXPECT_GT(marked, 10) << "SDL drew the image";
    EXPECT_LE(worst, 2) << "SDL's blend rounds a level or two otherwise";
    for (SDL_Surface* s : shots) SDL_FreeSurface(s);
  }
}

// A tint asked for a few times is put on the turned image as it is copied; asked often, the
// turned image is kept in that tint. The switch must not show: every draw gives the same pixels.
TEST_F(OffscreenCanvas, ATurnedImageLooksTheSameBeforeAndAfterItsTintIsKept) {
  const char* content = std::getenv("DF_CONTENT_DIR");
  ASSERT_NE(content, nullptr);
  struct Case {
    const char* sprite;
    render::Rect dst;
    float degrees;
    render::Color tint;
  };
  const Case cases[] = {
      {"raindrop", {150.5f, 40.5f, 7, 35}, -10, render::Color::Rgba(191, 217, 255, 140)},
      {"snowflake", {100.3f, 60.6f, 22, 22}, 33, render::Color::Rgba(255, 255, 255, 217)},
      {"leaf", {40.8f, 120.1f, 30, 18}, 251, render::Color::Rgba(217, 140, 38, 90)},
      {"leaf", {200.0f, 100.0f, 30, 18}, 181, render::Color::Rgba(140, 178, 51)},
      {"leaf", {-20.2f, 90.0f, 30, 18}, 300, render::Color::Rgba(140, 178, 51, 200)},  // over the left edge
      // Larger than the turned images kept: turned by SDL at each copy.
      {"snowflake", {100.3f, 30.6f, 110, 110}, 33, render::Color::Rgba(255, 255, 255, 217)},
      {"leaf", {60.0f, 40.0f, 150, 90}, 181, render::Color::Rgba(140, 178, 51)},
  };
  // In memory, and through SDL's renderer as a window with a graphics device draws.
  std::unique_ptr<render::SdlCanvas> sdl = DrawnThroughSdl();
  ASSERT_NE(sdl, nullptr);
  for (int way = 0; way < 2; ++way)
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sprite) + " at " + std::to_string(c.degrees) + " degrees" + (way ? " through SDL" : ""));
    render::SdlCanvas& on = way == 0 ? *canvas : *sdl;
    const std::string path = (std::filesystem::path(content) / "sprites" / (std::string(c.sprite) + ".svg")).string();
    on.ForgetDrawnImages();
    SDL_Surface* first = nullptr;
    for (int d = 1; d <= 12; ++d) {
      on.Clear(kGround);
      ASSERT_TRUE(on.DrawImageRotated(path, c.dst, c.degrees, c.tint));
      SDL_Surface* shot = ShotOf(on);
      ASSERT_NE(shot, nullptr);
      if (!first) {
        first = shot;
        continue;
      }
      int differing = 0;
      for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x) {
          const Pixel a = PixelAt(first, x, y), b = PixelAt(shot, x, y);
          differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
      EXPECT_EQ(differing, 0) << "draw " << d;
      SDL_FreeSurface(shot);
    }
    SDL_FreeSurface(first);
  }
}

// A 100x60 image: a clear 10-pixel border, a half-clear 10-pixel band inside it, and an
// opaque middle, all of `rgb`.
std::string WriteFramedImage(const std::filesystem::path& dir, uint32_t rgb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) {
      const int edge = std::min({x, y, 99 - x, 59 - y});
      const uint32_t alpha = edge < 10 ? 0 : edge < 20 ? 128 : 255;
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = (alpha << 24) | rgb;
    }
  const std::string path = (dir / "framed.png").string();
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// Images, texts and fills are kept in the form they were drawn (size, tint, colour,
// opaque middle): what is drawn next must follow a change of any of them.
TEST_F(OffscreenCanvas, KeptImagesAndTextsFollowEachChange) {
  const std::string framed = WriteFramedImage(dir, 0xFFFFFF);
  const render::Color grey = render::Color::Rgba(40, 40, 40);
  struct Probe {
    int x, y;
    Pixel want;
  };
  struct Case {
    const char* what;
    std::function<void(render::SdlCanvas&)> draw;
    std::vector<Probe> probes;
  };
  auto image = [&](render::Rect at, render::Color tint) {
    return [=](render::SdlCanvas& c) { ASSERT_TRUE(c.DrawImage(framed, at, tint, 1)); };
  };
  auto text = [](render::Color colour) {
    return [=](render::SdlCanvas& c) {
      render::TextStyle style;
      style.size = 60;
      style.color = colour;
      c.DrawText("\u2588", 200, 40, style);  // a full block: solid in the middle
    };
  };
  const render::Rect at{10, 10, 100, 60};
  const std::vector<Case> cases = {
      {"untinted", image(at, {}), {{60, 40, {255, 255, 255, 255}}, {12, 12, {40, 40, 40, 255}}, {25, 40, {148, 148, 148, 255}}}},
      {"tinted red", image(at, render::Color::Rgba(255, 0, 0)), {{60, 40, {255, 0, 0, 255}}, {25, 40, {148, 20, 20, 255}}}},
      {"tinted blue after red", image(at, render::Color::Rgba(0, 0, 255)), {{60, 40, {0, 0, 255, 255}}}},
      {"faded", image(at, render::Color::Rgba(255, 255, 255, 128)), {{60, 40, {148, 148, 148, 255}}}},
      {"resized", image({10, 10, 200, 120}, {}), {{60, 70, {255, 255, 255, 255}}, {110, 70, {255, 255, 255, 255}},
                                                  {15, 15, {40, 40, 40, 255}}, {25, 40, {40, 40, 40, 255}}}},
      {"resized back", image(at, {}), {{60, 40, {255, 255, 255, 255}}, {110, 70, {40, 40, 40, 255}}}},
      {"yellow text", text(render::Color::Rgba(255, 255, 0)), {{218, 80, {255, 255, 0, 255}}}},
      {"the same text in cyan", text(render::Color::Rgba(0, 255, 255)), {{218, 80, {0, 255, 255, 255}}}},
      {"the same text faded", text(render::Color::Rgba(0, 255, 255, 128)), {{218, 80, {20, 148, 148, 255}}}},
      {"see-through fill", [](render::SdlCanvas& c) { c.FillRect({0, 0, 320, 180}, render::Color::Rgba(255, 0, 0, 128)); },
       {{5, 5, {148, 20, 20, 255}}, {300, 170, {148, 20, 20, 255}}}},
      {"see-through fill in another colour",
       [](render::SdlCanvas& c) { c.FillRect({0, 0, 320, 180}, render::Color::Rgba(0, 0, 255, 64)); },
       {{5, 5, {30, 30, 94, 255}}}},
      // A turned image is kept turned in a tint asked for often; another tint must still show.
      {"turned, kept in red",
       [&](render::SdlCanvas& c) {
         for (int i = 0; i < 12; ++i) ASSERT_TRUE(c.DrawImageRotated(framed, at, 180, render::Color::Rgba(255, 0, 0)));
       },
       {{60, 40, {255, 0, 0, 255}}, {12, 12, {40, 40, 40, 255}}}},
      {"turned, then in blue",
       [&](render::SdlCanvas& c) { ASSERT_TRUE(c.DrawImageRotated(framed, at, 180, render::Color::Rgba(0, 0, 255))); },
       {{60, 40, {0, 0, 255, 255}}}},
      {"turned, kept in red and faded",
       [&](render::SdlCanvas& c) {
         for (int i = 0; i < 12; ++i) {
           c.Clear(render::Color::Rgba(40, 40, 40));
           ASSERT_TRUE(c.DrawImageRotated(framed, at, 180, render::Color::Rgba(255, 0, 0, 128)));
         }
       },
       {{60, 40, {148, 20, 20, 255}}}},
      {"see-through fill and image inside a clip",
       [&](render::SdlCanvas& c) {
         c.PushClip({50, 20, 40, 30});
         c.FillRect({0, 0, 320, 180}, render::Color::Rgba(255, 0, 0, 128));
         ASSERT_TRUE(c.DrawImage(framed, at, render::Color::Rgba(0, 255, 0), 1));
         c.PopClip();
       },
       {{60, 40, {0, 255, 0, 255}}, {55, 25, {73, 137, 9, 255}}, {45, 40, {40, 40, 40, 255}},
        {95, 40, {40, 40, 40, 255}}, {60, 55, {40, 40, 40, 255}}}},
  };
  for (const Case& c : cases) {
    canvas->Clear(grey);
    c.draw(*canvas);
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    for (const Probe& p : c.probes) {
      const Pixel got = PixelAt(shot, p.x, p.y);
      EXPECT_NEAR(got.r, p.want.r, 3) << c.what << " at " << p.x << "," << p.y;
      EXPECT_NEAR(got.g, p.want.g, 3) << c.what << " at " << p.x << "," << p.y;
      EXPECT_NEAR(got.b, p.want.b, 3) << c.what << " at " << p.x << "," << p.y;
    }
    SDL_FreeSurface(shot);
  }
}

// In memory a clear is written only when something else is drawn (an opaque image over
// the whole frame replaces it): every drawing after it must still land on it, in order.
TEST_F(OffscreenCanvas, AClearLandsUnderWhateverIsDrawnNext) {
  const std::string green = WriteOpaqueImage(dir, 320, 180, 0x00C800);
  const std::string framed = WriteFramedImage(dir, 0xFFFFFF);
  const render::Color blue = render::Color::Rgba(0, 0, 200), red = render::Color::Rgba(200, 0, 0);
  struct Seen {
    int x, y;
    uint8_t r, g, b;
  };
  const struct {
    const char* what;
    std::function<void(render::SdlCanvas&)> draw;
    std::vector<Seen> seen;
  } cases[] = {
      {"nothing after it", [&](render::SdlCanvas& c) { c.Clear(blue); }, {{5, 5, 0, 0, 200}, {315, 175, 0, 0, 200}}},
      {"an opaque image over the whole frame",
       [&](render::SdlCanvas& c) {
         c.Clear(blue);
         ASSERT_TRUE(c.DrawImage(green, {0, 0, 320, 180}, {}, 1));
       },
       {{5, 5, 0, 200, 0}, {315, 175, 0, 200, 0}}},
      {"an opaque image over half of it",
       [&](render::SdlCanvas& c) {
         c.Clear(blue);
         ASSERT_TRUE(c.DrawImage(green, {0, 0, 160, 180}, {}, 1));
       },
       {{5, 5, 0, 200, 0}, {300, 5, 0, 0, 200}}},
      {"a whole-frame image clipped to half",
       [&](render::SdlCanvas& c) {
         c.Clear(blue);
         c.PushClip({0, 0, 160, 180});
         ASSERT_TRUE(c.DrawImage(green, {0, 0, 320, 180}, {}, 1));
         c.PopClip();
       },
       {{5, 5, 0, 200, 0}, {300, 5, 0, 0, 200}}},
      {"an opaque image faded",
       [&](render::SdlCanvas& c) {
         c.Clear(blue);
         ASSERT_TRUE(c.DrawImage(green, {0, 0, 320, 180}, render::Color::Rgba(255, 255, 255, 128), 1));
       },
       {{5, 5, 0, 100, 99}}},
      {"a see-through image",
       [&](render::SdlCanvas& c) {
         c.Clear(blue);
         ASSERT_TRUE(c.DrawImage(framed, {0, 0, 100, 60}, {}, 1));
       },
       {{2, 2, 0, 0, 200}, {50, 30, 255, 255, 255}, {200, 100, 0, 0, 200}}},
      {"a shape drawn by SDL",
       [&](render::SdlCanvas& c) {
         c.Clear(blue);
         c.FillCircle(160, 90, 30, red);
       },
       {{160, 90, 200, 0, 0}, {5, 5, 0, 0, 200}}},
      {"a second clear after the image",
       [&](render::SdlCanvas& c) {
         c.Clear(blue);
         ASSERT_TRUE(c.DrawImage(green, {0, 0, 320, 180}, {}, 1));
         c.Clear(red);
       },
       {{5, 5, 200, 0, 0}}},
  };
  for (const auto& c : cases) {
    canvas->Clear(render::Color::Rgba(255, 0, 255));
    canvas->FillRect({0, 0, 320, 180}, render::Color::Rgba(255, 0, 255));  // nothing of the last case left
    c.draw(*canvas);
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    for (const Seen& s : c.seen) {
      const Pixel p = PixelAt(shot, s.x, s.y);
      EXPECT_EQ(std::vector<int>({p.r, p.g, p.b}), std::vector<int>({s.r, s.g, s.b})) << c.what << " at " << s.x << "," << s.y;
    }
    SDL_FreeSurface(shot);
  }
}

TEST(Color, ParsesHexAndNames) {
  EXPECT_EQ(render::Color::Parse("#ff8000"), render::Color::Rgba(255, 128, 0));
  EXPECT_EQ(render::Color::Parse("#ff800080"), render::Color::Rgba(255, 128, 0, 128));
  EXPECT_EQ(render::Color::Parse("yellow"), render::Color::Rgba(255, 255, 0));
  EXPECT_FALSE(render::Color::Parse("#12").has_value());
  EXPECT_FALSE(render::Color::Parse("#gg0000").has_value());
}

TEST(Audio, SilentBackendKeepsVolumes) {
  auto audio = render::CreateSilentAudio();
  audio->SetMasterVolume(1.5f);
  EXPECT_EQ(audio->MasterVolume(), 1.0f);
  EXPECT_GE(audio->Play("sounds/kick.wav", 0.5f, false), 0);
  EXPECT_TRUE(audio->Silent());
}

}  // namespace

namespace {

TEST_F(OffscreenCanvas, EverySpriteInContentLoadsAndDrawsSomething) {
  const char* content = std::getenv("DF_CONTENT_DIR");
  ASSERT_NE(content, nullptr);
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(content) / "sprites")) {
    if (!entry.is_regular_file()) continue;  // sprites may sit in folders (flags, banners)
    if (entry.path().extension() == ".json") continue;  // the slice borders
    canvas->Clear(render::Color::Rgba(255, 0, 255));
    ASSERT_TRUE(canvas->DrawImage(entry.path().string(), {0, 0, 320, 180}, {}, 1.0f)) << entry.path();
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    int drawn = 0;
    for (int y = 0; y < 180; y += 6)
      for (int x = 0; x < 320; x += 6) {
        const Pixel p = PixelAt(shot, x, y);
        if (!(p.r == 255 && p.g == 0 && p.b == 255)) ++drawn;
      }
    EXPECT_GT(drawn, 50) << entry.path();
    SDL_FreeSurface(shot);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

// An opaque image of one colour, `w` x `h`.
std::string WriteSolidImage(const std::filesystem::path& dir, int w, int h, uint32_t rgb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0xFF000000u | rgb);
  const std::string path = (dir / ("solid" + std::to_string(w) + "x" + std::to_string(h) + ".png")).string();
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  return path;
}

// How far (dx, dy) lies from the ray from the centre at `angle` clockwise from twelve o'clock.
double FromRay(double dx, double dy, double angle) {
  const double ux = std::sin(angle), uy = -std::cos(angle);
  const double along = dx * ux + dy * uy;
  if (along <= 0) return std::hypot(dx, dy);
  return std::abs(dx * uy - dy * ux);
}

// A ring's sprite filled part of the way round: the part of the image swept clockwise from
// twelve o'clock round its rectangle's centre, at every angle (between the 45-degree marks
// too), in memory and through SDL's renderer, against the exact sweep.
TEST_F(OffscreenCanvas, AnImageFilledRoundShowsExactlyTheSweptPartOfIt) {
  const render::Color colour = render::Color::Rgba(240, 200, 20);
  const std::string square = WriteSolidImage(dir, 80, 80, 0xF0C814);
  const std::string wide = WriteSolidImage(dir, 120, 70, 0xF0C814);
  std::unique_ptr<render::SdlCanvas> sdl = DrawnThroughSdl();
  ASSERT_NE(sdl, nullptr);
  const struct {
    const std::string& path;
    render::Rect dst;
  } images[] = {{square, {100, 50, 80, 80}}, {wide, {60.4f, 40.7f, 120, 70}}};
  const float fills[] = {0.04f, 0.1f, 0.125f, 0.2f, 0.3f, 0.45f, 0.5f, 0.6f, 0.7f, 0.875f, 0.95f};
  for (const auto& image : images)
    for (const float fill : fills)
      for (render::SdlCanvas* on : {canvas.get(), sdl.get()}) {
        const bool smoothed = on == canvas.get();
        SCOPED_TRACE(std::string(smoothed ? "in memory" : "through SDL") + ", " + std::to_string(image.dst.w) + " wide, filled " +
                     std::to_string(fill));
        on->Clear(kGround);
        ASSERT_TRUE(on->DrawImage(image.path, image.dst, {}, fill));
        SDL_Surface* shot = ShotOf(*on);
        ASSERT_NE(shot, nullptr);
        const render::Rect& d = image.dst;
        const double cx = d.x + d.w / 2, cy = d.y + d.h / 2, sweep = 2 * M_PI * fill;
        double worst = 0;
        for (int y = 0; y < shot->h; ++y)
          for (int x = 0; x < shot->w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The rectangle's own border pixels are whole pixels of a rounded box.
            if (px < d.x + 1 || px > d.x + d.w - 1 || py < d.y + 1 || py > d.y + d.h - 1) {
              if (px < d.x - 1 || px > d.x + d.w + 1 || py < d.y - 1 || py > d.y + d.h + 1) {
                EXPECT_EQ(PixelAt(shot, x, y).r, kGround.r) << "outside the image at " << x << "," << y;
              }
              continue;
            }
            const double edge = std::min(FromRay(px - cx, py - cy, 0), FromRay(px - cx, py - cy, sweep));
            // Where the straight edges meet, a pixel's share is not its centre's distance from
            // either. Through SDL they are hard edges of polygons rasterised on SDL's own grid,
            // straying up to a pixel and a half: only pixels clear of them are held to it.
            if (std::hypot(px - cx, py - cy) < 1.5 || (!smoothed && edge < 1.5)) continue;
            int inside = 0;
            for (int i = 0; i < 16; ++i)
              for (int j = 0; j < 16; ++j)
                inside += Clockwise(x + (i + 0.5) / 16 - cx, y + (j + 0.5) / 16 - cy) < sweep;
            const double share = inside / 256.0;
            const Pixel p = PixelAt(shot, x, y);
            for (int c = 0; c < 3; ++c) {
              const double want = Channel(kGround, c) + (Channel(colour, c) - Channel(kGround, c)) * share;
              worst = std::max(worst, std::abs(Channel(p, c) - want) / 255.0);
            }
          }
        SDL_FreeSurface(shot);
        // Smoothed, an edge pixel is shaded by its centre's distance: within a tenth of a pixel.
        EXPECT_LT(worst, smoothed ? 0.1 : 0.02);
      }
}

// A picture (a video's frame) is scaled over its rect, mirrored on ask and tinted the same
// whichever way the frame is drawn, in memory or through SDL's renderer.
TEST_F(OffscreenCanvas, APictureDrawnInMemoryIsSdlsOwn) {
  // 5 x 3 pixels, each its own colour, one row half clear.
  std::vector<uint8_t> picture;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      for (const int v : {40 * x + 30, 70 * y + 20, 200 - 30 * x, y == 1 ? 128 : 255}) picture.push_back(static_cast<uint8_t>(v));
  std::unique_ptr<render::SdlCanvas> sdl = DrawnThroughSdl();
  ASSERT_NE(sdl, nullptr);
  const struct {
    render::Rect dst;
    bool mirrored;
    render::Color tint;
  } cases[] = {
      {{20, 30, 100, 60}, false, {}},
      {{20, 30, 100, 60}, true, {}},
      {{150, 20, 75, 120}, false, render::Color::Rgba(255, 128, 64, 200)},
      {{-30, 100, 90, 45}, true, render::Color::Rgba(255, 255, 255, 100)},  // over the left edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dst.x) + "," + std::to_string(c.dst.y) + (c.mirrored ? " mirrored" : ""));
    SDL_Surface* shots[2] = {};
    for (int i = 0; i < 2; ++i) {
      render::SdlCanvas& on = i == 0 ? *canvas : *sdl;
      on.Clear(kGround);
      ASSERT_TRUE(on.DrawPixels(picture, 5, 3, c.dst, c.mirrored, c.tint));
      shots[i] = ShotOf(on);
      ASSERT_NE(shots[i], nullptr);
    }
    int worst = 0, marked = 0;
    for (int y = 0; y < shots[0]->h; ++y)
      for (int x = 0; x < shots[0]->w; ++x) {
        const Pixel a = PixelAt(shots[0], x, y), b = PixelAt(shots[1], x, y);
        for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(Channel(a, ch) - Channel(b, ch)));
        marked += b.r != kGround.r || b.g != kGround.g || b.b != kGround.b;
      }
    EXPECT_GT(marked, 1000) << "SDL drew the picture";
    EXPECT_LE(worst, 2) << "SDL's blend rounds a level or two otherwise";
    for (SDL_Surface* s : shots) SDL_FreeSurface(s);
  }
}

// Turned images are kept up to a number of pixels, not of images: a large sprite drawn at
// every angle stays within it, and each angle still lands turned.
TEST_F(OffscreenCanvas, TurnedImagesAreKeptWithinTheirPixelBudget) {
  // 96 x 96, the largest kept turned: clear but for a white bar 90 x 20 across its middle.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, 0);
  const SDL_Rect middle{3, 38, 90, 20};
  SDL_FillRect(s, &middle, 0xFFFFFFFFu);
  const std::string bar = (dir / "bar.png").string();
  IMG_SavePNG(s, bar.c_str());
  SDL_FreeSurface(s);
  size_t most = 0;
  for (int degrees = 1; degrees < 360; degrees += 2) {
    canvas->Clear(kGround);
    ASSERT_TRUE(canvas->DrawImageRotated(bar, {112, 42, 96, 96}, static_cast<float>(degrees), {}));
    most = std::max(most, canvas->TurnedPixels());
    const double radians = degrees * M_PI / 180;
    // 40 pixels along the bar from its centre, turned clockwise with it.
    const int x = static_cast<int>(160 + 40 * std::cos(radians)), y = static_cast<int>(90 + 40 * std::sin(radians));
    EXPECT_GT(canvas->PixelAt(x, y)->r, 200) << degrees << " degrees";
  }
  EXPECT_GT(most, 0u);
  EXPECT_LE(most, render::SdlCanvas::kMaxTurnedPixels);
}

// The build's drawing of a content SVG is shown in its place, but only a drawing of that
// very file: not one older than the SVG (the file changed since, or is another folder's
// file of the same name), not for an SVG outside the content folder, and not one that
// cannot be read (the SVG is drawn then).
TEST_F(OffscreenCanvas, TheBuildsDrawingOfAnSvgIsShownOnlyWhileItIsThatFilesDrawing) {
  namespace fs = std::filesystem;
  const fs::path content = dir / "content", art = dir / "art", elsewhere = dir / "elsewhere";
  for (const fs::path& d : {content / "sprites", art / "sprites", elsewhere / "sprites"}) fs::create_directories(d);
  const std::string red = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" height="10" fill="#ff0000"/></svg>)";
  const auto write = [](const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; };
  const auto drawBlue = [&](const fs::path& p) {
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(blue, nullptr, 0xFF0000FFu);
    EXPECT_EQ(imagecodec::SaveRunLength(blue, p.string()), "");
    SDL_FreeSurface(blue);
  };
  const fs::file_time_type now = fs::file_time_type::clock::now();
  struct Case {
    const char* name;
    const char* path;         // as the game names it
    int artAge, svgAge;       // seconds before now
    bool artReadable;
    bool blue;                // the drawing shown, not the SVG
  } cases[] = {
      {"a drawing newer than its SVG", "sprites/sq.svg", 10, 20, true, true},
      {"the same, named by its whole path", "CONTENT/sprites/sq.svg", 10, 20, true, true},
      {"a drawing older than its SVG", "sprites/sq.svg", 20, 10, true, false},
      {"an SVG outside the content folder", "ELSEWHERE/sprites/sq.svg", 10, 20, true, false},
      {"a drawing that cannot be read", "sprites/sq.svg", 10, 20, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const fs::path& svg : {content / "sprites" / "sq.svg", elsewhere / "sprites" / "sq.svg"}) {
      write(svg, red);
      fs::last_write_time(svg, now - std::chrono::seconds(c.svgAge));
    }
    const fs::path drawn = art / "sprites" / "sq.dfrl";
    if (c.artReadable) drawBlue(drawn);
    else write(drawn, "DFRL-not-a-picture");
    fs::last_write_time(drawn, now - std::chrono::seconds(c.artAge));
    render::VideoOptions options;
    options.width = 40;
    options.height = 20;
    options.headless = true;
    options.contentDir = content.string();
    options.artDir = art.string();
    std::string error;
    std::unique_ptr<render::SdlCanvas> on = render::SdlCanvas::Create(options, &error);
    ASSERT_NE(on, nullptr) << error;
    std::string path = c.path;
    if (path.starts_with("CONTENT/")) path = (content / path.substr(8)).string();
    if (path.starts_with("ELSEWHERE/")) path = (elsewhere / path.substr(10)).string();
    on->Clear(render::Color::Rgba(0, 0, 0));
    ASSERT_TRUE(on->DrawImage(path, {0, 0, 20, 10}, {}, 1.0f));
    SDL_Surface* shot = ShotOf(*on);
    ASSERT_NE(shot, nullptr);
    const Pixel p = PixelAt(shot, 10, 5);
    EXPECT_EQ(p.b, c.blue ? 255 : 0);
    EXPECT_EQ(p.r, c.blue ? 0 : 255);
    SDL_FreeSurface(shot);
  }
}
