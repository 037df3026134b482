// Any bytes either decode to a registered command that re-encodes to the same
// bytes, or are rejected.
#include <algorithm>
#include <cstdlib>

#include "platform/log/log.h"
#include "simulation/messages/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  static const sim::CommandRegistry registry(CommandSetup::CreateCommands());
  auto command = registry.Decode({data, size});
  if (!command) return 0;
  const auto again = registry.Encode(*command);
  // Every command's form is whole bytes, so the bytes must come back exactly.
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  return 0;
}
