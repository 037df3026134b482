// The relay's compact log of confirmed steps: what goes in comes back, step for
// step, whatever mix of runs, commands and silent slots; and the log's size bound.

#include <gtest/gtest.h>

#include "platform/sim/input.h"
#include "servers/room_service/lockstep_relay.h"

namespace roomstest {
namespace {

using rooms::proto::ConfirmedStep;

ConfirmedStep Make(uint32_t a, uint32_t b, std::vector<uint8_t> payload = {}, uint8_t flags = 0) {
  ConfirmedStep s;
  s[0].Input = a;
  s[1].Input = b;
  s[1].Flags = flags;
  s[1].Payload = std::move(payload);
  return s;
}

std::vector<ConfirmedStep> ReadAll(const roomsrv::StepLog& log, size_t chunk) {
  std::vector<ConfirmedStep> out;
  log.Read(chunk, [&](int32_t first, std::span<const ConfirmedStep> steps) {
    EXPECT_EQ(first, static_cast<int32_t>(out.size())) << "chunks come in order, without gaps";
    EXPECT_LE(steps.size(), chunk);
    out.insert(out.end(), steps.begin(), steps.end());
  });
  return out;
}

TEST(StepLog, GivesBackEveryStepInOrder) {
  struct Case {
    const char* name;
    std::vector<ConfirmedStep> steps;
    size_t chunk;
  };
  std::vector<ConfirmedStep> held(70000, Make(5, 6));  // a run longer than one run record holds
  std::vector<ConfirmedStep> mixed;
  for (uint32_t i = 0; i < 3000; ++i) {
    const uint32_t aim = i / 7;  // runs of seven
    mixed.push_back(i % 97 == 0 ? Make(aim, aim + 1, {1, 2, static_cast<uint8_t>(i)}) : Make(aim, aim + 1));
  }
  const std::vector<Case> cases = {
      {"empty", {}, 512},
      {"one step", {Make(1, 2)}, 512},
      {"the same step twice", {Make(1, 2), Make(1, 2)}, 512},
      {"a command between equal aims", {Make(1, 2), Make(1, 2, {9}), Make(1, 2), Make(1, 2)}, 512},
      {"equal inputs, one slot not present", {Make(1, 2), Make(1, 2, {}, sim::kInputPlayerNotPresent), Make(1, 2)}, 512},
      {"a command repeated", {Make(3, 4, {7, 7}), Make(3, 4, {7, 7}), Make(3, 4, {7})}, 512},
      {"a long run", held, 512},
      {"runs and commands across chunks", mixed, 512},
      {"one step a chunk", mixed, 1},
  };
  for (const Case& c : cases) {
    roomsrv::StepLog log;
    for (const ConfirmedStep& s : c.steps) log.Append(s);
    EXPECT_EQ(log.Size(), static_cast<int32_t>(c.steps.size())) << c.name;
    EXPECT_EQ(ReadAll(log, c.chunk), c.steps) << c.name;
  }
}

TEST(StepLog, HeldInputsCostFarLessThanTheSteps) {
  roomsrv::StepLog log;
  for (uint32_t i = 0; i < 36000; ++i) log.Append(Make(i / 30, 1000 + i / 45));  // ten minutes, aims held about half a second
  EXPECT_LT(log.Bytes(), 36000u * 2) << "under two bytes a step";
  roomsrv::StepLog changing;
  for (uint32_t i = 0; i < 1000; ++i) changing.Append(Make(i, i));
  EXPECT_LT(changing.Bytes(), 1000u * sizeof(ConfirmedStep)) << "even changing inputs beat the steps themselves";
}

TEST(LockstepRelayLog, AFullLogRefusesInputsAndConfirmsNoMore) {
  roomsrv::LockstepRelay relay(600, 50, 1000, 1000000, 400);
  relay.Start(0);
  std::vector<ConfirmedStep> out;
  int64_t timedOut = 0;
  int32_t step = 0;
  for (; step < 1000; ++step) {
    // A command on every step: nothing to run together.
    const rooms::proto::SlotStep in{static_cast<uint32_t>(step), sim::kInputCommand, {1, 2, 3, 4, 5, 6, 7, 8}};
    if (relay.Add(0, step, in) == roomsrv::LockstepRelay::InputResult::LogFull) break;
    ASSERT_EQ(relay.Add(1, step, in), roomsrv::LockstepRelay::InputResult::Accepted);
    relay.Confirm(0, out, timedOut);
  }
  ASSERT_LT(step, 1000) << "the log's bytes are bounded";
  EXPECT_EQ(relay.NextStep(), step);
  EXPECT_LT(relay.Log().Bytes(), 400u + 64u);
  // A silent slot's time-out does not grow it either.
  relay.Confirm(1000000, out, timedOut);
  EXPECT_EQ(relay.NextStep(), step);
  EXPECT_EQ(ReadAll(relay.Log(), 512), out);
}

}  // namespace
}  // namespace roomstest
