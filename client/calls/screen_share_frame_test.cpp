// A shared screen's frames: what one phone encodes the other decodes at its size and
// near its pixels; whatever else a peer sends is refused with a reason, never drawn.

#include "client/calls/screen_share_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// An opaque picture, red-heavy on the left and blue-heavy on the right. Red and blue each differ
// by 210 between the halves, so swapped channels or mirrored columns fall far outside the test's
// tolerance of 16. At width 1 the left half is empty and the pixel takes the right colour.
render::CapturedFrame Bars(int width, int height) {
  render::CapturedFrame f;
  f.Width = width;
  f.Height = height;
  f.Rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &f.Rgba[(static_cast<size_t>(y) * width + x) * 4];
      const bool left = x < width / 2;
      p[0] = left ? 230 : 20, p[1] = 120, p[2] = left ? 20 : 230, p[3] = 255;
    }
  return f;
}

TEST(ScreenShareFrame, AFrameDecodesAtItsSizeNearItsPixels) {
  // Landscape, portrait, the smallest frame and the largest one a share allows.
  for (const auto& [w, h] : {std::pair{320, 180}, std::pair{180, 320}, std::pair{1, 1}, std::pair{640, 640}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const render::CapturedFrame sent = Bars(w, h);
    std::string why;
    const std::vector<uint8_t> bytes = screenshare::Encode(sent, 80, &why);
    ASSERT_FALSE(bytes.empty()) << why;
    EXPECT_LE(bytes.size(), screenshare::kMaxBytes);
    render::CapturedFrame got;
    ASSERT_EQ(screenshare::Decode(bytes, got), "");
    ASSERT_EQ(got.Width, w);
    ASSERT_EQ(got.Height, h);
    // Away from the colours' edge, which a JPEG smears.
    const int x = w / 4, y = h / 2;
    // Byte offset of the sampled pixel: at 320x180 it is x 80, y 90, so (90 * 320 + 80) * 4 =
    // 115520. Green is the same in both halves and is not compared.
    const size_t at = (static_cast<size_t>(y) * w + x) * 4;
    EXPECT_NEAR(got.Rgba[at], sent.Rgba[at], 16);
    EXPECT_NEAR(got.Rgba[at + 2], sent.Rgba[at + 2], 16);
  }
  std::string why;
  // 641 is one past kMaxSide, while the height is fine, so the width alone causes the refusal.
  EXPECT_TRUE(screenshare::Encode(Bars(641, 10), 80, &why).empty()) << "larger than a share";
  EXPECT_FALSE(why.empty());
}

TEST(ScreenShareFrame, WhatAHostilePeerSendsIsRefusedWithAReason) {
  const std::vector<uint8_t> good = screenshare::Encode(Bars(320, 180), 80);
  const std::vector<uint8_t> small = screenshare::Encode(Bars(160, 90), 80);
  ASSERT_FALSE(good.empty());
  // Takes the bytes by value, so each case patches its own copy and the original stays whole. at()
  // throws if a patch would run past the end.
  const auto with = [](std::vector<uint8_t> b, size_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t v : bytes) b.at(at++) = v;
    return b;
  };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  std::vector<uint8_t> huge = good;
  // One byte over the limit. The header's length is wrong here too, but the size is checked first
  // and gives the reason.
  huge.resize(screenshare::kMaxBytes + 1, 0);
  // The header stays valid and the picture still opens like a JPEG, so CheckHeader passes and the
  // refusal has to come from the decoder.
  std::vector<uint8_t> garbage = with(good, 12, {0xFF, 0xD8, 0xFF});
  for (size_t i = 15; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37);
  // The small picture under a header that says 320x180, and the large one under 160x90.
  std::vector<uint8_t> smallSaysLarge = with(small, 4, {0x01, 0x40, 0x00, 0xB4});
  // 0x00A0 is 160 and 0x005A is 90. The two mismatches are expected to fail at different steps:
  // the small picture decodes and then fails the size comparison, the large one is already refused
  // by the codec.
  std::vector<uint8_t> largeSaysSmall = with(good, 4, {0x00, 0xA0, 0x00, 0x5A});
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // a part of the reason given
  } refused[] = {
      {"nothing", {}, "shorter than a frame's header"},
      {"a header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 11), "shorter than a frame's header"},
      {"more than a frame may have", huge, "more than a frame may have"},
      {"another mark", with(good, 0, {'X'}), "no screen-share frame"},
      {"no width", with(good, 4, {0, 0}), "is no share"},
      {"a side past a share's", with(good, 4, {0x02, 0x81}), "is no share"},
      {"a length longer than the bytes", with(good, 8, {0, 0, 0xFF, 0xFF}), "is said to be"},
      {"a byte past the length", longer, "is said to be"},
      {"a picture that does not decode", garbage, "does not decode"},
      {"a picture smaller than its header", smallSaysLarge, "not the 320x180"},
      {"a picture larger than its header", largeSaysSmall, "does not decode"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    render::CapturedFrame out;
    const std::string why = screenshare::Decode(r.bytes, out);
    // Matching a part of the reason shows which check refused the bytes, not merely that one did.
    EXPECT_NE(why.find(r.reason), std::string::npos) << why;
    EXPECT_TRUE(out.Rgba.empty()) << "nothing of it is kept";
  }
}

}  // namespace
