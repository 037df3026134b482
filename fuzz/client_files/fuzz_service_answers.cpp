// Any text as the world-time or the IP-geolocation answer: a time or a country,
// or a refusal; nothing crashes.
#include <cstdlib>
#include <exception>

#include "client/services/geo_location_answer.h"
#include "client/services/time_utility.h"
#include "fuzz/client_files/fuzz_files.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const std::string_view text = fuzzfiles::Text(data, size);
  try {
    (void)TimeUtility::ReadWorldTimeAnswer(text);
  } catch (const std::exception&) {
  }
  (void)CountryOfGeoLocationAnswer(text);
  return 0;
}
