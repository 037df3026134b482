#pragma once
// librsvg (with the cairo it draws on) opened the first time an SVG not drawn at build
// time is shown (one a bundle carries): the game's start does not load it and the thirty
// libraries it brings (pango, gio, xml2, fontconfig...).

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <string>

namespace render {

struct SvgLibrary {
  decltype(&rsvg_handle_new_from_file) new_from_file = nullptr;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsic_size_in_pixels = nullptr;
  decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsic_dimensions = nullptr;
  decltype(&rsvg_handle_render_document) render_document = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
  decltype(&g_error_free) error_free = nullptr;
  decltype(&cairo_image_surface_create) image_surface_create = nullptr;
  decltype(&cairo_image_surface_get_stride) image_surface_get_stride = nullptr;
  decltype(&cairo_image_surface_get_data) image_surface_get_data = nullptr;
  decltype(&cairo_surface_status) surface_status = nullptr;
  decltype(&cairo_surface_flush) surface_flush = nullptr;
  decltype(&cairo_surface_destroy) surface_destroy = nullptr;
  decltype(&cairo_create) create = nullptr;
  decltype(&cairo_destroy) destroy = nullptr;
  decltype(&cairo_save) save = nullptr;
  decltype(&cairo_restore) restore = nullptr;
  decltype(&cairo_rectangle) rectangle = nullptr;
  decltype(&cairo_clip) clip = nullptr;
  decltype(&cairo_translate) translate = nullptr;
  decltype(&cairo_scale) scale = nullptr;
};

// The library, opened once (safe from any thread); null, with the reason in `error`,
// when it is not installed or lacks a function we call.
const SvgLibrary* Svg(std::string* error = nullptr);

}  // namespace render
