// Any bytes either decode as a chat service message whose encoded form decodes to the same bytes again, or are refused
// with a reason.
#include <cstdlib>

#include "platform/chat/protocol/chat_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const chat::proto::Decoded d = chat::proto::Decode({data, size});
  if (!d.Value) {
    if (d.Error.empty()) std::abort();
    return 0;
  }
  const std::vector<uint8_t> bytes = chat::proto::Encode(*d.Value);
  const chat::proto::Decoded again = chat::proto::Decode(bytes);
  if (!again.Value || chat::proto::Encode(*again.Value) != bytes) std::abort();
  return 0;
}
