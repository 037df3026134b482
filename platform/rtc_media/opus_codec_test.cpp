/*
 * Runs tones through the real encoder and decoder and judges the result by frequency, since a
 * lossy codec does not return the same samples. A helper encodes all the frames first and decodes
 * them afterwards, so that a lost frame can be concealed from the packet that follows it. A second
 * test feeds the decoder bytes it must refuse.
 */
#include "platform/rtc_media/opus_codec.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/rtc_media/tone.h"

namespace rtcmedia {
namespace {

// Encodes `frames` of a tone, loses the ones `lost` names, and returns what the
// decoder made of the last half.
std::vector<int16_t> ThroughOpus(double hertz, int frames, int lostEvery) {
  ToneGenerator tone(hertz);
  OpusFrameEncoder enc;
  OpusFrameDecoder dec;
  std::vector<std::vector<uint8_t>> packets;
  for (int i = 0; i < frames; ++i) {
    std::vector<int16_t> f(kFrameSamples);
    tone.Fill(f);
    packets.push_back(enc.Encode(f));
    EXPECT_FALSE(packets.back().empty());
  }
  std::vector<int16_t> heard;
  for (int i = 0; i < frames; ++i) {
    std::vector<int16_t> f(kFrameSamples);
    // With lostEvery 10, frames 9, 19, 29, 39 and 49 are lost; of 50 frames the last has no next
    // packet, so it is guessed.
    if (lostEvery && i % lostEvery == lostEvery - 1) dec.Conceal(i + 1 < frames ? packets[static_cast<size_t>(i) + 1] : std::vector<uint8_t>{}, f);
    else EXPECT_TRUE(dec.Decode(packets[static_cast<size_t>(i)], f));
    // Only the second half counts, 25 of 50 frames, which keeps the codec's start-up out of the
    // measurement.
    if (i >= frames / 2) heard.insert(heard.end(), f.begin(), f.end());
  }
  return heard;
}

TEST(OpusCodec, ATonesFrequencySurvivesCodingAndConcealedLoss) {
  const struct {
    double hertz, other;
    int lostEvery;
  } cases[] = {{440, 1000, 0}, {1000, 440, 0}, {440, 1000, 10}, {700, 1500, 5}};
  for (const auto& c : cases) {
    const std::vector<int16_t> heard = ThroughOpus(c.hertz, 50, c.lostEvery);
    // The default amplitude of 8000 measures about 0.24 before coding, so 0.1 leaves room for what
    // coding and concealment take away.
    EXPECT_GT(ToneStrength(heard, c.hertz), 0.1) << c.hertz << " lost every " << c.lostEvery;
    EXPECT_LT(ToneStrength(heard, c.other), 0.02) << c.hertz << " lost every " << c.lostEvery;
  }
}

TEST(OpusCodec, BytesThatAreNoOpusAreConcealedNotPlayed) {
  OpusFrameDecoder dec;
  // The 7s show whether Decode wrote to the buffer at all.
  std::vector<int16_t> f(kFrameSamples, 7);
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>{0xFF, 0xFF, 0xFF}}) {
    EXPECT_FALSE(dec.Decode(bad, f));
    EXPECT_NE(f[0], 7);
  }
  EXPECT_TRUE(OpusFrameEncoder().Encode(std::vector<int16_t>(10)).empty()) << "a frame of the wrong length";
}

}  // namespace
}  // namespace rtcmedia
