// A physics state read from any bytes: refused cleanly, or read back to the
// same bytes and stepped without faults.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/log/log.h"
#include "platform/sim/physics/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  sim::physics::World world;
  if (!world.ReadState({data, size})) return 0;
  std::vector<uint8_t> again;
  world.WriteState(again);
  if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
  sim::physics::StepReports reports;
  for (int i = 0; i < 4; ++i) world.Step(sim::Fixed::FromRaw(sim::Fixed::kOneRaw / 60), &reports);
  return 0;
}
