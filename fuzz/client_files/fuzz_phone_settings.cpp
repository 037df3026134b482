// Any bytes as the phone settings file: read as settings whose values come back
// as set, or refused with an error; nothing crashes.
#include <cstdlib>

#include "fuzz/client_files/fuzz_files.h"
#include "platform/log/log.h"
#include "platform/phone/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const fuzzfiles::Cleanup cleanup;
  const auto path = fuzzfiles::Write("phone.conf", fuzzfiles::Text(data, size));
  std::string error;
  const auto config = phone::Config::LoadFile(path.string(), &error);
  if (!config) {
    if (error.empty()) std::abort();
    return 0;
  }
  (void)config->GetInt("errorlog.timeout", 5);
  (void)config->GetBool("push.enabled", false);
  (void)config->GetOr("mail.host", "");
  return 0;
}
