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
    clients["bob"]->SendInput(s, 200 + static_cast<uint32_t>(s), sim::kInputPlayerNotPresent, {7});
    clients["obs"]->SendInput(s, 999);  // a watcher has no slot
  }
  Pump();
  for (const char* u : {"ann", "bob", "obs"}) {
    const auto& steps = recs[u]->steps;
    ASSERT_EQ(steps.size(), 3u) << u;
    for (uint32_t s = 0; s < 3; ++s) {
      EXPECT_EQ(steps[s][0].Input, 100 + s);
      EXPECT_EQ(steps[s][1].Input, 200 + s);
      EXPECT_EQ(steps[s][1].Flags, 0) << "only the server marks a slot not present";
      EXPECT_EQ(steps[s][1].Payload, std::vector<uint8_t>{7});
    }
  }
}

TEST_F(Lockstep, ASilentSlotGetsItsPreviousInputMarkedNotPresent) {
  clients["ann"]->SendInput(0, 1);
  clients["bob"]->SendInput(0, 2);
  clients["ann"]->SendInput(1, 3);
  Pump();
  EXPECT_EQ(recs["ann"]->steps.size(), 1u) << "step 1 waits for bob";
  Pump(20);  // past the step time-out
  ASSERT_GE(recs["ann"]->steps.size(), 2u);
  const auto& step1 = recs["ann"]->steps[1];
  EXPECT_EQ(step1[0].Input, 3u);
  EXPECT_EQ(step1[1].Input, 2u);
  EXPECT_EQ(step1[1].Flags, sim::kInputPlayerNotPresent);
  // bob's input for the confirmed step comes too late and changes nothing.
  clients["bob"]->SendInput(1, 50);
  Pump();
  EXPECT_EQ(recs["bob"]->steps[1], step1);
  EXPECT_GE(loop.Service().Stats().InputsLate, 1);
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

}  // namespace
}  // namespace roomstest
