/*
 * Exercises the picture codec through real files in a temporary folder and through JPEG bytes in
 * memory. Lossless kinds are compared byte for byte and JPEG within a tolerance, with Rgba
 * bringing both sides to one packed layout first. The refusal tests feed missing, cut or foreign
 * data and ask for both a null result and a reason.
 */
#include "platform/image_codec/image_codec.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class ImageCodec : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side from sharing a folder, which
    // TearDown of one would delete under the other.
    dir = fs::temp_directory_path() / ("image_codec_test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // 16x8 pixels: a colour ramp across, the alpha falling down the rows.
  static Surface Pattern() {
    // The largest values are 240 for red and 224 for blue, and alpha ends at 45, so nothing wraps
    // in a byte and no pixel is fully transparent.
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        p[0] = static_cast<uint8_t>(x * 16);
        p[1] = static_cast<uint8_t>(255 - x * 16);
        p[2] = static_cast<uint8_t>(y * 32);
        p[3] = static_cast<uint8_t>(255 - y * 30);
      }
    return s;
  }
  // Copies row by row and leaves out any padding the pitch adds, so two surfaces with different
  // pitches still compare equal. A source without alpha gets 255 throughout.
  static std::vector<uint8_t> Rgba(SDL_Surface* s) {
    Surface rgba(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
    std::vector<uint8_t> out;
    for (int y = 0; y < rgba->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
      out.insert(out.end(), row, row + rgba->w * 4);
    }
    return out;
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string path = (dir / name).string();
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir;
};

TEST_F(ImageCodec, APngOrBmpWrittenIsReadBackPixelForPixel) {
  const Surface pattern = Pattern();
  const std::string png = (dir / "p.png").string();
  ASSERT_EQ(imagecodec::SavePng(pattern.get(), png), "");
  const std::string bmp = (dir / "p.bmp").string();
  // The BMP is written from a copy without alpha and later compared with that same copy, so the
  // pattern's falling alpha does not enter into it.
  Surface opaque(SDL_ConvertSurfaceFormat(pattern.get(), SDL_PIXELFORMAT_RGB24, 0));
  ASSERT_EQ(SDL_SaveBMP(opaque.get(), bmp.c_str()), 0);
  struct Case {
    std::string path;
    SDL_Surface* want;
  };
  // One loop serves both kinds, each paired with the surface it was really written from.
  for (const Case& c : {Case{png, pattern.get()}, Case{bmp, opaque.get()}}) {
    SCOPED_TRACE(c.path);
    std::string error;
    Surface read(imagecodec::Load(c.path, &error));
    ASSERT_NE(read, nullptr) << error;
    EXPECT_EQ(read->w, 16);
    EXPECT_EQ(read->h, 8);
    EXPECT_EQ(Rgba(read.get()), Rgba(c.want));
  }
}

TEST_F(ImageCodec, AJpegEncodedDecodesNearItsPixels) {
  // Flat colour blocks: what a JPEG keeps within a few levels.
  Surface blocks(SDL_CreateRGBSurfaceWithFormat(0, 32, 16, 24, SDL_PIXELFORMAT_RGB24));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      auto* p = static_cast<uint8_t*>(blocks->pixels) + y * blocks->pitch + x * 3;
      p[0] = x < 16 ? 200 : 20;
      p[1] = 90;
      p[2] = x < 16 ? 30 : 220;
    }
  std::vector<uint8_t> jpeg;
  ASSERT_EQ(imagecodec::EncodeJpeg(blocks.get(), 95, jpeg), "");
  ASSERT_GT(jpeg.size(), 100u);
  std::string error;
  Surface read(imagecodec::Load(Write("b.jpg", jpeg), &error));
  ASSERT_NE(read, nullptr) << error;
  ASSERT_EQ(read->w, 32);
  ASSERT_EQ(read->h, 16);
  const std::vector<uint8_t> want = Rgba(blocks.get()), got = Rgba(read.get());
  // Away from the colours' edge, which the JPEG's halved colour resolution smears.
  int worst = 0;
  // i / 4 is the pixel and its remainder by 32 the column, as Rgba packs rows without gaps. The
  // distance test skips columns 14 to 18 and compares 0 to 13 and 19 to 31.
  for (size_t i = 0; i < want.size(); ++i)
    if (std::abs(static_cast<int>(i / 4 % 32) - 16) >= 3) worst = std::max(worst, std::abs(want[i] - got[i]));
  EXPECT_LE(worst, 12);
  std::vector<uint8_t> smaller;
  // The same blocks at quality 10 must take fewer bytes than at 95, which would fail if the
  // setting were ignored.
  ASSERT_EQ(imagecodec::EncodeJpeg(blocks.get(), 10, smaller), "");
  EXPECT_LT(smaller.size(), jpeg.size()) << "the quality is used";
}

TEST_F(ImageCodec, AJpegInMemoryDecodesAsItsFileAndNoneOrOneTooLargeIsRefused) {
  const Surface pattern = Pattern();
  std::vector<uint8_t> jpeg;
  ASSERT_EQ(imagecodec::EncodeJpeg(pattern.get(), 90, jpeg), "");
  std::string error;
  Surface file(imagecodec::Load(Write("p.jpg", jpeg), &error));
  ASSERT_NE(file, nullptr) << error;
  // The limits equal the picture's own size, so this also checks that a picture exactly at the
  // limit is accepted.
  Surface memory(imagecodec::DecodeJpeg(jpeg, file->w, file->h, &error));
  ASSERT_NE(memory, nullptr) << error;
  // Exact equality is fair even for a lossy format, because both sides decode the same bytes.
  EXPECT_EQ(Rgba(memory.get()), Rgba(file.get()));
  // The first two rows fail the check of the leading bytes. The next two pass it and have to be
  // refused by libjpeg itself. The last two are whole pictures, each one pixel over a single
  // limit: 15x8 and 16x7 for a 16x8 picture.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    int maxWidth, maxHeight;
  } refused[] = {
      {"nothing", {}, 0, 0},
      {"text", {'h', 'e', 'l', 'l', 'o'}, 0, 0},
      {"a JPEG's marks and nothing else", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}, 0, 0},
      {"a JPEG's first bytes", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20), 0, 0},
      {"one column too wide", jpeg, file->w - 1, file->h},
      {"one row too high", jpeg, file->w, file->h - 1},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    std::string why;
    Surface read(imagecodec::DecodeJpeg(r.bytes, r.maxWidth, r.maxHeight, &why));
    EXPECT_EQ(read, nullptr);
    EXPECT_FALSE(why.empty());
  }
}

TEST_F(ImageCodec, WhatIsNoWholePictureIsRefusedWithAReason) {
  const Surface pattern = Pattern();
  const std::string png = (dir / "whole.png").string();
  ASSERT_EQ(imagecodec::SavePng(pattern.get(), png), "");
  std::ifstream in(png, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    const char* what;
    std::string path;
  };
  // The cases fail at different depths. The missing, empty and text files match no known leading
  // bytes; the others are recognised as PNG, JPEG or BMP and must then be refused by the decoder
  // chosen for them.
  const Case cases[] = {
      {"no file", (dir / "missing.png").string()},
      {"an empty file", Write("empty.png", {})},
      {"text", Write("text.png", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'})},
      {"a PNG cut short", Write("cut.png", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2))},
      {"a PNG's header alone", Write("header.png", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8))},
      {"a JPEG's marks and nothing else", Write("marks.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0})},
      {"a BMP's mark and nothing else", Write("marks.bmp", {'B', 'M', 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    Surface read(imagecodec::Load(c.path, &error));
    EXPECT_EQ(read, nullptr);
    EXPECT_FALSE(error.empty());
  }
  // The folder does not exist, so the picture is valid and only the writing can fail.
  EXPECT_NE(imagecodec::SavePng(pattern.get(), (dir / "no" / "such" / "folder.png").string()), "");
  std::vector<uint8_t> out;
  EXPECT_NE(imagecodec::EncodeJpeg(nullptr, 90, out), "");
}

}  // namespace
