// Any bytes that decode as an input log replay to an end: a result, or a clear
// refusal (a recorded checksum that differs, steps beyond the log); nothing
// crashes or hangs.
#include <cstdlib>

#include "platform/log/log.h"
#include "simulation/replay/input_log.h"
#include "simulation/replay/match_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const replay::InputLogReadResult log = replay::ReadInputLog({data, size});
  if (!log.Log) return 0;
  (void)replay::ReplayMatch(*log.Log);
  return 0;
}
