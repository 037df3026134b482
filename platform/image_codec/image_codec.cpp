#include "platform/image_codec/image_codec.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <span>

namespace imagecodec {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

enum class Kind { Png, Jpeg, Bmp, Unknown };

Kind KindOf(const std::string& path) {
  unsigned char magic[8] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(magic), sizeof magic);
  if (in.gcount() >= 8 && png_sig_cmp(magic, 0, 8) == 0) return Kind::Png;
  if (in.gcount() >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) return Kind::Jpeg;
  if (in.gcount() >= 2 && magic[0] == 'B' && magic[1] == 'M') return Kind::Bmp;
  return Kind::Unknown;
}

SDL_Surface* LoadPng(const std::string& path, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (error) *error = image.message;
    return nullptr;
  }
  image.format = PNG_FORMAT_RGBA;
  Surface out(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height), 32,
                                             SDL_PIXELFORMAT_RGBA32));
  if (!out) {
    png_image_free(&image);
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, out->pixels, out->pitch, nullptr)) {
    if (error) *error = image.message;
    return nullptr;
  }
  return out.release();
}

// libjpeg reports a fault by a long jump back to where the work began: the functions it
// jumps out of hold nothing that needs undoing but the library's own state.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

// Warnings (a file cut short is decoded as far as it goes) are not printed.
void JpegQuiet(j_common_ptr) {}

void JpegFault(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->back, 1);
}

std::string TooLarge(unsigned long width, unsigned long height, int maxWidth, int maxHeight) {
  return "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " + std::to_string(maxWidth) +
         "x" + std::to_string(maxHeight);
}

// Decodes the JPEG the source names into `out` once its header's size is within
// `maxWidth` x `maxHeight`; false with `e->message` on a fault, or on a file cut short when
// `whole` is asked.
bool DecodeJpeg(const std::function<void(j_decompress_ptr)>& source, int maxWidth, int maxHeight, bool whole, JpegError* e,
                Pixels* out) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&e->manager);
  e->manager.error_exit = JpegFault;
  e->manager.output_message = JpegQuiet;
  if (setjmp(e->back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  source(&info);
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<JDIMENSION>(maxWidth) ||
      info.image_height > static_cast<JDIMENSION>(maxHeight)) {
    std::snprintf(e->message, sizeof e->message, "%s", TooLarge(info.image_width, info.image_height, maxWidth, maxHeight).c_str());
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->rgba.assign(static_cast<size_t>(out->width) * static_cast<size_t>(out->height) * 4, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->rgba.data() + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(out->width) * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  // A file cut short is filled in by the library with a warning.
  const bool cut = e->manager.num_warnings != 0;
  if (cut && whole) std::snprintf(e->message, sizeof e->message, "%s", "the JPEG file is cut short or damaged");
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return !(cut && whole);
}

SDL_Surface* ToSurface(const Pixels& pixels, std::string* error) {
  Surface out(SDL_CreateRGBSurfaceWithFormat(0, pixels.width, pixels.height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!out) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch,
                pixels.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(pixels.width) * 4, static_cast<size_t>(pixels.width) * 4);
  return out.release();
}

SDL_Surface* LoadJpeg(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  JpegError e{};
  Pixels pixels;
  constexpr int kAny = std::numeric_limits<int>::max();
  const bool ok = DecodeJpeg([file](j_decompress_ptr info) { jpeg_stdio_src(info, file); }, kAny, kAny, false, &e, &pixels);
  std::fclose(file);
  if (!ok) {
    if (error) *error = e.message;
    return nullptr;
  }
  return ToSurface(pixels, error);
}

std::optional<Pixels> DecodePng(const uint8_t* bytes, size_t size, int maxSide, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    if (error) *error = image.message;
    return std::nullopt;
  }
  if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(maxSide) ||
      image.height > static_cast<png_uint_32>(maxSide)) {
    if (error) *error = TooLarge(image.width, image.height, maxSide, maxSide);
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  Pixels out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  // A file cut short fails here: only a whole picture is taken.
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    if (error) *error = image.message;
    return std::nullopt;
  }
  return out;
}

bool EncodeJpegRows(SDL_Surface* rgb, int quality, JpegError* e, unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct info;
  info.err = jpeg_std_error(&e->manager);
  e->manager.error_exit = JpegFault;
  e->manager.output_message = JpegQuiet;
  if (setjmp(e->back)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(rgb->w);
  info.image_height = static_cast<JDIMENSION>(rgb->h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = static_cast<JSAMPROW>(rgb->pixels) + static_cast<ptrdiff_t>(info.next_scanline) * rgb->pitch;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

SDL_Surface* Load(const std::string& path, std::string* error) {
  switch (KindOf(path)) {
    case Kind::Png:
      return LoadPng(path, error);
    case Kind::Jpeg:
      return LoadJpeg(path, error);
    case Kind::Bmp: {
      Surface bmp(SDL_LoadBMP(path.c_str()));
      if (!bmp) {
        if (error) *error = SDL_GetError();
        return nullptr;
      }
      SDL_Surface* out = SDL_ConvertSurfaceFormat(bmp.get(), SDL_PIXELFORMAT_RGBA32, 0);
      if (!out && error) *error = SDL_GetError();
      return out;
    }
    case Kind::Unknown:
      break;
  }
  if (error) *error = "cannot read " + path + " as a PNG, JPEG or BMP picture";
  return nullptr;
}

std::optional<Pixels> Decode(const uint8_t* bytes, size_t size, int maxSide, std::string* error) {
  if (!bytes || size == 0) {
    if (error) *error = "no picture: the file is empty";
    return std::nullopt;
  }
  if (size >= 8 && png_sig_cmp(bytes, 0, 8) == 0) return DecodePng(bytes, size, maxSide, error);
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    JpegError e{};
    Pixels out;
    const auto source = [bytes, size](j_decompress_ptr info) { jpeg_mem_src(info, bytes, static_cast<unsigned long>(size)); };
    if (DecodeJpeg(source, maxSide, maxSide, true, &e, &out)) return out;
    if (error) *error = e.message;
    return std::nullopt;
  }
  if (error) *error = "the file is no PNG or JPEG picture";
  return std::nullopt;
}

std::string SavePng(SDL_Surface* surface, const std::string& path) {
  if (!surface) return "no picture to write";
  Surface rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return SDL_GetError();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(rgba->w);
  image.height = static_cast<png_uint_32>(rgba->h);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba->pixels, rgba->pitch, nullptr)) return image.message;
  return {};
}

SDL_Surface* DecodeJpeg(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, std::string* error) {
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
    if (error) *error = "no JPEG picture";
    return nullptr;
  }
  JpegError e{};
  Pixels pixels;
  const auto source = [bytes](j_decompress_ptr info) { jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size())); };
  if (!DecodeJpeg(source, maxWidth, maxHeight, true, &e, &pixels)) {
    if (error) *error = e.message;
    return nullptr;
  }
  return ToSurface(pixels, error);
}

std::string EncodeJpeg(SDL_Surface* surface, int quality, std::vector<uint8_t>& out) {
  if (!surface) return "no picture to encode";
  Surface rgb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) return SDL_GetError();
  JpegError e{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = EncodeJpegRows(rgb.get(), std::clamp(quality, 1, 100), &e, &buffer, &size);
  if (ok) out.assign(buffer, buffer + size);
  std::free(buffer);
  return ok ? std::string() : std::string(e.message);
}

}  // namespace imagecodec
