// Any bytes as the saved log read back at the next start (the file that is
// mailed): read as its entries or set aside with a reason, never written over
// while unread; nothing crashes.
#include <cstdlib>

#include "client/api/data_saver.h"
#include "client/diagnostics/log_saver_and_sender.h"
#include "fuzz/client_files/fuzz_files.h"
#include "platform/engine/atomic_file.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const fuzzfiles::Cleanup cleanup;
  const std::string bytes(fuzzfiles::Text(data, size));
  fuzzfiles::Write("data/savelog.txt", bytes);
  DataSaver::SetPersistentDataPath(fuzzfiles::Folder().string());
  const std::string path = DataSaver::PathOf(LogSaverAndSender::kFileName);
  const auto saved = DataSaver::loadData<LogInfo>(LogSaverAndSender::kFileName);
  if (saved) {
    // What was read is written again and reads the same.
    DataSaver::saveData(*saved, LogSaverAndSender::kFileName);
    const auto again = DataSaver::loadData<LogInfo>(LogSaverAndSender::kFileName);
    if (!again || again->logInfoList.size() != saved->logInfoList.size()) std::abort();
  } else if (engine::ReadWholeFile(path + ".unreadable").value_or("") != bytes) {
    std::abort();  // an unreadable log is kept, byte for byte, beside its name
  }
  return 0;
}
