// Any bytes as the stored settings file or the protected-storage file: read, or
// refused and kept aside; a write afterwards always leaves a working store.
#include <cstdlib>

#include "fuzz/client_files/fuzz_files.h"
#include "platform/engine/protected_storage.h"
#include "platform/engine/stored_settings.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const fuzzfiles::Cleanup cleanup;
  const std::string_view bytes = fuzzfiles::Text(data, size);
  {
    engine::StoredSettings settings(fuzzfiles::Write("store/settings.json", bytes));
    settings.SetString("pID", "ann");
    if (settings.GetString("pID") != "ann") std::abort();
  }
  const auto key = fuzzfiles::Write("store/keys/protected.key", bytes.substr(0, 32));
  engine::ProtectedStorage secrets(fuzzfiles::Write("store/protected.bin", bytes), key);
  (void)secrets.Get("Password");
  if (!secrets.Set("Password", "fuzz-secret")) std::abort();
  if (engine::ProtectedStorage(fuzzfiles::Folder() / "store/protected.bin", key).Get("Password") != "fuzz-secret")
    std::abort();
  dflog::ClearSecrets();
  return 0;
}
