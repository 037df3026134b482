// Any bytes either decode to a RuntimeConfig that re-encodes to the same 98
// bytes, or are rejected.
#include <cstdlib>
#include <cstring>

#include "platform/log/log.h"
#include "simulation/state/runtime_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const auto config = RuntimeConfig::FromByteArray({data, size});
  if (!config) return 0;
  const auto again = RuntimeConfig::ToByteArray(*config);
  if (again.size() != RuntimeConfig::kByteSize || std::memcmp(again.data(), data, again.size()) != 0) std::abort();
  return 0;
}
