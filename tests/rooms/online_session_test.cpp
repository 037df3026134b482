// The session's online mode over a real match: confirmations arrive a few steps
// behind this side's inputs; the verified frame follows the relay exactly, and a
// predicted frame runs ahead and is rolled back when the other slot's input
// turns out different.

#include <gtest/gtest.h>

#include "platform/sim/online_session.h"
#include "simulation/autoplay/bot_match.h"

namespace roomstest {
namespace {

sim::StepInput ToStepInput(const replay::LoggedStep& step) {
  sim::StepInput in;
  for (size_t k = 0; k < step.size(); ++k) {
    in.Slots[k].Value = sim::Input{{step[k].Angle, step[k].Power}};
    in.Slots[k].Flags = step[k].Present ? sim::kInputNone : sim::kInputPlayerNotPresent;
    if (!step[k].Command.empty()) {
      in.Slots[k].Payload = {sim::PayloadKind::Command, step[k].Command};
      in.Slots[k].Flags |= sim::kInputCommand;
    }
  }
  return in;
}

TEST(OnlineSession, TheVerifiedFrameFollowsTheRelayWithOrWithoutPrediction) {
  const replay::RecordResult match = autoplay::PlayAgainstBot({7, Gameplay::GoalToWin, 1, 2}, 1500);
  ASSERT_TRUE(match.Error.empty()) << match.Error;
  constexpr int32_t kDelay = 3;
  for (const bool predict : {false, true}) {
    std::string error;
    auto runner = replay::MatchRunner::Create(match.Log, error);
    ASSERT_TRUE(runner) << error;
    ASSERT_TRUE(runner->Step(match.Log.Steps[0], error));  // the players' data arrive with the first step
    sim::OnlineSession online(runner->Session(), 1, predict, 1);
    int32_t ahead = 0;
    for (int32_t s = 1; s < static_cast<int32_t>(match.Log.Steps.size()); ++s) {
      // This side (slot 1) has sent its input a few steps ahead of the relay.
      for (int32_t k = s; k <= s + kDelay && k < static_cast<int32_t>(match.Log.Steps.size()); ++k) {
        const replay::SlotStep& mine = match.Log.Steps[static_cast<size_t>(k)][1];
        online.AddLocalInput(k, sim::Input{{mine.Angle, mine.Power}});
      }
      const sim::Frame& shown = online.Current();
      if (shown.Number() > runner->Session().Verified().Number()) ++ahead;
      ASSERT_FALSE(online.Confirm(s + 1, ToStepInput(match.Log.Steps[static_cast<size_t>(s)]))) << "out of order";
      ASSERT_TRUE(online.Confirm(s, ToStepInput(match.Log.Steps[static_cast<size_t>(s)])));
      ASSERT_EQ(runner->Session().Checksum(), match.Log.Checksums[static_cast<size_t>(s)]) << "step " << s << " predict " << predict;
    }
    EXPECT_EQ(online.VerifiedSteps(), static_cast<int32_t>(match.Log.Steps.size()));
    if (predict) {
      EXPECT_GT(ahead, 1000) << "the shown frame runs ahead of the verified one";
      EXPECT_GT(online.Rollbacks(), 0) << "slot 0 changes its aim: some predictions are wrong";
    } else {
      EXPECT_EQ(ahead, 0);
      EXPECT_EQ(online.Rollbacks(), 0);
    }
  }
}

}  // namespace
}  // namespace roomstest
