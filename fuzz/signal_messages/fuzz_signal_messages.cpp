// Any bytes either decode as a signalling relay message whose encoded form decodes to the same bytes again, or are refused
// with a reason.
#include <cstdlib>

#include "platform/rtc_protocol/signal_messages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const rtc::proto::Decoded d = rtc::proto::Decode({data, size});
  if (!d.Value) {
    if (d.Error.empty()) std::abort();
    return 0;
  }
  const std::vector<uint8_t> bytes = rtc::proto::Encode(*d.Value);
  const rtc::proto::Decoded again = rtc::proto::Decode(bytes);
  if (!again.Value || rtc::proto::Encode(*again.Value) != bytes) std::abort();
  return 0;
}
