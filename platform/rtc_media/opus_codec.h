#pragma once
// One direction of a call's audio: 20 ms frames of mono 48 kHz speech, Opus on
// the wire. The decoder conceals a lost frame from what it heard before, or from
// the redundancy the next packet carries when that one is here.

#include <cstdint>
#include <span>
#include <vector>

struct OpusEncoder;
struct OpusDecoder;

namespace rtcmedia {

inline constexpr int kSampleRate = 48000;
inline constexpr size_t kFrameSamples = 960;

class OpusFrameEncoder {
 public:
  OpusFrameEncoder();
  ~OpusFrameEncoder();
  OpusFrameEncoder(const OpusFrameEncoder&) = delete;
  OpusFrameEncoder& operator=(const OpusFrameEncoder&) = delete;
  // One packet for one frame of kFrameSamples; empty when the encoder failed.
  std::vector<uint8_t> Encode(std::span<const int16_t> frame);

 private:
  OpusEncoder* enc_ = nullptr;
};

class OpusFrameDecoder {
 public:
  OpusFrameDecoder();
  ~OpusFrameDecoder();
  OpusFrameDecoder(const OpusFrameDecoder&) = delete;
  OpusFrameDecoder& operator=(const OpusFrameDecoder&) = delete;
  // Fills `out` (kFrameSamples). False for a packet that is not Opus (out is then concealed).
  bool Decode(std::span<const uint8_t> packet, std::span<int16_t> out);
  // A lost frame: from the next packet's redundancy when given, else guessed.
  void Conceal(std::span<const uint8_t> next, std::span<int16_t> out);

 private:
  OpusDecoder* dec_ = nullptr;
};

}  // namespace rtcmedia
