// Any bytes as the localisation files (the language list, and each language's
// table after a NUL): loaded whole, or refused with an error; nothing crashes.
#include <cstdlib>

#include "fuzz/client_files/fuzz_files.h"
#include "platform/log/log.h"
#include "platform/phone/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const fuzzfiles::Cleanup cleanup;
  const std::string_view text = fuzzfiles::Text(data, size);
  const size_t split = text.find('\0');
  fuzzfiles::Write("loc/languages.json", text.substr(0, split));
  const std::string_view table = split == std::string_view::npos ? "{}" : text.substr(split + 1);
  for (const char* code : {"en", "sw"}) fuzzfiles::Write(std::string("loc/") + code + ".json", table);
  std::string error;
  const auto loaded = phone::LoadLocalization((fuzzfiles::Folder() / "loc").string(), &error);
  if (!loaded && error.empty()) std::abort();
  return 0;
}
