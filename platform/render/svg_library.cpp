/*
 * Binds librsvg, cairo and glib functions at run time through a table of pointers, so callers
 * reach them through SvgLibrary and not by linking. Svg hands the library's name and Fill to the
 * lazy opener and returns the filled table.
 */
#include "platform/render/svg_library.h"

#include "platform/lazy_library/lazy_library.h"

namespace render {
namespace {

// The compiler cannot check these names against the fields: each must be the exported symbol its
// field's type was taken from.
void Fill(lazylib::Opener& o, SvgLibrary& s) {
  // Looked up in librsvg and the libraries it loaded (cairo, glib's objects).
  o.Find("rsvg_handle_new_from_file", s.new_from_file);
  o.Find("rsvg_handle_get_intrinsic_size_in_pixels", s.intrinsic_size_in_pixels);
  o.Find("rsvg_handle_get_intrinsic_dimensions", s.intrinsic_dimensions);
  o.Find("rsvg_handle_render_document", s.render_document);
  o.Find("g_object_unref", s.object_unref);
  o.Find("g_error_free", s.error_free);
  o.Find("cairo_image_surface_create", s.image_surface_create);
  o.Find("cairo_image_surface_get_stride", s.image_surface_get_stride);
  o.Find("cairo_image_surface_get_data", s.image_surface_get_data);
  o.Find("cairo_surface_status", s.surface_status);
  o.Find("cairo_surface_flush", s.surface_flush);
  o.Find("cairo_surface_destroy", s.surface_destroy);
  o.Find("cairo_create", s.create);
  o.Find("cairo_destroy", s.destroy);
  o.Find("cairo_save", s.save);
  o.Find("cairo_restore", s.restore);
  o.Find("cairo_rectangle", s.rectangle);
  o.Find("cairo_clip", s.clip);
  o.Find("cairo_translate", s.translate);
  o.Find("cairo_scale", s.scale);
}

}  // namespace

const SvgLibrary* Svg(std::string* error) {
  // The versioned name is the one the run-time package installs; the bare .so usually comes with
  // the development files.
  return lazylib::OpenOnce<SvgLibrary>("librsvg-2.so.2", "the SVG library librsvg", Fill, error);
}

}  // namespace render
