// Draws the game's SVG art into pictures at build time, so that the game shows its own
// art without loading an SVG renderer (librsvg, cairo, pango and the rest):
//   df-draw-art IN.svg OUT.dfrl
// writes OUT.dfrl at the drawing's own size and OUT@2x.dfrl at twice it (for screens that
// show it larger), run-length pictures (platform/image_codec/run_length.h): a PNG's
// inflating costs more at start than drawing the SVG. The drawing's size must be whole
// pixels: the game takes the first file's size as the drawing's.

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/image_codec/run_length.h"

namespace {

// The drawing at `scale` times its size into `out`; empty, or what went wrong.
std::string Draw(RsvgHandle* svg, double w, double h, int scale, const std::string& out) {
  const int pw = static_cast<int>(w) * scale, ph = static_cast<int>(h) * scale;
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(target);
    return "cannot make a " + std::to_string(pw) + "x" + std::to_string(ph) + " picture";
  }
  cairo_t* cr = cairo_create(target);
  const RsvgRectangle viewport{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  std::string problem;
  if (!drawn) {
    problem = error ? error->message : "cannot draw it";
    if (error) g_error_free(error);
  } else if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888)) {
    // Cairo keeps colour premultiplied by alpha; the picture holds straight colour.
    const int stride = cairo_image_surface_get_stride(target);
    const unsigned char* data = cairo_image_surface_get_data(target);
    for (int y = 0; y < ph; ++y) {
      const auto* in = reinterpret_cast<const uint32_t*>(data + y * stride);
      auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < pw; ++x) {
        const uint32_t p = in[x], a = p >> 24;
        const auto straight = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
        row[x] = (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
      }
    }
    problem = imagecodec::SaveRunLength(s, out);
    SDL_FreeSurface(s);
  } else {
    problem = SDL_GetError();
  }
  cairo_surface_destroy(target);
  return problem;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: df-draw-art IN.svg OUT.dfrl\n");
    return 2;
  }
  const std::string in = argv[1], out = argv[2];
  GError* error = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(in.c_str(), &error);
  if (!svg) {
    std::fprintf(stderr, "df-draw-art: %s: %s\n", in.c_str(), error ? error->message : "unreadable SVG");
    if (error) g_error_free(error);
    return 1;
  }
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(svg, &w, &h) || w < 1 || h < 1 || w != std::floor(w) ||
      h != std::floor(h) || w > 4096 || h > 4096) {
    std::fprintf(stderr, "df-draw-art: %s: the drawing needs a width and height in whole pixels (1 to 4096)\n", in.c_str());
    g_object_unref(svg);
    return 1;
  }
  const size_t dot = out.rfind('.');
  const std::string twice = (dot == std::string::npos ? out : out.substr(0, dot)) + "@2x.dfrl";
  for (const auto& [scale, file] : {std::pair{1, out}, std::pair{2, twice}}) {
    if (const std::string problem = Draw(svg, w, h, scale, file); !problem.empty()) {
      std::fprintf(stderr, "df-draw-art: %s: %s\n", file.c_str(), problem.c_str());
      g_object_unref(svg);
      return 1;
    }
  }
  g_object_unref(svg);
  return 0;
}
