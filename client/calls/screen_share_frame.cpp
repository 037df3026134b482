/*
 * Packs a captured RGBA frame as a 12-byte header followed by a JPEG, and unpacks that layout
 * again on the receiving side. Encode checks the frame, compresses it and puts the header in
 * front; Decode runs CheckHeader first, then the codec, then compares the decoded size with the
 * header's. CheckHeader and Decode answer with the reason for a refusal, so an empty string means
 * success.
 */
#include "client/calls/screen_share_frame.h"

#include <cstring>
#include <memory>

#include "platform/image_codec/image_codec.h"

namespace screenshare {
namespace {

constexpr uint8_t kMark[4] = {'D', 'F', 'S', 'S'};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Appends the low 16 bits, high byte first: 320 is 0x0140 and goes out as 0x01, 0x40. Higher bits
// are dropped, so the four-byte picture length has to be written as two halves.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t Get32(const uint8_t* p) { return Get16(p) << 16 | Get16(p + 2); }

}  // namespace

std::vector<uint8_t> Encode(const render::CapturedFrame& frame, int quality, std::string* error) {
  const auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::vector<uint8_t>();
  };
  if (frame.Width <= 0 || frame.Height <= 0 || frame.Width > kMaxSide || frame.Height > kMaxSide ||
      frame.Rgba.size() != static_cast<size_t>(frame.Width) * frame.Height * 4)
    return fail("a frame of " + std::to_string(frame.Width) + "x" + std::to_string(frame.Height) + " is no share");
  // The surface borrows the frame's pixels instead of copying them, so the frame must outlive it.
  // Freeing such a surface leaves the pixels alone.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(frame.Rgba.data()), frame.Width, frame.Height, 32, frame.Width * 4, SDL_PIXELFORMAT_RGBA32));
  if (!surface) return fail(SDL_GetError());
  std::vector<uint8_t> jpeg;
  if (std::string why = imagecodec::EncodeJpeg(surface.get(), quality, jpeg); !why.empty()) return fail(why);
  if (kHeaderBytes + jpeg.size() > kMaxBytes) return fail("the frame is larger than a share is");
  std::vector<uint8_t> out(kMark, kMark + 4);
  Put16(out, static_cast<uint32_t>(frame.Width));
  Put16(out, static_cast<uint32_t>(frame.Height));
  Put16(out, static_cast<uint32_t>(jpeg.size() >> 16));
  Put16(out, static_cast<uint32_t>(jpeg.size() & 0xFFFF));
  out.insert(out.end(), jpeg.begin(), jpeg.end());
  return out;
}

std::string CheckHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderBytes) return std::to_string(bytes.size()) + " bytes are shorter than a frame's header";
  if (bytes.size() > kMaxBytes) return std::to_string(bytes.size()) + " bytes are more than a frame may have";
  if (std::memcmp(bytes.data(), kMark, 4) != 0) return "no screen-share frame";
  const int width = static_cast<int>(Get16(bytes.data() + 4)), height = static_cast<int>(Get16(bytes.data() + 6));
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return "a frame of " + std::to_string(width) + "x" + std::to_string(height) + " is no share";
  const size_t length = Get32(bytes.data() + 8);
  // The subtraction cannot wrap, because input shorter than a header was refused above. A message
  // of 112 bytes must announce exactly 100; surplus bytes are refused like missing ones.
  if (length != bytes.size() - kHeaderBytes)
    return "the picture is said to be " + std::to_string(length) + " bytes but is " + std::to_string(bytes.size() - kHeaderBytes);
  return {};
}

std::string Decode(std::span<const uint8_t> bytes, render::CapturedFrame& out) {
  if (std::string why = CheckHeader(bytes); !why.empty()) return why;
  const int width = static_cast<int>(Get16(bytes.data() + 4)), height = static_cast<int>(Get16(bytes.data() + 6));
  std::string why;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> picture(imagecodec::DecodeJpeg(bytes.subspan(kHeaderBytes), width, height, &why));
  if (!picture) return "the picture does not decode: " + why;
  if (picture->w != width || picture->h != height)
    return "the picture is " + std::to_string(picture->w) + "x" + std::to_string(picture->h) + ", not the " +
           std::to_string(width) + "x" + std::to_string(height) + " its header says";
  // `out` is first written here, after the last check, so a refused frame leaves it as it was.
  out.Width = width;
  out.Height = height;
  out.Rgba.resize(static_cast<size_t>(width) * height * 4);
  // Rows are copied one at a time because a surface's pitch may be wider than width * 4, while
  // Rgba holds its rows without gaps.
  for (int y = 0; y < height; ++y)
    std::memcpy(&out.Rgba[static_cast<size_t>(y) * width * 4], static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch,
                static_cast<size_t>(width) * 4);
  return {};
}

}  // namespace screenshare
