// Any bytes a client sends, cut into reads anywhere: the reader never reads past
// what it was given, never hands on a message over the limit or a text that is not
// UTF-8, and stops at its first error with a close code.
#include <cstdlib>
#include <vector>

#include "servers/core/http_message.h"
#include "servers/core/websocket_frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  constexpr size_t kMax = 1024;
  server::ws::FrameReader reader(kMax);
  // The first byte says how long the reads are, as a socket's would be.
  const size_t chunk = 1 + data[0] % 64;
  std::vector<uint8_t> buffer;
  size_t fed = 1;
  while (fed < size) {
    const size_t n = std::min(chunk, size - fed);
    buffer.insert(buffer.end(), data + fed, data + fed + n);
    fed += n;
    size_t at = 0;
    for (;;) {
      server::ws::Event e;
      const size_t used = reader.Next({buffer.data() + at, buffer.size() - at}, e);
      if (used > buffer.size() - at) std::abort();
      if (used == 0) break;
      at += used;
      if (e.kind == server::ws::Event::Kind::Error) {
        if (e.code < 1000 || e.reason.empty()) std::abort();
        return 0;
      }
      if (e.kind == server::ws::Event::Kind::Message) {
        if (e.data.size() > kMax) std::abort();
        if (!e.binary && !server::IsValidUtf8(e.data)) std::abort();
      }
    }
    if (buffer.size() - at > reader.LargestFrame()) std::abort();  // a whole frame is never longer
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return 0;
}
