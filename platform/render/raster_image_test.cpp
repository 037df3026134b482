#include "platform/render/raster_image.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/atomic_file.h"
#include "platform/image_codec/run_length.h"
#include "platform/engine/test_support.h"

namespace render {
namespace {

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Le32(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

// A downloaded sprite that announces more than it holds is refused by its header,
// before a decoder allocates the picture it claims.
TEST(RasterSource, ABitmapIsRefusedByTheSizeItsHeaderAnnounces) {
  engine::TempFolder folder{"raster"};
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR";
  const std::string jpeg = std::string("\xFF\xD8\xFF\xC0\x00\x11\x08", 7) + "\xFD\xE8\xFD\xE8" + std::string(12, '\x01');
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"huge.png", png + Be32(30000) + Be32(30000) + std::string("\x08\x06\x00\x00\x00", 5), "larger than a sprite"},
      {"wide.png", png + Be32(100000) + Be32(1) + std::string("\x08\x06\x00\x00\x00", 5), "larger than a sprite"},
      {"huge.jpg", jpeg, "larger than a sprite"},
      {"empty.png", png + Be32(0) + Be32(10) + std::string("\x08\x06\x00\x00\x00", 5), "larger than a sprite"},
      {"picture.gif", "GIF89a\x10\x00\x10\x00", "not a PNG, JPEG or BMP"},
      {"huge.dfrl", "DFRL" + Le32(8192) + Le32(8192) + std::string(64, '\0'), "too large"},
  };
  for (const Case& c : cases) {
    const auto path = folder.path / c.name;
    ASSERT_FALSE(engine::WriteFileAtomically(path, c.bytes));
    std::string error;
    EXPECT_FALSE(RasterSource::Load(path.string(), &error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }

  // A bitmap of a sprite's size still loads.
  SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 12, 7, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(small, nullptr);
  const auto bmp = folder.path / "small.bmp";
  ASSERT_EQ(SDL_SaveBMP(small, bmp.c_str()), 0);
  SDL_FreeSurface(small);
  std::string error;
  auto loaded = RasterSource::Load(bmp.string(), &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->Width(), 12);
  EXPECT_EQ(loaded->Height(), 7);
}

struct Freed {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Shown = std::unique_ptr<SDL_Surface, Freed>;

// A theme's sprites come drawn in its bundle (NAME.dfrl and NAME@2x.dfrl): shown larger
// than its size, a drawing is made from its double-size file when that is there.
TEST(RasterSource, ABundlesDrawingIsShownFromTheFileOfItsScale) {
  engine::TempFolder folder{"raster"};
  std::filesystem::create_directories(folder.path);
  const auto save = [](const std::filesystem::path& file, int side, uint32_t colour) {
    Shown s(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(s);
    SDL_FillRect(s.get(), nullptr, colour);
    ASSERT_EQ(imagecodec::SaveRunLength(s.get(), file.string()), "");
  };
  constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;
  save(folder.path / "both.dfrl", 4, kRed);
  save(folder.path / "both@2x.dfrl", 8, kBlue);
  save(folder.path / "single.dfrl", 4, kRed);
  struct Case {
    const char* file;
    int shown;
    uint32_t colour;
  } cases[] = {{"both.dfrl", 4, kRed}, {"both.dfrl", 8, kBlue}, {"both.dfrl", 6, kBlue},
               {"single.dfrl", 4, kRed}, {"single.dfrl", 8, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.shown));
    std::string error;
    auto source = RasterSource::Load((folder.path / c.file).string(), &error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->Width(), 4);
    EXPECT_EQ(source->Height(), 4);
    bool opaque = false;
    Shown shown(source->Render(c.shown, c.shown, Slice{}, &opaque));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(opaque);
    const auto* pixels = static_cast<const uint32_t*>(shown->pixels);
    EXPECT_EQ(pixels[0], c.colour);
    EXPECT_EQ(pixels[c.shown / 2 * shown->pitch / 4 + c.shown / 2], c.colour);
  }
}

// One channel of a pixel premultiplied by its alpha (what it adds over a ground), 0..255.
int Premultiplied(uint32_t p, int shift) {
  const uint32_t a = p >> 24;
  return shift == 24 ? static_cast<int>(a) : static_cast<int>((((p >> shift) & 0xFF) * a + 127) / 255);
}

// The game's art drawn by the build shows as its SVG does when drawn at the shown size: at
// each size the log-in page asks for at 1280x720 and at the screen shapes the scripts use,
// sliced and not, shrunk and grown. Edges are smoothed two ways (the SVG's coverage against
// a resampled drawing), so a few edge pixels may differ by a visible step, the rest not.
TEST(RasterSource, TheBuildsDrawingsShowAsTheirSvgsDo) {
  const char* content = std::getenv("DF_CONTENT_DIR");
  ASSERT_NE(content, nullptr);
  const std::filesystem::path art = DF_ART_DIR;
  struct Case {
    const char* sprite;
    int w, h;
    Slice slice;
  } cases[] = {
      {"background", 1280, 720, {}},
      {"background", 2400, 1080, {}},
      {"background", 1080, 2400, {}},
      {"background", 720, 1280, {}},
      {"logo", 100, 100, {}},
      {"logo", 180, 180, {}},
      {"logo", 700, 700, {}},
      {"panel", 666, 414, {36, 36, 36, 36, 0.666667f}},
      {"panel", 999, 621, {36, 36, 36, 36, 1.0f}},
      {"panel", 1300, 800, {36, 36, 36, 36, 1.5f}},
      {"input_field", 426, 60, {20, 20, 20, 20, 0.666667f}},
      {"button", 240, 64, {30, 44, 30, 32, 0.666667f}},
      {"button", 160, 48, {30, 44, 30, 32, 0.666667f}},
      {"button", 480, 144, {30, 44, 30, 32, 1.5f}},
      {"ball", 40, 40, {}},
      {"ball", 150, 150, {}},
      {"disc_red", 64, 64, {}},
      {"raindrop", 7, 35, {}},
      {"flags/Kenya", 45, 30, {}},
      {"pitch", 1920, 1080, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sprite) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const std::string name = c.sprite;
    std::string error;
    auto svg = RasterSource::Load((std::filesystem::path(content) / "sprites" / (name + ".svg")).string(), &error);
    ASSERT_TRUE(svg) << error;
    auto drawn = RasterSource::LoadDrawn((art / "sprites" / (name + ".dfrl")).string(),
                                         (art / "sprites" / (name + "@2x.dfrl")).string(), &error);
    ASSERT_TRUE(drawn) << error;
    EXPECT_EQ(drawn->Width(), svg->Width());
    EXPECT_EQ(drawn->Height(), svg->Height());
    bool svgOpaque = false, drawnOpaque = false;
    Shown a(svg->Render(c.w, c.h, c.slice, &svgOpaque)), b(drawn->Render(c.w, c.h, c.slice, &drawnOpaque));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(svgOpaque, drawnOpaque);
    std::vector<int> steps;
    double total = 0;
    for (int y = 0; y < c.h; ++y) {
      const auto* ra = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(a->pixels) + y * a->pitch);
      const auto* rb = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(b->pixels) + y * b->pitch);
      for (int x = 0; x < c.w; ++x) {
        int step = 0;
        for (const int shift : {0, 8, 16, 24}) step = std::max(step, std::abs(Premultiplied(ra[x], shift) - Premultiplied(rb[x], shift)));
        steps.push_back(step);
        total += step;
      }
    }
    std::sort(steps.begin(), steps.end());
    const double mean = total / static_cast<double>(steps.size());
    const int nearlyAll = steps[steps.size() * 995 / 1000];
    EXPECT_LE(mean, 2.5) << "levels apart on average";
    EXPECT_LE(nearlyAll, 40) << "levels apart at the 99.5th percentile";
  }
}

}  // namespace
}  // namespace render
