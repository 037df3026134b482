#include "platform/render/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/audio.h"

namespace {

struct Pixel {
  uint8_t r, g, b, a;
};

Pixel PixelAt(SDL_Surface* s, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const uint8_t* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
  Pixel px{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(rgba);
  return px;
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

  SDL_Surface* Shot() {
    const std::string path = (dir / "shot.png").string();
    EXPECT_EQ(canvas->SavePng(path), "");
    return IMG_Load(path.c_str());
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

TEST_F(OffscreenCanvas, ClipsNestAndRestrictDrawing) {
  canvas->Clear(render::Color::Rgba(0, 0, 0));
  canvas->PushClip({0, 0, 100, 100});
  canvas->PushClip({50, 50, 100, 100});
  canvas->FillRect({0, 0, 320, 180}, render::Color::Rgba(0, 255, 0));
  canvas->PopClip();
  canvas->PopClip();
  SDL_Surface* shot = Shot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(PixelAt(shot, 75, 75).g, 255);
  EXPECT_EQ(PixelAt(shot, 25, 25).g, 0);
  EXPECT_EQ(PixelAt(shot, 120, 75).g, 0);
  SDL_FreeSurface(shot);
}

TEST_F(OffscreenCanvas, MissingImageAndUnwritableScreenshotAreReported) {
  EXPECT_FALSE(canvas->DrawImage("no/such/image.png", {0, 0, 10, 10}, {}, 1.0f));
  EXPECT_NE(canvas->SavePng("/nonexistent-dir/shot.png"), "");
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
