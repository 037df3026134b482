// Whole matches between two sides through the room service (in process, on a fake
// clock): the same result and checksum on both, a side that drops and rejoins
// replays the log, and an altered simulation is reported at its first differing step.

#include <gtest/gtest.h>

#include "app/online_match/online_match.h"
#include "platform/sim/input.h"
#include "tests/rooms/loop_rooms.h"
#include "tests/rooms/recorder.h"

namespace roomstest {
namespace {

struct Side {
  std::unique_ptr<rooms::RoomClient> client;
  std::unique_ptr<online::OnlineMatch> match;
};

class OnlineMatches : public ::testing::Test {
 protected:
  Side Join(const std::string& user, online::Options o = {}, const std::string& room = "match") {
    Side s;
    s.client = loop.NewClient();
    std::string error;
    s.match = online::OnlineMatch::Create(*s.client, o, error);
    EXPECT_TRUE(s.match) << error;
    s.client->Connect(LoopRooms::Settings(user));
    loop.Pump({s.client.get()});
    rooms::EnterRoomParams p;
    p.RoomName = room;
    p.Options.PlayerTtlMs = 450000;
    EXPECT_TRUE(s.client->JoinOrCreateRoom(p));
    loop.Pump({s.client.get()});
    return s;
  }
  // Plays until both ended (or a bound of frames); `each` runs every frame.
  void Play(Side& a, Side& b, const std::function<void(int)>& each = {}, const std::function<bool()>& stop = {}) {
    for (int frame = 0; frame < 200000 && !(a.match->Ended() && b.match->Ended()) && !(stop && stop()); ++frame) {
      if (each) each(frame);
      loop.now += 2;
      loop.Service().Tick(loop.now);
      for (Side* s : {&a, &b}) {
        s->client->Service();
        s->match->Update(loop.now);
      }
    }
  }

  LoopRooms loop;
};

TEST_F(OnlineMatches, BothSidesEndWithTheSameResultAndChecksum) {
  Side a = Join("ann"), b = Join("bob");
  EXPECT_EQ(a.match->Slot(), 0);
  EXPECT_EQ(b.match->Slot(), 1);
  Play(a, b);
  ASSERT_TRUE(a.match->Ended() && b.match->Ended()) << a.match->Error() << b.match->Error();
  EXPECT_EQ(a.match->Result(), b.match->Result());
  EXPECT_NE(a.match->Result().find("result: "), std::string::npos);
  EXPECT_EQ(a.match->DesyncStep(), -1);
  EXPECT_EQ(loop.Service().Stats().Desyncs, 0);
}

TEST_F(OnlineMatches, ASideThatDropsRejoinsReplaysTheLogAndEndsOnTheSameChecksum) {
  Side a = Join("ann"), b = Join("bob");
  bool dropped = false;
  Play(a, b, [&](int) {
    if (!dropped && b.match->VerifiedSteps() > 300) {
      dropped = true;
      b.client->SimulateConnectionLoss();
    }
    if (dropped && b.client->State() == rooms::ClientState::Disconnected && a.match->VerifiedSteps() > 400) b.client->ReconnectAndRejoin();
  });
  ASSERT_TRUE(dropped);
  ASSERT_TRUE(a.match->Ended() && b.match->Ended()) << a.match->Error() << b.match->Error();
  EXPECT_EQ(a.match->Result(), b.match->Result());
  EXPECT_GT(loop.Service().Stats().StepsTimedOut, 0);
}

TEST_F(OnlineMatches, ARestartedSideReplaysTheLogFromTheStart) {
  Side a = Join("ann");
  Side b = Join("bob");
  bool restarted = false;
  Play(a, b, [&](int) {
    if (restarted || b.match->VerifiedSteps() < 500) return;
    restarted = true;
    // The process is gone, nothing of it survives; a new one comes back as the same player.
    b.match.reset();
    b.client.reset();
    loop.Pump({a.client.get()}, 20);
    b.client = loop.NewClient();
    std::string error;
    b.match = online::OnlineMatch::Create(*b.client, {}, error);
    b.client->Connect(LoopRooms::Settings("bob"));
    loop.Pump({b.client.get()});
    ASSERT_TRUE(b.client->RejoinRoom("match"));
  });
  ASSERT_TRUE(restarted);
  ASSERT_TRUE(a.match->Ended() && b.match->Ended()) << a.match->Error() << b.match->Error();
  EXPECT_EQ(b.match->Slot(), 1);
  EXPECT_EQ(a.match->Result(), b.match->Result());
}

TEST_F(OnlineMatches, AnAlteredSimulationIsReportedAtTheFirstStepThatDiffers) {
  online::Options altered;
  altered.AlterAtStep = 120;
  Side a = Join("ann"), b = Join("bob", altered);
  Play(a, b, {}, [&] { return a.match->DesyncStep() >= 0 && b.match->DesyncStep() >= 0; });
  EXPECT_EQ(a.match->DesyncStep(), 120);
  EXPECT_EQ(b.match->DesyncStep(), 120);
}

// A side whose messages reach it late (held by the client's fault injection, on the fake
// clock) still has every input in on time: the lead grows past its round trip, so the
// server, which takes a silent slot as not present after 50 ms, never drops one.
TEST_F(OnlineMatches, InputsOfASideWithASlowRoundTripAreNeverDropped) {
  struct Case {
    int32_t stepsPerSecond, delayA, delayB;
  };
  for (const Case& c : {Case{60, 0, 0}, Case{60, 0, 120}, Case{60, 90, 90}, Case{500, 40, 250}}) {
    SCOPED_TRACE(testing::Message() << c.stepsPerSecond << " steps a second, held " << c.delayA << " / " << c.delayB << " ms");
    online::Options o;
    o.StepsPerSecond = c.stepsPerSecond;
    o.StopAfterSteps = 600;
    ASSERT_EQ(roomsrv::Limits{}.StepTimeoutMs, 50);
    const std::string room = "slow" + std::to_string(c.stepsPerSecond) + "-" + std::to_string(c.delayB);
    Side a = Join("ann" + room, o, room), b = Join("bob" + room, o, room);
    ASSERT_EQ(a.match->Slot(), 0);
    ASSERT_EQ(b.match->Slot(), 1);
    a.client->InjectFaults().DelayMs = c.delayA;
    b.client->InjectFaults().DelayMs = c.delayB;
    Recorder seen(*a.client);
    Play(a, b);
    ASSERT_TRUE(a.match->Ended() && b.match->Ended()) << a.match->Error() << b.match->Error();
    EXPECT_EQ(a.match->Result(), b.match->Result());
    ASSERT_GE(seen.steps.size(), size_t{600});
    int absent = 0;
    for (size_t n = 0; n < 600; ++n)
      for (const auto& slot : seen.steps[n]) absent += (slot.Flags & sim::kInputPlayerNotPresent) != 0;
    EXPECT_EQ(absent, 0);
    EXPECT_EQ(loop.Service().Stats().InputsLate, 0);
    // The lead covers what each side measured.
    for (const auto* m : {a.match.get(), b.match.get()}) {
      EXPECT_GE(m->RoundTripMs(), 0);
      EXPECT_GE(int64_t{m->Lead()} * 1000, int64_t{m->RoundTripMs()} * c.stepsPerSecond);
    }
  }
}

}  // namespace
}  // namespace roomstest
