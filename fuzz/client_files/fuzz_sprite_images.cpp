// Any bytes as a downloaded sprite, decoded as the game does it (SVG by
// librsvg; PNG, JPEG and BMP by the image codec after the header's size is checked;
// a theme's drawing as a run-length picture),
// then drawn at a small size: a picture or a refusal with a reason, nothing
// that crashes or decodes more than a sprite may hold.
#include <SDL.h>

#include <cstdlib>

#include "fuzz/client_files/fuzz_files.h"
#include "platform/log/log.h"
#include "platform/render/raster_image.h"

// The libraries under the decoders keep caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libglib\nleak:libgobject\nleak:libfontconfig\nleak:libpango\nleak:librsvg\nleak:libcairo\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  if (size < 1) return 0;
  const fuzzfiles::Cleanup cleanup;
  static const char* const kNames[] = {"sprite.svg", "sprite.png", "sprite.jpg", "sprite.dfrl"};
  const auto path = fuzzfiles::Write(kNames[data[0] % 4], fuzzfiles::Text(data + 1, size - 1));
  std::string error;
  auto source = render::RasterSource::Load(path.string(), &error);
  if (!source) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (!(source->Width() > 0) || !(source->Height() > 0)) std::abort();
  bool opaque = false;
  render::Slice slice;
  if (SDL_Surface* drawn = source->Render(16, 16, slice, &opaque)) SDL_FreeSurface(drawn);
  return 0;
}
