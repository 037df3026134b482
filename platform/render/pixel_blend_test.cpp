#include "platform/render/pixel_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The exact blend, channel by channel, rounded down: what the fast one must give.
uint32_t Exact(uint32_t d, uint32_t s, uint32_t tint) {
  auto ch = [](uint32_t v, int shift) { return (v >> shift) & 0xFF; };
  const uint32_t a = ch(s, 24) * ch(tint, 24) / 255, ia = 255 - a;
  uint32_t out = (a + ch(d, 24) * ia / 255) << 24;
  for (int shift : {16, 8, 0}) out |= ((ch(s, shift) * ch(tint, shift) / 255 * a + ch(d, shift) * ia) / 255) << shift;
  return out;
}

struct Screen {
  explicit Screen(uint32_t fill) : pixels(16 * 8, fill) {}
  render::PixelTarget Target() { return {pixels.data(), 16 * 4, 16, 8}; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * 16 + x)]; }
  std::vector<uint32_t> pixels;
};

TEST(PixelBlend, FillsAndCopiesBlendAsTheExactFormulaOnlyInsideTheirBox) {
  struct Case {
    uint32_t under, colour, tint;
  };
  const Case cases[] = {
      {0xFF000000, 0x80FFFFFF, 0xFFFFFFFF},  // half white over black
      {0xFF102030, 0x00FFFFFF, 0xFFFFFFFF},  // clear: nothing changes
      {0xFF102030, 0xFFA0B0C0, 0xFFFFFFFF},  // opaque: replaces
      {0xFFFFFFFF, 0x40000000, 0xFFFFFFFF},  // a quarter black over white
      {0xFF808080, 0xFFFFFFFF, 0x80FF0000},  // white tinted red and faded half
      {0xFF808080, 0xC0336699, 0xFF00FF00},  // tinted green
      {0x00000000, 0x80FFFFFF, 0xFFFFFFFF},  // over a clear pixel
      {0xFF404040, 0x01FFFFFF, 0xFFFFFFFF},  // barely there
      {0xFF404040, 0xFEFFFFFF, 0xFFFFFFFF},  // all but opaque
  };
  const render::PixelBox box{3, 2, 5, 4};
  for (const Case& c : cases) {
    Screen copied(c.under);
    std::vector<uint32_t> image(4 * 4, c.colour);
    render::BlendCopy(copied.Target(), {3, 2, 4, 4}, image.data(), 4 * 4, 0, 0, c.tint);
    EXPECT_EQ(copied.At(4, 3), Exact(c.under, c.colour, c.tint)) << std::hex << c.under << " " << c.colour << " " << c.tint;
    EXPECT_EQ(copied.At(2, 3), c.under) << "left of the box";
    EXPECT_EQ(copied.At(7, 3), c.under) << "right of the box";
    EXPECT_EQ(copied.At(4, 6), c.under) << "below the box";
    if (c.tint != 0xFFFFFFFF) continue;
    Screen filled(c.under);
    render::BlendFill(filled.Target(), box, c.colour);
    EXPECT_EQ(filled.At(3, 2), Exact(c.under, c.colour, 0xFFFFFFFF)) << std::hex << c.under << " " << c.colour;
    EXPECT_EQ(filled.At(7, 5), Exact(c.under, c.colour, 0xFFFFFFFF));
    EXPECT_EQ(filled.At(8, 5), c.under) << "right of the box";
    EXPECT_EQ(filled.At(7, 6), c.under) << "below the box";
  }
}

TEST(PixelBlend, ACopyStartsAtItsOffsetInTheImage) {
  Screen screen(0xFF000000);
  std::vector<uint32_t> image(4 * 4);
  for (int i = 0; i < 16; ++i) image[static_cast<size_t>(i)] = 0xFF000000u | static_cast<uint32_t>(i);
  render::BlendCopy(screen.Target(), {0, 0, 2, 2}, image.data(), 4 * 4, 1, 2, 0xFFFFFFFF);
  EXPECT_EQ(screen.At(0, 0) & 0xFF, 9u);  // row 2, column 1
  EXPECT_EQ(screen.At(1, 1) & 0xFF, 14u);
}

// Rows of pixels whose alphas follow a pattern: runs of clear and opaque pixels (which the
// wide loops skip or copy whole), see-through ones, and mixtures, at lengths that leave
// every remainder past a whole number of vector widths.
std::vector<uint32_t> PatternRow(int n, int pattern, uint32_t seed) {
  std::vector<uint32_t> row(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t colour = seed >> 8;
    uint32_t a = seed >> 24;
    switch (pattern) {
      case 0: a = 0; break;                                  // all clear
      case 1: a = 255; break;                                // all opaque
      case 2: break;                                         // any alpha
      case 3: a = (i / 8) % 2 ? 255 : 0; break;              // runs of eight
      case 4: a = i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : a; break;  // mixed within a run
      case 5: a = a < 128 ? 1 : 254; break;                  // the extremes short of clear and opaque
    }
    row[static_cast<size_t>(i)] = (a << 24) | (colour & 0xFFFFFFu);
  }
  return row;
}

TEST(PixelBlend, EveryKernelGivesThePlainLoopsPixels) {
  const std::vector<const render::BlendKernel*> kernels = render::RunnableKernels();
  ASSERT_FALSE(kernels.empty());
  const render::BlendKernel& plain = *kernels.front();
  EXPECT_STREQ(plain.name, "plain");
  const uint32_t tints[] = {0x80FF0000, 0xFF00FF00, 0x01FFFFFF, 0xFE336699, 0xFFFFFFFE};
  const uint32_t fills[] = {0x80FFFFFF, 0x01000000, 0xFE123456, 0x40FF8000};
  for (const render::BlendKernel* kernel : kernels) {
    for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64}) {
      for (int pattern = 0; pattern < 6; ++pattern) {
        const std::vector<uint32_t> under = PatternRow(n, pattern == 0 ? 1 : 2, 7u + static_cast<uint32_t>(n));
        const std::vector<uint32_t> image = PatternRow(n, pattern, 99u * static_cast<uint32_t>(pattern + n));
        const auto context = [&] { return std::string(kernel->name) + " n=" + std::to_string(n) + " pattern=" + std::to_string(pattern); };
        std::vector<uint32_t> want = under, got = under;
        plain.copy(want.data(), image.data(), n);
        kernel->copy(got.data(), image.data(), n);
        EXPECT_EQ(got, want) << context() << " copied";
        for (const uint32_t tint : tints) {
          want = under, got = under;
          plain.tinted(want.data(), image.data(), n, tint);
          kernel->tinted(got.data(), image.data(), n, tint);
          EXPECT_EQ(got, want) << context() << " tinted " << std::hex << tint;
        }
        for (const uint32_t fill : fills) {
          want = under, got = under;
          plain.fill(want.data(), n, fill);
          kernel->fill(got.data(), n, fill);
          EXPECT_EQ(got, want) << context() << " filled " << std::hex << fill;
        }
      }
    }
  }
}

TEST(PixelBlend, ThePlainLoopsGiveTheExactFormula) {
  const render::BlendKernel& plain = *render::RunnableKernels().front();
  const std::vector<uint32_t> under = PatternRow(64, 2, 5), image = PatternRow(64, 2, 11);
  for (const uint32_t tint : {0xFFFFFFFFu, 0x80FF0000u, 0xC0336699u}) {
    std::vector<uint32_t> row = under;
    if (tint == 0xFFFFFFFFu) plain.copy(row.data(), image.data(), 64);
    else plain.tinted(row.data(), image.data(), 64, tint);
    for (size_t i = 0; i < row.size(); ++i)
      EXPECT_EQ(row[i], Exact(under[i], image[i], tint)) << i << " tint " << std::hex << tint;
  }
}

TEST(PixelBlend, BoxesIntersect) {
  const struct {
    render::PixelBox a, b;
    int x, y, w, h;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, 5, 5, 5, 5},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, 0, 0, 0, 0},   // touching: empty
      {{-5, -5, 10, 10}, {0, 0, 100, 100}, 0, 0, 5, 5},
      {{2, 2, 3, 3}, {0, 0, 10, 10}, 2, 2, 3, 3},
  };
  for (const auto& c : cases) {
    const render::PixelBox got = render::Intersect(c.a, c.b);
    EXPECT_EQ(got.w, c.w);
    EXPECT_EQ(got.h, c.h);
    if (c.w > 0) {
      EXPECT_EQ(got.x, c.x);
      EXPECT_EQ(got.y, c.y);
    }
  }
}

// A line drawn in parts, each within its own clip, is the line drawn whole (a frame drawn
// again only where it changed draws its lines so), one pixel to each column (or row) it
// crosses, from the column of its start to the column of its end.
TEST(PixelBlend, ALineDrawnInPartsIsTheLineDrawnWhole) {
  const struct {
    float x1, y1, x2, y2;
    uint32_t colour;
  } lines[] = {
      {1.5f, 2.25f, 37.8f, 27.1f, 0xFFFFFFFF},   // shallow, down
      {38.2f, 1.0f, 3.7f, 12.4f, 0x80FF0000},    // shallow, up and see-through
      {20.5f, 0.2f, 24.9f, 29.6f, 0xFF00FF00},   // steep
      {5.0f, 15.5f, 35.0f, 15.5f, 0xFF0000FF},   // level
      {12.3f, 8.8f, 12.3f, 8.8f, 0xFFFFFF00},    // a point
      {-10.0f, -4.0f, 50.0f, 34.0f, 0xFFFFFFFF},  // beyond the screen both ways
  };
  const render::PixelBox parts[] = {{0, 0, 13, 11}, {13, 0, 27, 11}, {0, 11, 7, 19}, {7, 11, 33, 19}};
  for (const auto& l : lines) {
    SCOPED_TRACE(std::to_string(l.x1) + "," + std::to_string(l.y1) + " to " + std::to_string(l.x2) + "," + std::to_string(l.y2));
    std::vector<uint32_t> whole(40 * 30, 0xFF101010), pieced = whole;
    const render::PixelTarget a{whole.data(), 40 * 4, 40, 30}, b{pieced.data(), 40 * 4, 40, 30};
    render::BlendLine(a, {0, 0, 40, 30}, l.x1, l.y1, l.x2, l.y2, l.colour);
    for (const render::PixelBox& part : parts) render::BlendLine(b, part, l.x1, l.y1, l.x2, l.y2, l.colour);
    EXPECT_EQ(whole, pieced);
    const bool wide = std::abs(l.x2 - l.x1) >= std::abs(l.y2 - l.y1);
    const int from = static_cast<int>(std::floor(wide ? std::min(l.x1, l.x2) : std::min(l.y1, l.y2)));
    const int to = static_cast<int>(std::floor(wide ? std::max(l.x1, l.x2) : std::max(l.y1, l.y2)));
    for (int i = std::max(0, from); i <= std::min(wide ? 39 : 29, to); ++i) {
      int marked = 0;
      for (int j = 0; j < (wide ? 30 : 40); ++j) marked += (wide ? whole[static_cast<size_t>(j * 40 + i)] : whole[static_cast<size_t>(i * 40 + j)]) != 0xFF101010;
      EXPECT_EQ(marked, 1) << (wide ? "column " : "row ") << i;
    }
  }
}

}  // namespace
