/*
 * Checks the bit stream's layout as well as its round trips, since both ends must agree on exact
 * widths and order. The tests write with one stream and read the bytes back with another, or
 * compare positions and bytes with worked values. The last two drive a stream into failure and
 * check that it reports an error and stops.
 */
#include "platform/sim/bit_stream.h"

#include <gtest/gtest.h>

namespace {
using sim::BitStream;

TEST(BitStream, FieldsRoundTripWithTheirWidths) {
  int32_t i32 = -123456;
  uint16_t u16 = 0xBEEF;
  uint8_t u8 = 0xA5;
  int64_t i64 = -(int64_t{1} << 40) - 3;
  // Written first, the single bit shifts the later fields off byte boundaries, so they are tested
  // across bytes.
  bool flag = true;
  float prize = 12.5f;
  sim::Fixed fx = sim::Fixed::FromRaw(-983040);
  BitStream w;
  w.Serialize(flag);
  w.Serialize(i32);
  w.Serialize(u16);
  w.Serialize(u8);
  w.Serialize(i64);
  w.Serialize(prize);
  w.Serialize(fx);
  ASSERT_TRUE(w.Ok());
  EXPECT_EQ(w.BitPosition(), 1u + 32 + 16 + 8 + 64 + 32 + 64);
  const auto bytes = w.ToBytes();
  // The 217 bits round up to 28 bytes, leaving 7 bits of padding.
  EXPECT_EQ(bytes.size(), 28u);

  BitStream r(bytes);
  int32_t i32b = 0;
  uint16_t u16b = 0;
  uint8_t u8b = 0;
  int64_t i64b = 0;
  bool flagb = false;
  float prizeb = 0;
  sim::Fixed fxb;
  r.Serialize(flagb);
  r.Serialize(i32b);
  r.Serialize(u16b);
  r.Serialize(u8b);
  r.Serialize(i64b);
  r.Serialize(prizeb);
  r.Serialize(fxb);
  ASSERT_TRUE(r.Ok()) << r.Error();
  EXPECT_EQ(flagb, flag);
  EXPECT_EQ(i32b, i32);
  EXPECT_EQ(u16b, u16);
  EXPECT_EQ(u8b, u8);
  EXPECT_EQ(i64b, i64);
  EXPECT_EQ(prizeb, prize);
  EXPECT_EQ(fxb, fx);
}

TEST(BitStream, SixtyFourBitValuesGoLowHalfFirst) {
  uint64_t v = 0x1122334455667788ULL;
  BitStream w;
  w.Serialize(v);
  const auto b = w.ToBytes();
  ASSERT_EQ(b.size(), 8u);
  // The low half 0x55667788 starts with its lowest byte, 0x88; the high half 0x11223344 starts at
  // byte 4 with 0x44.
  EXPECT_EQ(b[0], 0x88);
  EXPECT_EQ(b[4], 0x44);
}

TEST(BitStream, NullAndEmptyStringsDiffer) {
  struct Case { std::optional<std::string> value; size_t bits; };
  // An empty string costs the null bit plus 16 length bits. "Zoë" takes 4 bytes in UTF-8, which
  // gives 49 bits.
  const Case cases[] = {{std::nullopt, 1}, {std::string(), 17}, {std::string("Zoë"), 17 + 8 * 4}};
  for (const auto& c : cases) {
    BitStream w;
    auto v = c.value;
    w.Serialize(v);
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.BitPosition(), c.bits);
    BitStream r(w.ToBytes());
    // Starts with text so that reading a null has to clear it.
    std::optional<std::string> back = std::string("junk");
    r.Serialize(back);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(back, c.value);
  }
}

TEST(BitStream, OverflowFailsOnceAndStopsWriting) {
  // Four bytes hold exactly one int32, so the next single bit overflows and the position stays at
  // 32.
  BitStream w(4);
  int32_t v = 7;
  w.Serialize(v);
  ASSERT_TRUE(w.Ok());
  bool b = true;
  w.Serialize(b);
  EXPECT_FALSE(w.Ok());
  EXPECT_NE(w.Error().find("overflow"), std::string::npos);
  EXPECT_EQ(w.BitPosition(), 32u);
  std::optional<std::string> tooLong = std::string(70000, 'x');
  // One mebibyte has ample room for 70000 bytes, so the failure comes from the 16-bit length
  // limit.
  BitStream big(1 << 20);
  big.Serialize(tooLong);
  EXPECT_FALSE(big.Ok());
}

TEST(BitStream, ReadingPastTheEndOrAStringPastTheDataFails) {
  const uint8_t two[] = {1, 2};
  BitStream r(two);
  int32_t v = 99;
  r.Serialize(v);
  EXPECT_FALSE(r.Ok());
  // The old 99 is replaced by zero when the read fails.
  EXPECT_EQ(v, 0);

  // Not null, length 200, then only one byte of text.
  BitStream w;
  bool isNull = false;
  uint16_t length = 200;
  uint8_t c = 'a';
  w.Serialize(isNull);
  w.Serialize(length);
  w.Serialize(c);
  BitStream r2(w.ToBytes());
  std::optional<std::string> s;
  r2.Serialize(s);
  EXPECT_FALSE(r2.Ok());
  EXPECT_NE(r2.Error().find("past the end"), std::string::npos);
}

}  // namespace
