// Any bytes as the recent-match record the game keeps in its settings (read at
// the next start to rejoin a match): read whole or refused with a reason, and a
// record that reads is written back to text that reads the same.
#include <cstdlib>

#include "client/match/match_records.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RecetMatch match;
  try {
    match = ReadRecordText<RecetMatch>(text);
  } catch (const RecordError& e) {
    if (std::string_view(e.what()).empty()) std::abort();
    return 0;
  }
  const std::string again = WriteRecord(match).ToString();
  try {
    const RecetMatch back = ReadRecordText<RecetMatch>(again);
    if (WriteRecord(back).ToString() != again) std::abort();
  } catch (const RecordError&) {
    std::abort();  // what was written must read back
  }
  return 0;
}
