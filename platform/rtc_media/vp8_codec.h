#pragma once
// A call's video one way: RGBA frames in, VP8 on the wire, RGBA frames out. The
// encoder is set for a live call (no frames held back, a key frame at least every
// two seconds, so a peer that joins late or lost a packet sees a picture again).

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace rtcmedia {

struct RgbaFrame {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Pixels;  // 4 bytes a pixel, rows top to bottom
};

class Vp8Encoder {
 public:
  Vp8Encoder(int width, int height, int fps);
  ~Vp8Encoder();
  Vp8Encoder(const Vp8Encoder&) = delete;
  Vp8Encoder& operator=(const Vp8Encoder&) = delete;
  bool Ok() const { return ok_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // One frame of this encoder's size; empty when it could not be encoded.
  std::vector<uint8_t> Encode(const RgbaFrame& frame);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int width_, height_;
  bool ok_ = false;
  int64_t pts_ = 0;
};

class Vp8Decoder {
 public:
  Vp8Decoder();
  ~Vp8Decoder();
  Vp8Decoder(const Vp8Decoder&) = delete;
  Vp8Decoder& operator=(const Vp8Decoder&) = delete;
  // The picture of one packet; none for bytes that are no VP8 frame or of a size
  // over `maxPixels`.
  std::optional<RgbaFrame> Decode(std::span<const uint8_t> packet, int64_t maxPixels = 1920 * 1080);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Colour bars for a call without a camera: eight vertical bars (white, yellow,
// cyan, green, magenta, red, blue, black) with a small square that moves along
// the bottom with `frame`, so a peer sees the picture is live.
RgbaFrame TestPattern(int width, int height, int64_t frame);
inline constexpr uint8_t kBarColours[8][3] = {{235, 235, 235}, {235, 235, 16}, {16, 235, 235}, {16, 235, 16},
                                              {235, 16, 235},  {235, 16, 16},  {16, 16, 235},  {16, 16, 16}};

}  // namespace rtcmedia
