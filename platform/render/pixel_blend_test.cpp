#include "platform/render/pixel_blend.h"

#include <gtest/gtest.h>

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

}  // namespace
