#pragma once
// Pictures the build makes for the game (its SVG art drawn beforehand) in a form that is
// read as fast as memory is written: rows of runs of ARGB8888 pixels, straight alpha.
// Flat fills, clear corners and gradient rows shrink to a few bytes; nothing is inflated.
//   "DFRL" width height (little-endian 32-bit, each 1..16384), then each row as runs until it is whole:
//   a 16-bit little-endian count n (1..32767) with the top bit set for n copies of the one
//   pixel that follows, clear for n pixels that follow one by one.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace imagecodec {

// The picture written to `path`; empty, or what went wrong.
std::string SaveRunLength(SDL_Surface* argb, const std::string& path);

// A new ARGB8888 surface (the caller frees it); null with `error` set when the file is
// not such a picture, holds more than `maxPixels`, is cut short, or its runs do not fill
// its rows exactly. Nothing is allocated for a picture its file is too short to hold.
SDL_Surface* LoadRunLength(const std::string& path, std::string* error = nullptr,
                           std::uint64_t maxPixels = std::uint64_t{1} << 28);

// The same picture straight into `pixels` (rows packed, no surface between): empty, or
// what went wrong (then `pixels` is empty). The game's start reads its art this way.
std::string ReadRunLength(const std::string& path, int* w, int* h, std::vector<std::uint32_t>& pixels,
                          std::uint64_t maxPixels = std::uint64_t{1} << 28);

}  // namespace imagecodec
