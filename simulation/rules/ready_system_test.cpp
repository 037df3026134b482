// The ready signal: a player is announced once he is present and his data has
// arrived, whichever comes first.

#include <gtest/gtest.h>

#include "platform/sim/session.h"
#include "simulation/messages/events.h"
#include "simulation/messages/signals.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/phase_systems.h"
#include "simulation/rules/rules_state.h"
#include "simulation/state/runtime_player.h"

namespace {

// One recorded signal. The defaulted equality lets whole sequences be compared, so a missing,
// extra or misplaced call fails a case just as a wrong slot does.
struct ReadyCall {
  int32_t Step;
  int32_t Slot;
  bool Ready;
  bool operator==(const ReadyCall&) const = default;
};

// Records both signals in one list, in order of arrival. It holds the vector by reference, so the
// vector must outlive the session that owns the probe.
class ReadyProbe final : public sim::SystemSignalsOnly, public ISignalOnPlayerReady, public ISignalOnPlayerNotReady {
 public:
  explicit ReadyProbe(std::vector<ReadyCall>& calls) : calls_(calls) {}
  void OnPlayerReady(Frame& f, Match*, int32_t player) override { calls_.push_back({f.Number(), player, true}); }
  void OnPlayerNotReady(Frame& f, Match*, int32_t player) override { calls_.push_back({f.Number(), player, false}); }

 private:
  std::vector<ReadyCall>& calls_;
};

// Slot 0 is present from `presentAt` and sends its data at `dataAt`; slot 1 has both from step 1.
std::vector<ReadyCall> Play(int32_t presentAt, int32_t dataAt, int32_t leaveAt = 0) {
  // Declared before the session so that it is destroyed after it; the probe keeps a reference to
  // it.
  std::vector<ReadyCall> calls;
  sim::SimulationSetup setup;
  setup.Systems.push_back(std::make_unique<ReadySystem>());
  setup.Systems.push_back(std::make_unique<ReadyProbe>(calls));
  setup.RuntimeConfig = std::make_shared<RuntimeConfig>();
  setup.RegisterComponents = &rules::RegisterRulesComponents;
  setup.NewRuntimePlayer = [] { return std::make_shared<RuntimePlayer>(); };
  sim::Session session(std::move(setup), EVENT_TYPE_COUNT, &EventParentOf);
  session.Start();
  RuntimePlayer player;
  for (int32_t step = 1; step <= 8; ++step) {
    // A leaveAt of 0 means slot 0 stays to the end. With presentAt 1 and leaveAt 6 it is present
    // in steps 1 to 5, and the loss is expected at step 6.
    const bool present = step >= presentAt && (leaveAt == 0 || step < leaveAt);
    session.SetInput(0, Input{}, present ? sim::kInputNone : sim::kInputPlayerNotPresent);
    session.SetInput(1, Input{});
    // Sent before Step, so data sent at step 4 is expected to count in frame 4 itself.
    if (step == dataAt) session.SetPlayerData(0, player, 7);
    if (step == 1) session.SetPlayerData(1, player, 8);
    session.Step();
  }
  return calls;
}

TEST(ReadySystemTest, ThePlayerIsAnnouncedWhenPresentAndWithDataInEitherOrder) {
  struct Case {
    const char* name;
    int32_t presentAt, dataAt, leaveAt;
    std::vector<ReadyCall> calls;
  };
  // Slot 1 gives {1, 1, true} in every case; when both slots become ready in one step, slot 0
  // comes first.
  const Case cases[] = {
      {"together", 1, 1, 0, {{1, 0, true}, {1, 1, true}}},
      {"present first", 1, 4, 0, {{1, 1, true}, {4, 0, true}}},
      {"data first", 5, 2, 0, {{1, 1, true}, {5, 0, true}}},
      {"then leaves", 1, 3, 6, {{1, 1, true}, {3, 0, true}, {6, 0, false}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Play(c.presentAt, c.dataAt, c.leaveAt), c.calls) << c.name;
}

}  // namespace
