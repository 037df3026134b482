/*
 * These tests write patterned pictures as run-length files and read them back through both
 * readers, then feed the readers damaged files. The fixture gives each test its own directory,
 * Pattern draws the pixels, and the tests compare the results row by row. The second test makes
 * its broken files by patching bytes of a good one, so it leans on the layout: the magic at byte
 * 0, the width at 4, the height at 8 and the first run's count at 12. Each bad file must fail in
 * LoadRunLength and in ReadRunLength with the same words in the message.
 */
#include "platform/image_codec/run_length.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lets unique_ptr free a surface through SDL, so a failed ASSERT that leaves the test early still
// releases it.
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Holds the scratch directory. Both tests start with it empty, which the check that a refused file
// was not written relies on.
class RunLength : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir = fs::temp_directory_path() / ("run_length_test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Reads through the stream's buffer, so whitespace and zero bytes come through unchanged.
  std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The stream is a temporary that closes at the end of the statement, so the bytes are on file
  // before a reader opens it. Opening also truncates, which lets one name serve for every bad
  // case.
  void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

  fs::path dir;
};

// Every kind of row: one fill, pixels all different, runs of two (written one by one),
// and mixes of runs and single pixels ending either way.
Surface Pattern(int w, int h) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  for (int y = 0; y < h; ++y) {
    // Rows are found by pitch, in bytes, because a surface may pad its rows beyond w * 4.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      uint32_t p = 0;
      // The row number picks the kind, so five rows show each kind once and a picture of one row
      // shows only the fill.
      switch (y % 5) {
        case 0: p = 0x80123456u; break;
        // 7919 is odd, so the low 24 bits differ for every x a row can have; the alpha stays 0xFF
        // whatever the product carries into it.
        case 1: p = 0xFF000000u | static_cast<uint32_t>(x * 7919); break;
        case 2: p = 0x40000000u | static_cast<uint32_t>(x / 2); break;
        // The last three pixels are white and the rest clear; a row of three or fewer is white
        // throughout.
        case 3: p = x < w - 3 ? 0u : 0xFFFFFFFFu; break;
        // Four equal pixels, then five that differ, over and over. A width of 17 ends among the
        // differing ones (16 % 9 is 7), a width of 16384 on the fourth equal one (16383 % 9 is 3).
        default: p = x % 9 < 4 ? 0x11223344u : static_cast<uint32_t>(x) << 8; break;
      }
      row[x] = p;
    }
  }
  return s;
}

TEST_F(RunLength, APictureWrittenIsReadBackPixelForPixel) {
  struct Case {
    int w, h;
  } cases[] = {{1, 1}, {3, 5}, {17, 10}, {16384, 5}};  // the last as wide as such a picture may be
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Surface s = Pattern(c.w, c.h);
    const fs::path file = dir / "p.dfrl";
    ASSERT_EQ(imagecodec::SaveRunLength(s.get(), file.string()), "");
    std::string error;
    Surface back(imagecodec::LoadRunLength(file.string(), &error));
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->w, c.w);
    ASSERT_EQ(back->h, c.h);
    // Only the w * 4 bytes of pixels are compared, since the two surfaces may differ in pitch and
    // padding.
    for (int y = 0; y < c.h; ++y)
      ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(s->pixels) + y * s->pitch, static_cast<uint8_t*>(back->pixels) + y * back->pitch,
                            static_cast<size_t>(c.w) * 4),
                0)
          << "row " << y;
    // Read straight into pixels, rows packed.
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_EQ(imagecodec::ReadRunLength(file.string(), &w, &h, pixels), "");
    ASSERT_EQ(w, c.w);
    ASSERT_EQ(h, c.h);
    for (int y = 0; y < c.h; ++y)
      ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(s->pixels) + y * s->pitch, pixels.data() + static_cast<size_t>(y) * c.w,
                            static_cast<size_t>(c.w) * 4),
                0)
          << "row " << y << " read into pixels";
  }
  // A fill is a few bytes, not its pixels.
  Surface flat(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_FillRect(flat.get(), nullptr, 0xFF0D3B66u);
  ASSERT_EQ(imagecodec::SaveRunLength(flat.get(), (dir / "flat.dfrl").string()), "");
  // Each row is one run: 2 bytes of count and 4 of pixel. That makes 720 * 6 = 4320 bytes and a
  // 12-byte header, against 3686400 bytes of pixels.
  EXPECT_LT(fs::file_size(dir / "flat.dfrl"), 720u * 6 + 100);
  // What could not be read back is not written.
  Surface wide(SDL_CreateRGBSurfaceWithFormat(0, 16385, 1, 32, SDL_PIXELFORMAT_ARGB8888));
  // One pixel wider than the widest picture the format takes.
  EXPECT_NE(imagecodec::SaveRunLength(wide.get(), (dir / "wide.dfrl").string()), "");
  EXPECT_FALSE(fs::exists(dir / "wide.dfrl"));
}

TEST_F(RunLength, WhatIsNoWholePictureIsRefusedWithAReason) {
  Surface s = Pattern(17, 10);
  ASSERT_EQ(imagecodec::SaveRunLength(s.get(), (dir / "good.dfrl").string()), "");
  const std::string good = Bytes(dir / "good.dfrl");
  std::string overrun = good;
  // Count 0x8012, low byte first: the top bit marks a fill and the rest is 18. Row 0 of the
  // pattern is a fill, so this is its only run.
  overrun[12] = static_cast<char>(0x12), overrun[13] = static_cast<char>(0x80);  // the first run: 18 of a row of 17
  std::string zeroRun = good;
  // A count of 0 would never bring the row nearer its end.
  zeroRun[12] = 0, zeroRun[13] = 0;
  std::string huge = good;
  // The bytes make 0x7FFFFFFF, which is 2147483647.
  huge[4] = huge[5] = huge[6] = static_cast<char>(0xFF), huge[7] = 0x7F;  // a width of two thousand million
  std::string tall = good;
  // 0x4000 is 16384, a height within the limit, so the refusal has to come from the file's length
  // and not from the size check.
  tall[8] = 0, tall[9] = 0x40, tall[10] = tall[11] = 0;  // 16384 rows announced, 10 written
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
    // The last case lowers this to 169, one less than the 170 pixels of the good picture.
    std::uint64_t maxPixels = std::uint64_t{1} << 28;
  } cases[] = {
      {"empty", "", "not a run-length picture"},
      {"a PNG", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(16, '\0'), "not a run-length picture"},
      {"cut in its header", good.substr(0, 9), "not a run-length picture"},
      {"cut in its rows", good.substr(0, good.size() - 5), "cut short or overrun"},
      {"a run past its row", overrun, "cut short or overrun"},
      {"a run of nothing", zeroRun, "cut short or overrun"},
      {"bytes after its rows", good + "xx", "bytes after its last row"},
      {"larger than a picture may be", huge, "too large"},
      {"more rows than its bytes could hold", tall, "cut short or overrun"},
      {"more pixels than the reader allows", good, "too large", 17 * 10 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "bad.dfrl";
    Write(file, c.bytes);
    std::string error;
    Surface back(imagecodec::LoadRunLength(file.string(), &error, c.maxPixels));
    EXPECT_FALSE(back);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    int w = 0, h = 0;
    // Starts with four pixels, so finding it empty afterwards shows that the failed read cleared
    // it.
    std::vector<uint32_t> pixels(4);
    const std::string problem = imagecodec::ReadRunLength(file.string(), &w, &h, pixels, c.maxPixels);
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_TRUE(pixels.empty());
  }
  std::string error;
  EXPECT_FALSE(imagecodec::LoadRunLength((dir / "missing.dfrl").string(), &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
