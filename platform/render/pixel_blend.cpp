#include "platform/render/pixel_blend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/memory/block_copy.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define DF_BLEND_X86 1
#endif

namespace render {
namespace {

// Each 16-bit lane of v (up to 255 * 255) divided by 255, rounded down.
inline uint32_t Lanes255(uint32_t v) { return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu; }

inline uint32_t Div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

// d under s at alpha a (0..255), each channel (s * a + d * (255 - a)) / 255 rounded down,
// the alpha channel as if s were opaque: a + d * (255 - a) / 255. Two channels a multiply.
// At alpha 0 it gives d, at 255 it gives s: the vector loops rely on both.
inline uint32_t Over(uint32_t d, uint32_t s, uint32_t a) {
  const uint32_t ia = 255 - a;
  const uint32_t rb = Lanes255((s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia);
  const uint32_t ag = Lanes255((((s >> 8) & 0xFFu) | 0x00FF0000u) * a + ((d >> 8) & 0x00FF00FFu) * ia);
  return rb | (ag << 8);
}

inline uint32_t TintedOver(uint32_t d, uint32_t s, uint32_t tint) {
  const uint32_t a = Div255((s >> 24) * (tint >> 24));
  if (a == 0) return d;
  const uint32_t tinted = (Div255(((s >> 16) & 0xFF) * ((tint >> 16) & 0xFF)) << 16) |
                          (Div255(((s >> 8) & 0xFF) * ((tint >> 8) & 0xFF)) << 8) | Div255((s & 0xFF) * (tint & 0xFF));
  return Over(d, tinted, a);
}

void PlainFill(uint32_t* row, int n, uint32_t argb) {
  for (int x = 0; x < n; ++x) row[x] = Over(row[x], argb, argb >> 24);
}

void PlainCopy(uint32_t* row, const uint32_t* in, int n) {
  for (int x = 0; x < n; ++x) {
    const uint32_t s = in[x], a = s >> 24;
    if (a == 0) continue;
    row[x] = a == 255 ? s : Over(row[x], s, a);
  }
}

void PlainTinted(uint32_t* row, const uint32_t* in, int n, uint32_t tint) {
  for (int x = 0; x < n; ++x) row[x] = TintedOver(row[x], in[x], tint);
}

constexpr BlendKernel kPlain{"plain", PlainFill, PlainCopy, PlainTinted};

#ifdef DF_BLEND_X86
// Pixels as 16-bit lanes (b, g, r, a each): the products of two channels fit one lane, and
// the division by 255 is the plain loop's, lane by lane, so the pixels are the same.

inline __m128i Div255x8(__m128i v) {
  const __m128i one = _mm_set1_epi16(1);
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
}

// Two pixels of `s` (its own alpha) over two of `d`.
inline __m128i Over2(__m128i d, __m128i s) {
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
  const __m128i opaque = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  return Div255x8(_mm_add_epi16(_mm_mullo_epi16(opaque, a), _mm_mullo_epi16(d, ia)));
}

inline __m128i Tint2(__m128i s, __m128i tint) { return Div255x8(_mm_mullo_epi16(s, tint)); }

void Sse2Fill(uint32_t* row, int n, uint32_t argb) {
  const __m128i zero = _mm_setzero_si128();
  const uint32_t a = argb >> 24;
  // The colour's share is the same for every pixel.
  const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(argb | 0xFF000000u)), zero);
  const __m128i share = _mm_mullo_epi16(c, _mm_set1_epi16(static_cast<short>(a)));
  const __m128i ia = _mm_set1_epi16(static_cast<short>(255 - a));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i lo = Div255x8(_mm_add_epi16(share, _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia)));
    const __m128i hi = Div255x8(_mm_add_epi16(share, _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
  }
  PlainFill(row + x, n - x, argb);
}

void Sse2Copy(uint32_t* row, const uint32_t* in, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i sa = _mm_and_si128(s, alpha);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;  // all clear
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, alpha)) == 0xFFFF) {        // all opaque
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), s);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i lo = Over2(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
    const __m128i hi = Over2(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
  }
  PlainCopy(row + x, in + x, n - x);
}

void Sse2Tinted(uint32_t* row, const uint32_t* in, int n, uint32_t tint) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i t = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(tint)), zero);
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alpha), zero)) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
    const __m128i lo = Over2(_mm_unpacklo_epi8(d, zero), Tint2(_mm_unpacklo_epi8(s, zero), t));
    const __m128i hi = Over2(_mm_unpackhi_epi8(d, zero), Tint2(_mm_unpackhi_epi8(s, zero), t));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(lo, hi));
  }
  PlainTinted(row + x, in + x, n - x, tint);
}

constexpr BlendKernel kSse2{"sse2", Sse2Fill, Sse2Copy, Sse2Tinted};

// The same eight pixels at a time, where the processor has AVX2.
#define DF_AVX2 __attribute__((target("avx2")))

DF_AVX2 inline __m256i Div255x16(__m256i v) {
  const __m256i one = _mm256_set1_epi16(1);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, one), _mm256_srli_epi16(v, 8)), 8);
}

DF_AVX2 inline __m256i Over4(__m256i d, __m256i s) {
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i opaque = _mm256_or_si256(s, _mm256_set1_epi64x(static_cast<long long>(0x00FF000000000000ull)));
  return Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(opaque, a), _mm256_mullo_epi16(d, ia)));
}

DF_AVX2 void Avx2Fill(uint32_t* row, int n, uint32_t argb) {
  const __m256i zero = _mm256_setzero_si256();
  const uint32_t a = argb >> 24;
  const __m256i c = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(argb | 0xFF000000u)), zero);
  const __m256i share = _mm256_mullo_epi16(c, _mm256_set1_epi16(static_cast<short>(a)));
  const __m256i ia = _mm256_set1_epi16(static_cast<short>(255 - a));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    const __m256i lo = Div255x16(_mm256_add_epi16(share, _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), ia)));
    const __m256i hi = Div255x16(_mm256_add_epi16(share, _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), ia)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(lo, hi));
  }
  Sse2Fill(row + x, n - x, argb);
}

DF_AVX2 void Avx2Copy(uint32_t* row, const uint32_t* in, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    const __m256i sa = _mm256_and_si256(s, alpha);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alpha)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    const __m256i lo = Over4(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero));
    const __m256i hi = Over4(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(lo, hi));
  }
  Sse2Copy(row + x, in + x, n - x);
}

DF_AVX2 void Avx2Tinted(uint32_t* row, const uint32_t* in, int n, uint32_t tint) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i t = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(tint)), zero);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alpha), zero)) == -1) continue;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
    const __m256i lo = Over4(_mm256_unpacklo_epi8(d, zero), Div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), t)));
    const __m256i hi = Over4(_mm256_unpackhi_epi8(d, zero), Div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), t)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_packus_epi16(lo, hi));
  }
  Sse2Tinted(row + x, in + x, n - x, tint);
}

constexpr BlendKernel kAvx2{"avx2", Avx2Fill, Avx2Copy, Avx2Tinted};
#endif

const BlendKernel& Best() {
  static const BlendKernel& best = [] () -> const BlendKernel& {
    const std::vector<const BlendKernel*> all = RunnableKernels();
    return *all.back();
  }();
  return best;
}

inline uint32_t* Row(const PixelTarget& t, int y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(t.pixels) + static_cast<long>(y) * t.pitch);
}

inline const uint32_t* SourceRow(const uint32_t* src, int pitch, int y) {
  return reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(src) + static_cast<long>(y) * pitch);
}

}  // namespace

std::vector<const BlendKernel*> RunnableKernels() {
  std::vector<const BlendKernel*> all{&kPlain};
#ifdef DF_BLEND_X86
  all.push_back(&kSse2);
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) all.push_back(&kAvx2);
#endif
  return all;
}

PixelBox Intersect(const PixelBox& box, const PixelBox& clip) {
  const int x1 = std::max(box.x, clip.x), y1 = std::max(box.y, clip.y);
  const int x2 = std::min(box.x + box.w, clip.x + clip.w), y2 = std::min(box.y + box.h, clip.y + clip.h);
  return x2 > x1 && y2 > y1 ? PixelBox{x1, y1, x2 - x1, y2 - y1} : PixelBox{};
}

void BlendFill(const PixelTarget& target, PixelBox box, uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 0 || box.w <= 0 || box.h <= 0) return;
  const BlendKernel& kernel = Best();
  for (int y = box.y; y < box.y + box.h; ++y) {
    uint32_t* row = Row(target, y) + box.x;
    if (a == 255) std::fill_n(row, box.w, argb);
    else kernel.fill(row, box.w, argb);
  }
}

void FillRows(const PixelTarget& target, PixelBox box, uint32_t argb) {
  for (int y = box.y; y < box.y + box.h; ++y) std::fill_n(Row(target, y) + box.x, box.w, argb);
}

void CopyRows(const PixelTarget& target, PixelBox box, const uint32_t* src, int srcPitch, int sx, int sy) {
  if (box.w <= 0) return;
  for (int y = 0; y < box.h; ++y) {
    memory::CopyBlock(Row(target, box.y + y) + box.x, SourceRow(src, srcPitch, sy + y) + sx,
                      static_cast<size_t>(box.w) * sizeof(uint32_t));
  }
}

void BlendDisc(const PixelTarget& target, PixelBox clip, float cx, float cy, float radius, uint32_t argb) {
  BlendPie(target, clip, cx, cy, radius, 1, argb);
}

namespace {

// Pixels [first, second) of a row.
using Run = std::pair<int, int>;

// The pixels [from, to) of a row whose centres lie within a line through the pie's
// centre: `along` * dx <= `bound`, dx a pixel centre's distance right of the centre.
Run Within(float along, float bound, float cx, int from, int to) {
  if (along == 0) return bound >= 0 ? Run{from, to} : Run{to, to};
  // The pixel index where the line crosses, kept near the row (a line almost along it crosses far off).
  const float at = std::clamp(cx - 0.5f + bound / along, static_cast<float>(from) - 2, static_cast<float>(to) + 2);
  if (along > 0) return {from, std::clamp(static_cast<int>(std::floor(at)) + 1, from, to)};
  return {std::clamp(static_cast<int>(std::ceil(at)), from, to), to};
}

// Runs each touching an end of the row: both runs' pixels (one run or two), or the pixels in both.
std::pair<Run, Run> Either(Run a, Run b) {
  if (a.first > b.first) std::swap(a, b);
  if (a.second >= b.first) return {{a.first, std::max(a.second, b.second)}, {0, 0}};
  return {a, b};
}
Run Both(Run a, Run b) { return {std::max(a.first, b.first), std::min(a.second, b.second)}; }

}  // namespace

namespace {

// Walks the pie row by row within `clip`: `solid(y, row, from, to)` for each span of pixels
// wholly inside, `edge(y, row, x, cover)` for each edge pixel with the share of it covered.
// Swept clockwise from twelve o'clock (y runs down): up to half a turn the pie is the
// right half within the closing edge; past it, the right half and all within that edge.
// A centre p is within an edge of normal n when n.p <= 0 (n.p its distance past it).
template <class Solid, class Edge>
void WalkPie(const PixelTarget& target, PixelBox clip, float cx, float cy, float radius, float fill, const Solid& solid,
             const Edge& edgePixel) {
  if (!(radius > 0) || !(fill > 0) || clip.w <= 0 || clip.h <= 0) return;
  const bool whole = fill >= 1;
  const float sweep = 2 * static_cast<float>(M_PI) * std::min(fill, 1.0f);
  const bool wide = sweep > static_cast<float>(M_PI);
  const float nx[2] = {-1, std::cos(sweep)}, ny[2] = {0, std::sin(sweep)};
  const float outer = radius + 0.5f, inner = radius - 0.5f;
  const int top = std::max(clip.y, static_cast<int>(std::floor(cy - outer)));
  const int bottom = std::min(clip.y + clip.h, static_cast<int>(std::ceil(cy + outer)));
  const int left = clip.x, right = clip.x + clip.w;
  for (int y = top; y < bottom; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - cy;
    const float outerSq = outer * outer - dy * dy;
    if (outerSq <= 0) continue;
    const float reach = std::sqrt(outerSq);
    const int x1 = std::max(left, static_cast<int>(std::floor(std::max(cx - reach, static_cast<float>(left) - 1))));
    const int x2 = std::min(right, static_cast<int>(std::ceil(std::min(cx + reach, static_cast<float>(right) + 1))));
    if (x2 <= x1) continue;
    // Pixels whose centre lies within the inner radius are wholly covered.
    int f1 = x2, f2 = x2;
    if (const float innerSq = inner * inner - dy * dy; inner > 0 && innerSq > 0) {
      const float in = std::sqrt(innerSq);
      f1 = std::clamp(static_cast<int>(std::ceil(std::max(cx - in - 0.5f, static_cast<float>(x1)))), x1, x2);
      f2 = std::clamp(static_cast<int>(std::floor(std::min(cx + in - 0.5f, static_cast<float>(x2)))) + 1, f1, x2);
    }
    uint32_t* row = Row(target, y);
    // Each edge pixel by its share: the round edge's and the straight edges' from the
    // distance of its centre past each (half a pixel inside to half outside).
    const auto edge = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx;
        float cover = std::clamp(outer - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        if (!whole) {
          const float s0 = std::clamp(0.5f - (nx[0] * dx + ny[0] * dy), 0.0f, 1.0f);
          const float s1 = std::clamp(0.5f - (nx[1] * dx + ny[1] * dy), 0.0f, 1.0f);
          cover *= wide ? std::max(s0, s1) : std::min(s0, s1);
        }
        if (cover > 0) edgePixel(y, row, x, cover);
      }
    };
    // The pixels of `touched` (some of the pie over them) that lie in `inside` (wholly
    // within the straight edges) and within the inner radius are one span; the rest edge pixels.
    const auto lay = [&](Run touched, Run inside) {
      if (touched.second <= touched.first) return;
      const Run full = Both(Both(inside, {f1, f2}), touched);
      if (full.second <= full.first) {
        edge(touched.first, touched.second);
        return;
      }
      edge(touched.first, full.first);
      solid(y, row, full.first, full.second);
      edge(full.second, touched.second);
    };
    if (whole) {
      lay({x1, x2}, {x1, x2});
      continue;
    }
    Run touched[2], inside[2];
    for (int i = 0; i < 2; ++i) {
      touched[i] = Within(nx[i], 0.5f - ny[i] * dy, cx, x1, x2);
      inside[i] = Within(nx[i], -0.5f - ny[i] * dy, cx, x1, x2);
    }
    if (!wide) {
      lay(Both(touched[0], touched[1]), Both(inside[0], inside[1]));
      continue;
    }
    // Two runs at most of either: each part of the touched pixels with the inside run it holds.
    const auto [t1, t2] = Either(touched[0], touched[1]);
    const auto [i1, i2] = Either(inside[0], inside[1]);
    for (const Run& t : {t1, t2}) {
      if (t.second <= t.first) continue;
      const Run in1 = Both(i1, t), in2 = Both(i2, t);
      // Inside runs are within touched ones: a touched run holds one of them, or both when they meet in it.
      if (in2.second <= in2.first) lay(t, in1);
      else if (in1.second <= in1.first) lay(t, in2);
      else {
        lay({t.first, in1.second}, in1);
        lay({in1.second, t.second}, in2);
      }
    }
  }
}

// A share (0..1] of an alpha (0..255), rounded.
inline uint32_t Share(float cover, uint32_t a) { return static_cast<uint32_t>(std::lround(cover * static_cast<float>(a))); }

}  // namespace

void BlendPie(const PixelTarget& target, PixelBox clip, float cx, float cy, float radius, float fill, uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 0) return;
  const BlendKernel& kernel = Best();
  WalkPie(
      target, clip, cx, cy, radius, fill,
      [&](int, uint32_t* row, int from, int to) {
        if (a == 255) std::fill_n(row + from, to - from, argb);
        else kernel.fill(row + from, to - from, argb);
      },
      [&](int, uint32_t* row, int x, float cover) {
        if (const uint32_t share = Share(cover, a); share > 0) row[x] = Over(row[x], argb, share);
      });
}

void BlendPieCopy(const PixelTarget& target, PixelBox box, const uint32_t* src, int srcPitch, int sx, int sy,
                  uint32_t tint, float cx, float cy, float fill) {
  if (box.w <= 0 || box.h <= 0 || (tint >> 24) == 0) return;
  const BlendKernel& kernel = Best();
  const bool plain = tint == 0xFFFFFFFFu;
  // A radius past every corner of the box: only the straight edges cut it.
  const float far = std::max(std::abs(cx - static_cast<float>(box.x)), std::abs(static_cast<float>(box.x + box.w) - cx)) +
                    std::max(std::abs(cy - static_cast<float>(box.y)), std::abs(static_cast<float>(box.y + box.h) - cy)) + 2;
  // The image's pixels of a row of the target, indexed as the target's.
  const auto in = [&](int y) { return SourceRow(src, srcPitch, sy + y - box.y) + sx - box.x; };
  WalkPie(
      target, box, cx, cy, far, fill,
      [&](int y, uint32_t* row, int from, int to) {
        if (plain) kernel.copy(row + from, in(y) + from, to - from);
        else kernel.tinted(row + from, in(y) + from, to - from, tint);
      },
      [&](int y, uint32_t* row, int x, float cover) {
        const uint32_t share = Share(cover, tint >> 24);
        if (share > 0) row[x] = TintedOver(row[x], in(y)[x], (tint & 0xFFFFFFu) | (share << 24));
      });
}

void BlendLine(const PixelTarget& target, PixelBox clip, float x1, float y1, float x2, float y2, uint32_t argb) {
  const uint32_t a = argb >> 24;
  if (a == 0 || clip.w <= 0 || clip.h <= 0) return;
  const auto lay = [&](int x, int y) {
    if (x < clip.x || y < clip.y || x >= clip.x + clip.w || y >= clip.y + clip.h) return;
    uint32_t& pixel = Row(target, y)[x];
    pixel = a == 255 ? argb : Over(pixel, argb, a);
  };
  const float dx = x2 - x1, dy = y2 - y1;
  const bool wide = std::abs(dx) >= std::abs(dy);
  // Along the longer way: the first and last pixel crossed, and for each the other way's place.
  const float from = wide ? std::min(x1, x2) : std::min(y1, y2), to = wide ? std::max(x1, x2) : std::max(y1, y2);
  const float run = wide ? dx : dy;
  // Only the columns (or rows) within the clip are walked.
  const int lo = wide ? clip.x : clip.y, hi = wide ? clip.x + clip.w - 1 : clip.y + clip.h - 1;
  const int first = std::max(lo, static_cast<int>(std::floor(std::max(from, static_cast<float>(lo) - 1))));
  const int last = std::min(hi, static_cast<int>(std::floor(std::min(to, static_cast<float>(hi) + 1))));
  for (int i = first; i <= last; ++i) {
    const float t = run == 0 ? 0 : std::clamp((static_cast<float>(i) + 0.5f - (wide ? x1 : y1)) / run, 0.0f, 1.0f);
    const int j = static_cast<int>(std::floor(wide ? y1 + t * dy : x1 + t * dx));
    if (wide) lay(i, j);
    else lay(j, i);
  }
}

void BlendCopy(const PixelTarget& target, PixelBox box, const uint32_t* src, int srcPitch, int sx, int sy,
               uint32_t tint) {
  if (box.w <= 0 || box.h <= 0 || (tint >> 24) == 0) return;
  const BlendKernel& kernel = Best();
  const bool plain = tint == 0xFFFFFFFFu;
  for (int y = 0; y < box.h; ++y) {
    uint32_t* row = Row(target, box.y + y) + box.x;
    const uint32_t* in = SourceRow(src, srcPitch, sy + y) + sx;
    if (plain) kernel.copy(row, in, box.w);
    else kernel.tinted(row, in, box.w, tint);
  }
}

}  // namespace render
