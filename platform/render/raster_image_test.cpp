#include "platform/render/raster_image.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/engine/atomic_file.h"
#include "platform/engine/test_support.h"

namespace render {
namespace {

std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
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

}  // namespace
}  // namespace render
