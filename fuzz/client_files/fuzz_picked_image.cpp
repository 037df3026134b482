// Any bytes as a picture the player picked: loaded, scaled and encoded, or
// refused with an error - without decoding a picture larger than a phone's.
#include <cstdlib>

#include "fuzz/client_files/fuzz_files.h"
#include "platform/log/log.h"
#include "platform/phone/picked_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const fuzzfiles::Cleanup cleanup;
  const auto path = fuzzfiles::Write("picked", fuzzfiles::Text(data, size));
  const phone::PickedImage image = phone::LoadPickedImage(path.string(), 256);
  if (image.Ok() && (image.jpeg.empty() || image.width <= 0 || image.width > 256 || image.height > 256)) std::abort();
  if (!image.Ok() && image.error.empty()) std::abort();
  return 0;
}
