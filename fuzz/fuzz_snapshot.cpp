// Any bytes restored into a game frame are either rejected, leaving the frame
// as it was, or accepted and then saved and restored to the same state. Each
// input is tried as it is and with a fresh seal, so the parser behind the seal
// is reached too.
#include <cstdlib>

#include "platform/log/log.h"
#include "platform/sim/session.h"
#include "platform/sim/snapshot.h"
#include "simulation/state/components.h"
#include "simulation/state/runtime_config.h"
#include "simulation/state/runtime_player.h"

namespace {

std::shared_ptr<sim::SimulationContext> Context() {
  sim::SimulationSetup setup;
  setup.RuntimeConfig = std::make_shared<RuntimeConfig>();
  setup.RegisterComponents = &RegisterGameComponents;
  setup.NewRuntimePlayer = [] { return std::make_shared<RuntimePlayer>(); };
  auto sc = std::make_shared<sim::SimulationConfigBase>();
  sc->EntityCapacity = 8;
  sc->HeapBytes = 4096;
  setup.SimulationConfig = sc;
  return std::make_shared<sim::SimulationContext>(std::move(setup));
}

void Try(const std::shared_ptr<sim::SimulationContext>& context, std::span<const uint8_t> bytes) {
  Frame frame(context);
  Match::GetInstance(frame)->GameplayRecords.Add({Gameplay::RegularTime, 3, 1, 2});
  const uint64_t before = frame.CalculateChecksum();
  if (!sim::SnapshotCodec::Restore(frame, bytes)) {
    if (frame.CalculateChecksum() != before) std::abort();
    return;
  }
  // An accepted snapshot restores again to the same state.
  Frame again(context);
  if (!sim::SnapshotCodec::Restore(again, sim::SnapshotCodec::Save(frame))) std::abort();
  if (again.CalculateChecksum() != frame.CalculateChecksum()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  static const auto context = Context();
  Try(context, {data, size});
  std::vector<uint8_t> sealed(data, data + size);
  const uint64_t seal = sim::HashBytes(sealed);
  for (int i = 0; i < 8; ++i) sealed.push_back(static_cast<uint8_t>(seal >> (8 * i)));
  Try(context, sealed);
  return 0;
}
