#include "platform/render/pixel_blend.h"

#include <algorithm>

namespace render {
namespace {

// Each 16-bit lane of v (up to 255 * 255) divided by 255, rounded down.
inline uint32_t Lanes255(uint32_t v) { return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }

inline uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// d under s at alpha a (0..255), each channel (s * a + d * (255 - a)) / 255 rounded down,
// the alpha channel as if s were opaque: a + d * (255 - a) / 255. Two channels a multiply.
inline uint32_t Over(uint32_t d, uint32_t s, uint32_t a) {
  const uint32_t ia = 255 - a;
  const uint32_t rb = Lanes255((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
  const uint32_t ag = Lanes255((((s >> 8) & 0xFFu) | 0x00FF0000u) * a + ((d >> 8) & 0x00FF00FFu) * ia);
  return rb | (ag << 8);
}

inline uint32_t* Row(const PixelTarget& t, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(t.pixels) + static_cast<long>(y) * t.pitch);
}

}  // namespace

PixelBox Intersect(const PixelBox& box, const PixelBox& clip) {
  const int x1 = std::max(box.x, clip.x), y1 = std::max(box.y, clip.y);
  const int x2 = std::min(box.x + box.w, clip.x + clip.w), y2 = std::min(box.y + box.h, clip.y + clip.h);
  return x2 > x1 && y2 > y1 ? PixelBox{x1, y1, x2 - x1, y2 - y1} : PixelBox{};
}

void BlendFill(const PixelTarget& target, PixelBox box, uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 0 || box.w <= 0 || box.h <= 0) return;
  for (int y = box.y; y < box.y + box.h; ++y) {
    uint32_t* row = Row(target, y) + box.x;
    if (a == 255) {
      std::fill(row, row + box.w, argb);
      continue;
    }
    for (int x = 0; x < box.w; ++x) row[x] = Over(row[x], argb, a);
  }
}

void CopyRows(const PixelTarget& target, PixelBox box, const uint32_t* src, int srcPitch, int sx, int sy) {
  for (int y = 0; y < box.h; ++y) {
    const uint32_t* in =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(src) + static_cast<long>(sy + y) * srcPitch) + sx;
    std::copy(in, in + box.w, Row(target, box.y + y) + box.x);
  }
}

void BlendCopy(const PixelTarget& target, PixelBox box, const uint32_t* src, int srcPitch, int sx, int sy,
               uint32_t tint) {
  if (box.w <= 0 || box.h <= 0) return;
  const uint32_t ta = tint >> 24, tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF, tb = tint & 0xFF;
  if (ta == 0) return;
  const bool plain = tint == 0xFFFFFFFFu;
  for (int y = 0; y < box.h; ++y) {
    uint32_t* row = Row(target, box.y + y) + box.x;
    const uint32_t* in =
        reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(src) + static_cast<long>(sy + y) * srcPitch) + sx;
    if (plain) {
      for (int x = 0; x < box.w; ++x) {
        const uint32_t s = in[x], a = s >> 24;
        if (a == 0) continue;
        row[x] = a == 255 ? s : Over(row[x], s, a);
      }
      continue;
    }
    for (int x = 0; x < box.w; ++x) {
      const uint32_t s = in[x];
      const uint32_t a = Div255((s >> 24) * ta);
      if (a == 0) continue;
      const uint32_t tinted = (Div255(((s >> 16) & 0xFF) * tr) << 16) | (Div255(((s >> 8) & 0xFF) * tg) << 8) |
                              Div255((s & 0xFF) * tb);
      row[x] = Over(row[x], tinted, a);
    }
  }
}

}  // namespace render
