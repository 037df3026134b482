// The lockstep relay through the real client and service on a fake clock.

#include <gtest/gtest.h>

#include "platform/sim/input.h"
#include "tests/rooms/loop_rooms.h"
#include "tests/rooms/recorder.h"

namespace roomstest {
namespace {

class Lockstep : public ::testing::Test {
 protected:
  Lockstep() {
    for (const char* u : {"ann", "bob", "obs"}) {
      clients[u] = loop.NewClient();
      recs[u] = std::make_unique<Recorder>(*clients[u]);
      clients[u]->Connect(LoopRooms::Settings(u));
      Pump();
      rooms::EnterRoomParams p;
      p.RoomName = "match";
      p.Options.PlayerTtlMs = 60000;
      clients[u]->JoinOrCreateRoom(p);
      Pump();
    }
  }
  void Pump(int64_t ms = 1) { loop.Pump({clients["ann"].get(), clients["bob"].get(), clients["obs"].get()}, ms); }

  LoopRooms loop;
  std::map<std::string, std::unique_ptr<rooms::RoomClient>> clients;
  std::map<std::string, std::unique_ptr<Recorder>> recs;
};

TEST_F(Lockstep, StepsAreConfirmedWithBothSlotsStampedFromTheConnection) {
  for (int32_t s = 0; s < 3; ++s) {
    clients["ann"]->SendInput(s, 100 + static_cast<uint32_t>(s));
    // A command (the only payload a step takes, its number first) with the flag only the server sets.
    clients["bob"]->SendInput(s, 200 + static_cast<uint32_t>(s), sim::kInputPlayerNotPresent | sim::kInputCommand, {7, 0});
    clients["obs"]->SendInput(s, 999);  // a watcher has no slot
  }
  Pump();
  for (const char* u : {"ann", "bob", "obs"}) {
    const auto& steps = recs[u]->steps;
    ASSERT_EQ(steps.size(), 3u) << u;
    for (uint32_t s = 0; s < 3; ++s) {
      EXPECT_EQ(steps[s][0].Input, 100 + s);
      EXPECT_EQ(steps[s][1].Input, 200 + s);
      EXPECT_EQ(steps[s][1].Flags, s == 0 ? 0 : sim::kInputCommand) << "only the server marks a slot not present";
      EXPECT_EQ(steps[s][1].Payload, s == 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>({7, 0}))
          << "no command goes with the first step";
    }
  }
}

TEST_F(Lockstep, ASlotLateForAMomentRepeatsItsInputAndOneSilentForTheAbsenceTimeIsNotPresent) {
  clients["ann"]->SendInput(0, 1);
  clients["bob"]->SendInput(0, 2);
  clients["ann"]->SendInput(1, 3);
  Pump();
  EXPECT_EQ(recs["ann"]->steps.size(), 1u) << "step 1 waits for bob";
  Pump(20);  // past the step time-out
  ASSERT_GE(recs["ann"]->steps.size(), 2u);
  const auto step1 = recs["ann"]->steps[1];
  EXPECT_EQ(step1[0].Input, 3u);
  EXPECT_EQ(step1[1].Input, 2u) << "a late slot repeats its previous input";
  EXPECT_EQ(step1[1].Flags, 0) << "late by a moment is not gone";
  // bob's input for the confirmed step comes too late and changes nothing.
  clients["bob"]->SendInput(1, 50);
  Pump();
  EXPECT_EQ(recs["bob"]->steps[1], step1);
  EXPECT_GE(loop.Service().Stats().InputsLate, 1);
  // ann plays on while bob stays silent for longer than the absence time.
  const int64_t absentAfter = roomsrv::Limits{}.AbsentAfterMs;
  for (int32_t s = 2; s < 200; ++s) clients["ann"]->SendInput(s, 4);
  for (int64_t waited = 0; waited < absentAfter + 200; waited += 80) Pump(20);
  const auto& steps = recs["ann"]->steps;
  ASSERT_GT(steps.size(), 4u);
  EXPECT_EQ(steps[2][1].Flags, 0);
  EXPECT_EQ(steps.back()[1].Flags, sim::kInputPlayerNotPresent) << "a slot silent for the absence time is gone";
  for (size_t n = 3; n < steps.size(); ++n) {
    EXPECT_EQ(steps[n][1].Input, 2u) << n;
    EXPECT_GE(steps[n][1].Flags, steps[n - 1][1].Flags) << "once gone, gone while silent: " << n;
    EXPECT_EQ(steps[n][0].Input, 4u) << n;
  }
  // He is heard again: his next step is his own and present.
  const int32_t next = static_cast<int32_t>(steps.size());
  clients["bob"]->SendInput(next, 60);
  Pump();
  ASSERT_GT(recs["ann"]->steps.size(), static_cast<size_t>(next));
  EXPECT_EQ(recs["ann"]->steps[static_cast<size_t>(next)][1].Input, 60u);
  EXPECT_EQ(recs["ann"]->steps[static_cast<size_t>(next)][1].Flags, 0);
}

// A frame's inputs travel in one message; each step of the run counts as if sent alone.
TEST_F(Lockstep, ARunOfInputsInOneMessageConfirmsEachOfItsSteps) {
  using rooms::proto::SlotStep;
  ASSERT_TRUE(clients["ann"]->SendInputs(0, {SlotStep{100, 0, {}}, SlotStep{101, 0, {}}, SlotStep{102, sim::kInputCommand, {9, 0}},
                                             SlotStep{103, 0, {}}}));
  ASSERT_TRUE(clients["bob"]->SendInputs(0, {SlotStep{200, 0, {}}, SlotStep{201, 0, {}}}));
  Pump();
  EXPECT_EQ(recs["obs"]->steps.size(), 2u) << "steps 2 and 3 wait for bob";
  // bob's next run starts at a step already confirmed: that one is late, the rest count.
  ASSERT_TRUE(clients["bob"]->SendInputs(1, {SlotStep{299, 0, {}}, SlotStep{202, 0, {}}, SlotStep{203, 0, {}}}));
  Pump();
  const auto& steps = recs["obs"]->steps;
  ASSERT_EQ(steps.size(), 4u);
  for (uint32_t s = 0; s < 4; ++s) {
    EXPECT_EQ(steps[s][0].Input, 100 + s);
    EXPECT_EQ(steps[s][1].Input, 200 + s);
  }
  EXPECT_EQ(steps[2][0].Flags, sim::kInputCommand);
  EXPECT_EQ(steps[2][0].Payload, std::vector<uint8_t>({9, 0}));
  EXPECT_GE(loop.Service().Stats().InputsLate, 1);
  // More than one message carries is refused before it is sent.
  EXPECT_FALSE(clients["ann"]->SendInputs(4, std::vector<SlotStep>(2 + rooms::proto::kMaxInputsAhead)));
  EXPECT_FALSE(clients["ann"]->SendInputs(4, {}));
}

TEST_F(Lockstep, AMemberWhoRejoinsReplaysTheWholeLog) {
  // Longer than a chunk of the log as it is sent, with held aims, commands and silent steps in it.
  constexpr int32_t kSteps = 1100;
  for (int32_t s = 0; s < kSteps; ++s) {
    const bool command = s % 300 == 0;
    clients["ann"]->SendInput(s, 10 + static_cast<uint32_t>(s / 50));
    clients["bob"]->SendInput(s, 20, command ? sim::kInputCommand : sim::kInputNone,
                              command ? std::vector<uint8_t>{1, static_cast<uint8_t>(s)} : std::vector<uint8_t>{});
    if (s % 200 == 199) Pump();
  }
  Pump();
  ASSERT_EQ(recs["ann"]->steps.size(), static_cast<size_t>(kSteps));
  clients["bob"]->SimulateConnectionLoss();
  Pump();
  for (int32_t s = kSteps; s < kSteps + 4; ++s) clients["ann"]->SendInput(s, 11);
  for (int i = 0; i < 5; ++i) Pump(20);
  ASSERT_GE(recs["ann"]->steps.size(), static_cast<size_t>(kSteps + 4));
  recs["bob"]->steps.clear();
  ASSERT_TRUE(clients["bob"]->ReconnectAndRejoin());
  Pump();
  EXPECT_EQ(recs["bob"]->steps, recs["ann"]->steps);
  EXPECT_EQ(recs["bob"]->steps[kSteps + 2][1].Flags, sim::kInputPlayerNotPresent);
  EXPECT_EQ(recs["bob"]->steps[600][1].Payload, (std::vector<uint8_t>{1, static_cast<uint8_t>(600)}));
}

TEST_F(Lockstep, DifferentChecksumsOfAConfirmedStepAreReportedToBoth) {
  for (int32_t s = 0; s < 5; ++s) clients["ann"]->SendInput(s, 1), clients["bob"]->SendInput(s, 2);
  Pump();
  for (int32_t s = 0; s < 5; ++s) {
    clients["ann"]->SendChecksum(s, 1000 + static_cast<uint64_t>(s));
    clients["bob"]->SendChecksum(s, s < 3 ? 1000 + static_cast<uint64_t>(s) : 7);
  }
  Pump();
  for (const char* u : {"ann", "bob", "obs"}) {
    EXPECT_EQ(recs[u]->With("desync"), (std::vector<std::string>{"desync 3", "desync 4"})) << u;
  }
  EXPECT_EQ(loop.Service().Stats().Desyncs, 2);
}

// Each side reports its checksum of a step and then sends its next input, as a match
// does: the checksum rides on the input, one message a step, and a mismatch is still
// reported at the first step that differs.
TEST(LockstepChecksums, ChecksumsRidingOnInputsAreComparedStepByStep) {
  struct Case {
    const char* Name;
    std::vector<int32_t> Reported;  // the steps both sides report before the next input
    int32_t BobDiffersFrom;         // bob's checksums differ from this step on (-1: never)
    std::vector<std::string> Desyncs;
    int64_t MessagesPerSide;  // what the service receives from each side
  } cases[] = {
      {"every step agrees", {0, 1, 2, 3, 4}, -1, {}, 1},
      {"a difference from step 2", {0, 1, 2, 3, 4}, 2, {"desync 2", "desync 3", "desync 4"}, 1},
      {"a gap sends the run before it alone", {0, 1, 3, 4}, 3, {"desync 3", "desync 4"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    LoopRooms fresh;
    auto ann = fresh.NewClient(), bob = fresh.NewClient();
    Recorder annRec(*ann), bobRec(*bob);
    for (auto* x : {ann.get(), bob.get()}) {
      x->Connect(LoopRooms::Settings(x == ann.get() ? "ann" : "bob"));
      fresh.Pump({ann.get(), bob.get()});
      rooms::EnterRoomParams p;
      p.RoomName = "match";
      x->JoinOrCreateRoom(p);
      fresh.Pump({ann.get(), bob.get()});
    }
    for (int32_t s = 0; s < 5; ++s) ann->SendInput(s, 1), bob->SendInput(s, 2);
    fresh.Pump({ann.get(), bob.get()});
    const int64_t before = fresh.Service().Stats().MessagesReceived;
    for (int32_t s : c.Reported) {
      ann->SendChecksum(s, 1000 + static_cast<uint64_t>(s));
      bob->SendChecksum(s, c.BobDiffersFrom >= 0 && s >= c.BobDiffersFrom ? 7 : 1000 + static_cast<uint64_t>(s));
    }
    ann->SendInput(5, 1);
    bob->SendInput(5, 2);
    EXPECT_EQ(fresh.Service().Stats().MessagesReceived - before, 2 * c.MessagesPerSide);
    fresh.Pump({ann.get(), bob.get()});
    EXPECT_EQ(annRec.With("desync"), c.Desyncs);
    EXPECT_EQ(bobRec.With("desync"), c.Desyncs);
    EXPECT_EQ(fresh.Service().Stats().Desyncs, static_cast<int64_t>(c.Desyncs.size()));
  }
}

}  // namespace
}  // namespace roomstest
