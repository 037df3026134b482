/*
 * Checks the picture loader against real files written to a temporary directory: the scaled sizes,
 * the JPEG output and the refusals. Each test makes its own input, loads it through
 * LoadPickedImage and looks at the result or its error text.
 */
#include "platform/phone/picked_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace phone {
namespace {

class PickedImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() / ("df_picked_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string WritePng(const char* name, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 30, 30, 255));
    const auto path = (dir_ / name).string();
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
  }

  std::filesystem::path dir_;
};

TEST_F(PickedImageTest, ScalesTheLongerSideDownToTheLimitAndEncodesJpeg) {
  struct Case {
    int w, h, expectedW, expectedH;
  };
  // Landscape, portrait with a rounded-down side (600 * 1024 / 3000 = 204), smaller than the
  // limit, and exactly at it; the last two must keep their size.
  const Case cases[] = {{2048, 1024, 1024, 512}, {600, 3000, 204, 1024}, {800, 600, 800, 600}, {1024, 1024, 1024, 1024}};
  for (const auto& c : cases) {
    const PickedImage image = LoadPickedImage(WritePng("photo.png", c.w, c.h));
    ASSERT_TRUE(image.Ok()) << image.error;
    EXPECT_EQ(image.width, c.expectedW) << c.w << "x" << c.h;
    EXPECT_EQ(image.height, c.expectedH) << c.w << "x" << c.h;
    ASSERT_GE(image.jpeg.size(), 3u);
    // FF D8 is the marker that starts a JPEG stream.
    EXPECT_EQ(image.jpeg[0], 0xFF);
    EXPECT_EQ(image.jpeg[1], 0xD8);
    // The stream reads straight from image.jpeg without copying, so the vector must stay unchanged
    // until decoding is done.
    SDL_RWops* rw = SDL_RWFromConstMem(image.jpeg.data(), static_cast<int>(image.jpeg.size()));
    SDL_Surface* decoded = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->w, c.expectedW);
    SDL_FreeSurface(decoded);
  }
}

TEST_F(PickedImageTest, AFileThatIsNoImageIsAnError) {
  const auto path = (dir_ / "notes.jpg").string();
  std::ofstream(path) << "not an image";
  EXPECT_FALSE(LoadPickedImage(path).Ok());
  EXPECT_FALSE(LoadPickedImage((dir_ / "missing.jpg").string()).Ok());
}

TEST_F(PickedImageTest, APictureAnnouncingAHugeSizeIsRefusedBeforeDecoding) {
  // A valid small PNG whose header is made to announce 60000 x 60000 pixels.
  const std::string path = WritePng("huge.png", 4, 4);
  std::string bytes;
  {
    // The block closes the input before the same file is rewritten.
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GE(bytes.size(), 24u);
  // In a PNG the width is at byte 16 and the height at byte 20, both big-endian: 00 00 EA 60 is
  // 60000.
  for (int at : {16, 20}) {
    bytes[at] = 0;
    bytes[at + 1] = 0;
    bytes[at + 2] = static_cast<char>(0xEA);
    bytes[at + 3] = 0x60;
  }
  // The temporary stream is closed at the end of this statement, so the loader sees the whole
  // file.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  const PickedImage image = LoadPickedImage(path);
  EXPECT_FALSE(image.Ok());
  EXPECT_NE(image.error.find("60000x60000 is larger than a phone picture"), std::string::npos) << image.error;

  const auto gif = (dir_ / "picture.gif").string();
  std::ofstream(gif, std::ios::binary) << "GIF89a" << std::string(60, '\0');
  EXPECT_NE(LoadPickedImage(gif).error.find("not a PNG, JPEG or BMP"), std::string::npos);
}

}  // namespace
}  // namespace phone
