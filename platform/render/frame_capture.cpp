/*
 * Holds one capture function for the whole program and shrinks RGBA frames to fit given bounds.
 * CaptureFrame hands its request to the function SetFrameCapture stored last, while ScaleDown uses
 * none of that state and works only on the pixels it is given.
 */
#include "platform/render/frame_capture.h"

#include <algorithm>
#include <cstddef>

namespace render {
namespace {

FrameCapture& Installed() {
  static FrameCapture capture;
  return capture;
}

}  // namespace

void SetFrameCapture(FrameCapture capture) { Installed() = std::move(capture); }

bool CaptureFrame(int maxWidth, int maxHeight, CapturedFrame& out) {
  const FrameCapture& capture = Installed();
  // The function is tested first because calling an empty std::function throws.
  return capture && maxWidth > 0 && maxHeight > 0 && capture(maxWidth, maxHeight, out);
}

void ScaleDown(const uint8_t* rgba, int width, int height, int pitch, int maxWidth, int maxHeight, CapturedFrame& out) {
  // The larger of the two shrinks decides, so the frame keeps its shape.
  int w = width, h = height;
  if (w > maxWidth || h > maxHeight) {
    // Compares the shrinks by cross-multiplying in 64 bits: for 1280 x 720 into 320 x 320, 409600
    // >= 230400, so width decides and height becomes 180.
    if (static_cast<int64_t>(width) * maxHeight >= static_cast<int64_t>(height) * maxWidth) {
      w = maxWidth;
      h = std::max(1, static_cast<int>(static_cast<int64_t>(height) * maxWidth / width));
    } else {
      h = maxHeight;
      w = std::max(1, static_cast<int>(static_cast<int64_t>(width) * maxHeight / height));
    }
  }
  out.Width = w;
  out.Height = h;
  out.Rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  // Each pixel is the mean of the block of source pixels it covers.
  for (int y = 0; y < h; ++y) {
    // Each block ends where the next begins: 3 rows into 2 gives row 0, then rows 1 and 2.
    const int y0 = y * height / h, y1 = std::max(y0 + 1, (y + 1) * height / h);
    for (int x = 0; x < w; ++x) {
      const int x0 = x * width / w, x1 = std::max(x0 + 1, (x + 1) * width / w);
      uint32_t sum[4] = {};
      for (int sy = y0; sy < y1; ++sy) {
        // `pitch` is in bytes and may exceed width * 4 when rows are padded.
        const uint8_t* row = rgba + static_cast<std::ptrdiff_t>(sy) * pitch;
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += row[sx * 4 + c];
      }
      const uint32_t n = static_cast<uint32_t>((y1 - y0) * (x1 - x0));
      uint8_t* to = &out.Rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int c = 0; c < 4; ++c) to[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
}

}  // namespace render
