/*
 * Checks the byte writer against a literal byte list and reads the same bytes back, then checks
 * the reader's failure rules: the first error stays, and later reads give zero without moving the
 * position. A small subclass words its own errors through the two virtual methods.
 */
#include "platform/bytes/little_endian.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LittleEndian, WritesLowByteFirstAndReadsBackWhatItWrote) {
  bytes::Writer w;
  w.U8(0x01);
  w.U16(0x0302);
  w.U32(0x07060504);
  // In two's complement -2 is 0xfffffffe, so 0xfe comes first.
  w.I32(-2);
  w.U64(0x0f0e0d0c0b0a0908ull);
  const std::vector<uint8_t> raw = {0xaa, 0xbb};
  w.Raw(raw);
  const std::vector<uint8_t> out = w.Take();
  const std::vector<uint8_t> expected = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xfe, 0xff, 0xff, 0xff,
                                         0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0xaa, 0xbb};
  EXPECT_EQ(out, expected);

  bytes::Reader r(out);
  EXPECT_EQ(r.U8(), 0x01);
  EXPECT_EQ(r.U16(), 0x0302);
  EXPECT_EQ(r.U32(), 0x07060504u);
  EXPECT_EQ(r.I32(), -2);
  EXPECT_EQ(r.U64(), 0x0f0e0d0c0b0a0908ull);
  const std::span<const uint8_t> tail = r.Raw(2);
  EXPECT_EQ(std::vector<uint8_t>(tail.begin(), tail.end()), raw);
  EXPECT_TRUE(r.Ok());
  EXPECT_TRUE(r.AtEnd());
}

TEST(LittleEndian, TheFirstFailureSticksAndLaterReadsGiveZero) {
  const std::vector<uint8_t> in = {0x01, 0x02, 0x03};
  bytes::Reader r(in);
  // The length check comes before the position moves, so a failed read takes none of the three
  // bytes.
  EXPECT_EQ(r.U32(), 0u) << "four bytes asked of three";
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Error(), "the data ends early (needs 4 more bytes, has 3)");
  EXPECT_EQ(r.U8(), 0) << "nothing is read after a failure";
  EXPECT_EQ(r.Position(), 0u);
  r.Fail("a later reason");
  EXPECT_EQ(r.Error(), "the data ends early (needs 4 more bytes, has 3)") << "the first reason is kept";

  // A new reader is needed: r has failed and would refuse even a read that fits.
  bytes::Reader view(in);
  EXPECT_TRUE(view.Raw(4).empty()) << "a view past the end is refused";
  EXPECT_FALSE(view.Ok());
}

class NamedFormat : public bytes::Reader {
 public:
  using bytes::Reader::Reader;

 protected:
  // Runs at the first failure only; U8 took one byte and the failed U16 none, so Position() is 1.
  std::string Told(std::string why) const override { return "format: " + why + " at byte " + std::to_string(Position()); }
  std::string EndsEarly(size_t) const override { return "unexpected end"; }
};

TEST(LittleEndian, AFormatTellsItsFailuresInItsOwnWords) {
  const std::vector<uint8_t> in = {0x01};
  NamedFormat r(in);
  r.U8();
  r.U16();
  EXPECT_EQ(r.Error(), "format: unexpected end at byte 1");
}

}  // namespace
