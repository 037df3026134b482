// Any text as the global settings file or as a record the client kept on disk
// (kept match results): read whole, or refused with an error and the kept file
// moved aside untouched; nothing crashes.
#include <cstdlib>

#include "client/api/data_saver.h"
#include "client/api/global_settings.h"
#include "client/api/result_outbox.h"
#include "fuzz/client_files/fuzz_files.h"
#include "platform/engine/atomic_file.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const fuzzfiles::Cleanup cleanup;
  const std::string_view text = fuzzfiles::Text(data, size);
  std::string error;
  const auto settings = GlobalSettings::Load(fuzzfiles::Write("global_settings.json", text).string(), &error);
  if (!settings && error.empty()) std::abort();
  if (settings) (void)settings->GetCountryCodes();

  DataSaver::SetPersistentDataPath(fuzzfiles::Folder().string());
  fuzzfiles::Write(std::string("data/") + ResultOutbox::kFileName + ".txt", text);
  const auto kept = ResultOutbox().All();
  if (kept.empty() && size > 0) {
    // Nothing read: either nothing was there to read, or the file was kept aside whole.
    const auto aside = engine::ReadWholeFile(DataSaver::PathOf(ResultOutbox::kFileName) + ".unreadable");
    if (aside && *aside != text) std::abort();
  }
  return 0;
}
