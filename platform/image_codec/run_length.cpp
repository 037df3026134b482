/*
 * Stores ARGB8888 pictures in a small run-length format and reads them back. A file is the magic,
 * width and height, then for each row a series of runs: a 16-bit head, followed by one pixel to
 * repeat or by that many separate pixels. Decode does the parsing and checking for both readers,
 * which differ only in the memory their target callback provides. Runs never cross a row.
 */
#include "platform/image_codec/run_length.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace imagecodec {
namespace {

// Pixels are copied as they lie in the file.
static_assert(std::endian::native == std::endian::little);

constexpr char kMagic[4] = {'D', 'F', 'R', 'L'};
constexpr uint32_t kMaxSide = 16384;
// The low 15 bits of a head hold the count and kRepeat is the bit above them, so the two never
// overlap.
constexpr int kMaxRun = 0x7FFF;
constexpr uint16_t kRepeat = 0x8000;

// Low byte first, whatever the host: Put32 of 0x11223344 gives 44 33 22 11, the order Decode's
// read puts together again.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

std::string SaveRunLength(SDL_Surface* argb, const std::string& path) {
  if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888) return "not an ARGB8888 picture";
  if (argb->w < 1 || argb->h < 1 || static_cast<uint32_t>(argb->w) > kMaxSide || static_cast<uint32_t>(argb->h) > kMaxSide)
    return "a picture of " + std::to_string(argb->w) + "x" + std::to_string(argb->h) + " is no size or too large";
  std::string out(kMagic, sizeof kMagic);
  Put32(out, static_cast<uint32_t>(argb->w));
  Put32(out, static_cast<uint32_t>(argb->h));
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(argb->pixels) + y * argb->pitch);
    int x = 0;
    while (x < argb->w) {
      int same = 1;
      while (x + same < argb->w && same < kMaxRun && row[x + same] == row[x]) ++same;
      // A row A A A B C becomes head 0x8003 with A, then head 0x0002 with B and C: 16 bytes. Two
      // alike pixels stay among the separate ones.
      if (same >= 3) {
        Put16(out, kRepeat | static_cast<uint32_t>(same));
        Put32(out, row[x]);
        x += same;
        continue;
      }
      // Pixels one by one until three alike begin.
      int n = 0;
      while (x + n < argb->w && n < kMaxRun &&
             !(x + n + 2 < argb->w && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2]))
        ++n;
      // n is at least 1, because three alike at x would have been taken by the branch above. So
      // the loop always moves on and no zero count is written, which Decode would refuse.
      Put16(out, static_cast<uint32_t>(n));
      for (int i = 0; i < n; ++i) Put32(out, row[x + i]);
      x += n;
    }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // The flush pushes buffered bytes out, so a late write error is seen too; a failed open also
  // shows up here.
  return file.flush() ? "" : "cannot write " + path;
}

namespace {

// Decodes the file at `path` into the rows `target(w, h)` gives (null: it gave up, with
// its reason in `why`); empty, or what went wrong.
template <class Target>
std::string Decode(const std::string& path, uint64_t maxPixels, Target target) {
  const auto fail = [&](const std::string& why) { return path + ": " + why; };
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return fail("cannot open it");
  const std::streamoff length = file.tellg();
  if (length < 0 || length > (std::streamoff{1} << 31)) return fail("cannot tell its size");
  std::string bytes(static_cast<size_t>(length), '\0');
  file.seekg(0);
  if (!file.read(bytes.data(), length)) return fail("cannot read it");
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  size_t at = 0;
  const auto read = [&](size_t n, uint32_t& v) {
    // at never passes size, so the subtraction cannot wrap. A failed read moves nothing.
    if (size - at < n) return false;
    v = 0;
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[at + i]) << (8 * i);
    at += n;
    return true;
  };
  // The 12 bytes are the magic and both sides, which is why the results of the next two reads need
  // no check.
  if (size < 12 || std::memcmp(p, kMagic, sizeof kMagic) != 0) return fail("not a run-length picture");
  at = sizeof kMagic;
  uint32_t w = 0, h = 0;
  read(4, w);
  read(4, h);
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || uint64_t{w} * h > maxPixels)
    return fail("a picture of no size or too large");
  // Each row takes at least one 6-byte run per 32767 pixels.
  if (size - at < uint64_t{h} * ((w + kMaxRun - 1) / kMaxRun) * 6) return fail("its rows are cut short or overrun");
  std::string why;
  size_t stride = 0;  // in pixels
  // Called once, and only after the size has passed the limits, so a bad header causes no
  // allocation for pixels.
  uint32_t* rows = target(w, h, stride, why);
  if (!rows) return fail(why);
  for (uint32_t y = 0; y < h; ++y) {
    uint32_t* row = rows + static_cast<size_t>(y) * stride;
    uint32_t x = 0;
    while (x < w) {
      uint32_t head = 0, pixel = 0;
      if (!read(2, head)) break;
      const uint32_t n = head & kMaxRun;
      // x is below w here, so w - x is at least 1. Refusing longer runs keeps the fill and the
      // copy inside the row; refusing 0 keeps the loop from standing still.
      if (n == 0 || n > w - x) break;
      if (head & kRepeat) {
        if (!read(4, pixel)) break;
        std::fill(row + x, row + x + n, pixel);
      } else {
        if (size - at < 4 * static_cast<size_t>(n)) break;
        std::memcpy(row + x, p + at, 4 * static_cast<size_t>(n));
        at += 4 * static_cast<size_t>(n);
      }
      x += n;
    }
    // Each break above leaves x short of w, so all faults within a row end here.
    if (x != w) return fail("its rows are cut short or overrun");
  }
  if (at != size) return fail("bytes after its last row");
  return "";
}

}  // namespace

SDL_Surface* LoadRunLength(const std::string& path, std::string* error, uint64_t maxPixels) {
  SDL_Surface* out = nullptr;
  const std::string problem = Decode(path, maxPixels, [&](uint32_t w, uint32_t h, size_t& stride, std::string& why) -> uint32_t* {
    out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
      why = SDL_GetError();
      return nullptr;
    }
    // The pitch is in bytes while Decode steps in 4-byte pixels.
    stride = static_cast<size_t>(out->pitch) / 4;
    return static_cast<uint32_t*>(out->pixels);
  });
  if (problem.empty()) return out;
  // Decode can fail after the surface was made, and the partly filled picture must not reach the
  // caller.
  if (out) SDL_FreeSurface(out);
  if (error) *error = problem;
  return nullptr;
}

std::string ReadRunLength(const std::string& path, int* w, int* h, std::vector<uint32_t>& pixels, uint64_t maxPixels) {
  const std::string problem = Decode(path, maxPixels, [&](uint32_t pw, uint32_t ph, size_t& stride, std::string&) {
    pixels.resize(static_cast<size_t>(pw) * ph);
    *w = static_cast<int>(pw), *h = static_cast<int>(ph);
    stride = pw;
    return pixels.data();
  });
  // Empties the pixels on any failure, even one before the resize. w and h may already have been
  // set by then, so go by the returned text.
  if (!problem.empty()) pixels.clear();
  return problem;
}

}  // namespace imagecodec
