#pragma once
// PNG, JPEG and BMP files to and from SDL surfaces, through libpng and libjpeg directly:
// the only picture kinds the game shows or takes in (see engine::ProbeImageHeader).

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace imagecodec {

// The file decoded into a new RGBA32 surface (the caller frees it); null with `error` set
// when it is no PNG, JPEG or BMP picture or cannot be read whole.
SDL_Surface* Load(const std::string& path, std::string* error = nullptr);

// `surface` written to `path` as a PNG; empty, or what went wrong.
std::string SavePng(SDL_Surface* surface, const std::string& path);

// A JPEG in memory decoded into a new RGBA32 surface (the caller frees it); null with
// `error` set when it is none, is cut short, or is larger than `maxWidth` x `maxHeight`
// (refused before anything is made for it).
SDL_Surface* DecodeJpeg(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, std::string* error = nullptr);

// `surface` encoded as a JPEG of `quality` 1..100 into `out`; empty, or what went wrong.
std::string EncodeJpeg(SDL_Surface* surface, int quality, std::vector<uint8_t>& out);

}  // namespace imagecodec
