/*
 * Sends the generated colour bars through a real encoder and decoder and checks that size and bars
 * survive, then checks what both sides refuse. Pictures are compared by their bars, as VP8 does
 * not keep exact pixels.
 */
#include "platform/rtc_media/vp8_codec.h"

#include <gtest/gtest.h>

#include "tests/call_fakes/pattern_check.h"

namespace rtcmedia {
namespace {

using callfakes::ShowsTheBars;

TEST(Vp8Codec, TheTestPatternArrivesAtItsSizeWithItsBars) {
  const struct {
    int width, height;
  } sizes[] = {{320, 240}, {640, 480}, {176, 144}};
  for (const auto& s : sizes) {
    Vp8Encoder enc(s.width, s.height, 15);
    ASSERT_TRUE(enc.Ok()) << s.width;
    Vp8Decoder dec;
    std::optional<RgbaFrame> last;
    // One decoder takes all ten packets in order, because later frames may build on earlier ones.
    for (int i = 0; i < 10; ++i) {
      const std::vector<uint8_t> packet = enc.Encode(TestPattern(s.width, s.height, i));
      ASSERT_FALSE(packet.empty()) << s.width << " frame " << i;
      last = dec.Decode(packet);
      ASSERT_TRUE(last) << s.width << " frame " << i;
    }
    EXPECT_EQ(last->Width, s.width);
    EXPECT_EQ(last->Height, s.height);
    EXPECT_TRUE(ShowsTheBars(*last)) << s.width;
  }
}

TEST(Vp8Codec, BytesThatAreNoFrameAndFramesTooLargeAreRefused) {
  Vp8Encoder big(640, 480, 15);
  const std::vector<uint8_t> key = big.Encode(TestPattern(640, 480, 0));
  ASSERT_FALSE(key.empty());
  // 640 * 480 is 307200 pixels against a limit of 76800; the next check shows that a size equal to
  // the limit passes.
  EXPECT_FALSE(Vp8Decoder().Decode(key, 320 * 240)) << "over the size a peer may send";
  EXPECT_TRUE(Vp8Decoder().Decode(key, 640 * 480));
  const std::vector<std::vector<uint8_t>> junk = {{}, {0x00}, {0x9d, 0x01, 0x2a}, std::vector<uint8_t>(50, 0xFF)};
  for (const auto& j : junk) EXPECT_FALSE(Vp8Decoder().Decode(j)) << j.size();
  EXPECT_TRUE(big.Encode(TestPattern(320, 240, 0)).empty()) << "a frame of another size";
  // Each side must be at least 16.
  EXPECT_FALSE(Vp8Encoder(4, 4, 15).Ok());
}

}  // namespace
}  // namespace rtcmedia
