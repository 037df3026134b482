#include "platform/render/svg_library.h"

#include <dlfcn.h>

#include <mutex>

namespace render {
namespace {

struct Loaded {
  SvgLibrary library;
  std::string error;  // empty once loaded
};

template <class F>
void Find(void* handle, const char* name, F& out, std::string& error) {
  // Looked up in librsvg and the libraries it loaded (cairo, glib's objects).
  out = reinterpret_cast<F>(::dlsym(handle, name));
  if (!out && error.empty()) error = std::string("the SVG library has no ") + name;
}

Loaded Open() {
  Loaded l;
  void* handle = ::dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    l.error = std::string("the SVG library librsvg cannot be loaded: ") + (why ? why : "not found");
    return l;
  }
  SvgLibrary& s = l.library;
  std::string& e = l.error;
  Find(handle, "rsvg_handle_new_from_file", s.new_from_file, e);
  Find(handle, "rsvg_handle_get_intrinsic_size_in_pixels", s.intrinsic_size_in_pixels, e);
  Find(handle, "rsvg_handle_get_intrinsic_dimensions", s.intrinsic_dimensions, e);
  Find(handle, "rsvg_handle_render_document", s.render_document, e);
  Find(handle, "g_object_unref", s.object_unref, e);
  Find(handle, "g_error_free", s.error_free, e);
  Find(handle, "cairo_image_surface_create", s.image_surface_create, e);
  Find(handle, "cairo_image_surface_get_stride", s.image_surface_get_stride, e);
  Find(handle, "cairo_image_surface_get_data", s.image_surface_get_data, e);
  Find(handle, "cairo_surface_status", s.surface_status, e);
  Find(handle, "cairo_surface_flush", s.surface_flush, e);
  Find(handle, "cairo_surface_destroy", s.surface_destroy, e);
  Find(handle, "cairo_create", s.create, e);
  Find(handle, "cairo_destroy", s.destroy, e);
  Find(handle, "cairo_save", s.save, e);
  Find(handle, "cairo_restore", s.restore, e);
  Find(handle, "cairo_rectangle", s.rectangle, e);
  Find(handle, "cairo_clip", s.clip, e);
  Find(handle, "cairo_translate", s.translate, e);
  Find(handle, "cairo_scale", s.scale, e);
  // The handle stays open: SVG images live until the canvas goes.
  return l;
}

}  // namespace

const SvgLibrary* Svg(std::string* error) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] { loaded = Open(); });
  if (!loaded.error.empty()) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return &loaded.library;
}

}  // namespace render
