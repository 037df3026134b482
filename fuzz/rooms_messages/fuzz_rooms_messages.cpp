// Any bytes either decode as a room message whose encoded form decodes to the same bytes again, or are refused
// with a reason.
#include <cstdlib>

#include "platform/rooms_protocol/messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const rooms::proto::Decoded d = rooms::proto::Decode({data, size});
  if (!d.Value) {
    if (d.Error.empty()) std::abort();
    return 0;
  }
  const std::vector<uint8_t> bytes = rooms::proto::Encode(*d.Value);
  const rooms::proto::Decoded again = rooms::proto::Decode(bytes);
  if (!again.Value || rooms::proto::Encode(*again.Value) != bytes) std::abort();
  return 0;
}
