#pragma once
// Blending straight into 32-bit ARGB pixels, for a canvas whose pixels are in memory.
// SDL's software renderer blends a see-through pixel several times slower than this,
// and slower still when it tints or fades what it copies.

#include <cstdint>
#include <vector>

namespace render {

struct PixelBox {
  int x = 0, y = 0, w = 0, h = 0;
};

struct PixelTarget {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // bytes a row
  int w = 0, h = 0;
};

// The colour (straight alpha) laid over `box` (already within the target).
void BlendFill(const PixelTarget& target, PixelBox box, uint32_t argb);

// `src` (straight alpha, `srcPitch` bytes a row) tinted by `tint` (ARGB, white opaque:
// none) laid over `box` of the target from its pixel (sx, sy).
void BlendCopy(const PixelTarget& target, PixelBox box, const uint32_t* src, int srcPitch, int sx, int sy,
               uint32_t tint);

// The same pixels copied as they are (an opaque part).
void CopyRows(const PixelTarget& target, PixelBox box, const uint32_t* src, int srcPitch, int sx, int sy);

// `box` set to the colour as it is.
void FillRows(const PixelTarget& target, PixelBox box, uint32_t argb);

// A disc of the colour (straight alpha) laid over the target within `clip`, row by row:
// the pixels wholly inside as one span, each edge pixel by its share of the disc (one
// minus its centre's distance past the radius, from half a pixel inside to half outside).
void BlendDisc(const PixelTarget& target, PixelBox clip, float cx, float cy, float radius, uint32_t argb);

// The part of that disc swept clockwise from twelve o'clock by `fill` of a turn (a timer's
// ring): its round edge and its straight edges smoothed the same way.
void BlendPie(const PixelTarget& target, PixelBox clip, float cx, float cy, float radius, float fill, uint32_t argb);

// `src` laid over `box` as BlendCopy lays it, only the part swept clockwise from twelve
// o'clock round (cx, cy) by `fill` of a turn (an image's radial fill), its straight edges smoothed.
void BlendPieCopy(const PixelTarget& target, PixelBox box, const uint32_t* src, int srcPitch, int sx, int sy,
                  uint32_t tint, float cx, float cy, float fill);

// A line one pixel wide from (x1, y1) to (x2, y2), laid within `clip`: along its longer
// way each column (or row) of pixels it crosses takes the one pixel its centre line passes
// through there, chosen by that column alone, so a part of it drawn within a clip is that
// part of the whole line.
void BlendLine(const PixelTarget& target, PixelBox clip, float x1, float y1, float x2, float y2, uint32_t argb);

// The part of `box` inside `clip`.
PixelBox Intersect(const PixelBox& box, const PixelBox& clip);

// The loops that blend one row, in one width of the processor's vector registers. Every
// kernel gives exactly the pixels of the plain one; the widest this processor runs is used.
struct BlendKernel {
  const char* name;
  // `n` pixels of the colour, 0 < alpha < 255, over `row`.
  void (*fill)(uint32_t* row, int n, uint32_t argb);
  // `n` pixels of `in` over `row`, untinted.
  void (*copy)(uint32_t* row, const uint32_t* in, int n);
  // The same tinted (not white opaque).
  void (*tinted)(uint32_t* row, const uint32_t* in, int n, uint32_t tint);
};
// The kernels this processor runs, the plain one first and the one in use last.
std::vector<const BlendKernel*> RunnableKernels();

}  // namespace render
