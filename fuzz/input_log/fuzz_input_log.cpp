// Any bytes either read as an input log whose written form reads back the same, or are refused.
#include <cstdlib>

#include "platform/log/log.h"
#include "simulation/replay/input_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const replay::InputLogReadResult log = replay::ReadInputLog({data, size});
  if (!log.Log) {
    if (log.Error.empty()) std::abort();
    return 0;
  }
  const replay::InputLogReadResult again = replay::ReadInputLog(replay::WriteInputLog(*log.Log));
  if (!again.Log || !(*again.Log == *log.Log)) std::abort();
  return 0;
}
