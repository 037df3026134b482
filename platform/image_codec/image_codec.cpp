/*
 * Converts picture files and JPEG bytes to RGBA32 surfaces and back. Load picks a decoder from the
 * first bytes of the file, so the file's extension plays no part. Both JPEG decoding entry points
 * end in the same inner DecodeJpeg, which reports faults through a JpegError that the caller owns
 * and copies the message from. Surfaces returned by Load and DecodeJpeg pass to the caller, while
 * temporary conversions are held by Surface and freed on return.
 */
#include "platform/image_codec/image_codec.h"

#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <fstream>
#include <memory>
#include <span>

namespace imagecodec {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

enum class Kind { Png, Jpeg, Bmp, Unknown };

// The buffer starts as zeros and each test first asks how many bytes were really read. A missing
// or empty file therefore has a count of 0 and comes out as Unknown.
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
    // libpng frees its own state when a begin or finish call fails, but here it is still open
    // between the two, so it has to be released by hand.
    png_image_free(&image);
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, out->pixels, out->pitch, nullptr)) {
    if (error) *error = image.message;
    return nullptr;
  }
  // Gives up ownership only after the pixels are complete; the failure above it lets Surface free
  // the half-read picture.
  return out.release();
}

// libjpeg reports a fault by a long jump back to where the work began: the functions it
// jumps out of hold nothing that needs undoing but the library's own state.
struct JpegError {
  // Must stay the first member: libjpeg hands back a pointer to the manager, and JpegFault casts
  // that to the whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

// Warnings (a file cut short is decoded as far as it goes) are not printed.
void JpegQuiet(j_common_ptr) {}

// libjpeg requires that error_exit does not return. The message is formatted before the jump,
// because the jump's target destroys the state it is made from.
void JpegFault(j_common_ptr info) {
  auto* e = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, e->message);
  std::longjmp(e->back, 1);
}

// Decodes into `out`, made once the size is known; false with `e->message` on a fault.
// `bytes` (or else `file`) is read; a picture past `maxWidth` x `maxHeight` (0: any) is
// refused before anything is made for it.
bool DecodeJpeg(std::FILE* file, std::span<const uint8_t> bytes, int maxWidth, int maxHeight, JpegError* e, SDL_Surface** out) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&e->manager);
  e->manager.error_exit = JpegFault;
  e->manager.output_message = JpegQuiet;
  // Returns 0 when first called and 1 when JpegFault jumps here. It must be set before any library
  // call that can fault, and this function must still be running when the jump happens.
  if (setjmp(e->back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  if (file) jpeg_stdio_src(&info, file);
  else jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // The header gives the size before any pixel memory is asked for. The limits are inclusive: a
  // 16x8 picture passes 16x8 and is refused at 15x8.
  if ((maxWidth > 0 && info.image_width > static_cast<unsigned>(maxWidth)) ||
      (maxHeight > 0 && info.image_height > static_cast<unsigned>(maxHeight))) {
    std::snprintf(e->message, sizeof e->message, "a %ux%u picture is larger than %dx%d", info.image_width, info.image_height,
                  maxWidth, maxHeight);
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  *out = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                                        32, SDL_PIXELFORMAT_RGBA32);
  if (!*out) {
    std::snprintf(e->message, sizeof e->message, "%s", SDL_GetError());
    jpeg_destroy_decompress(&info);
    return false;
  }
  // jpeg_read_scanlines moves output_scanline on, so the loop needs no counter of its own. Rows
  // are placed by pitch, which can be larger than width times 4.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = static_cast<JSAMPROW>((*out)->pixels) + static_cast<ptrdiff_t>(info.output_scanline) * (*out)->pitch;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

SDL_Surface* LoadJpeg(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  JpegError e{};
  SDL_Surface* out = nullptr;
  const bool ok = DecodeJpeg(file, {}, 0, 0, &e, &out);
  std::fclose(file);
  if (ok) return out;
  // A fault in the middle of the rows leaves a surface already made. It is reachable here because
  // DecodeJpeg stores it through the caller's pointer, which the jump does not disturb.
  if (out) SDL_FreeSurface(out);
  if (error) *error = e.message;
  return nullptr;
}

// Expects three bytes per pixel in R, G, B order, which EncodeJpeg makes sure of by converting
// first. The library allocates the output and stores its address and length through buffer and
// size, so the caller has to free it.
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
      // The conversion makes a second surface, so the loaded one is still freed by its owner
      // whether this succeeds or not.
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

std::string SavePng(SDL_Surface* surface, const std::string& path) {
  if (!surface) return "no picture to write";
  // Converts whatever layout the caller has to the byte order PNG_FORMAT_RGBA names. The caller's
  // surface is left unchanged.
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
  // The length is tested first, so an empty span is never indexed. Bytes that pass may still be no
  // whole picture; that is left to libjpeg to report.
  if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
    if (error) *error = "no JPEG picture";
    return nullptr;
  }
  JpegError e{};
  SDL_Surface* out = nullptr;
  if (DecodeJpeg(nullptr, bytes, maxWidth, maxHeight, &e, &out)) return out;
  if (out) SDL_FreeSurface(out);
  if (error) *error = e.message;
  return nullptr;
}

std::string EncodeJpeg(SDL_Surface* surface, int quality, std::vector<uint8_t>& out) {
  if (!surface) return "no picture to encode";
  // RGB24 has no alpha, so transparency is lost here.
  Surface rgb(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0));
  if (!rgb) return SDL_GetError();
  JpegError e{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Quality outside the range is pulled in instead of refused: 0 becomes 1 and 150 becomes 100.
  const bool ok = EncodeJpegRows(rgb.get(), std::clamp(quality, 1, 100), &e, &buffer, &size);
  if (ok) out.assign(buffer, buffer + size);
  // The buffer comes from the library's malloc, hence free and not delete. On a fault before any
  // output it is still null, which free accepts.
  std::free(buffer);
  return ok ? std::string() : std::string(e.message);
}

}  // namespace imagecodec
