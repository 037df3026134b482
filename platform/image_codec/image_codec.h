#pragma once
// PNG, JPEG and BMP files to and from SDL surfaces, through libpng and libjpeg directly:
// the only picture kinds the game shows or takes in (see engine::ProbeImageHeader).

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace imagecodec {

// The file decoded into a new RGBA32 surface (the caller frees it); null with `error` set
// when it is no PNG, JPEG or BMP picture or cannot be read whole.
SDL_Surface* Load(const std::string& path, std::string* error = nullptr);

// A picture of the program's own: RGBA, 4 bytes a pixel, rows top to bottom.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// A PNG or JPEG held in memory (a download), decoded only when its header says it is at
// most `maxSide` pixels each way: a small file may announce a huge picture. None, with
// `error` set, for anything else, a larger picture or a file that does not decode whole.
std::optional<Pixels> Decode(const uint8_t* bytes, size_t size, int maxSide, std::string* error = nullptr);

// `surface` written to `path` as a PNG; empty, or what went wrong.
std::string SavePng(SDL_Surface* surface, const std::string& path);

// A JPEG in memory decoded into a new RGBA32 surface (the caller frees it); null with
// `error` set when it is none, is cut short, or is larger than `maxWidth` x `maxHeight`
// (refused before anything is made for it).
SDL_Surface* DecodeJpeg(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, std::string* error = nullptr);

// `surface` encoded as a JPEG of `quality` 1..100 into `out`; empty, or what went wrong.
std::string EncodeJpeg(SDL_Surface* surface, int quality, std::vector<uint8_t>& out);

}  // namespace imagecodec
