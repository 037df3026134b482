/*
 * Tests commands and events together through a real session. The fixture builds one with the
 * command system and two probe systems, one running and one switched off. Commands sent to the
 * session come back as strings in a probe's heard list, and events raised from a probe's step hook
 * come back in got through subscriptions. The catalogue tests need no session and check ids,
 * parents, seeds and hashes directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/sim/session.h"
#include "simulation/messages/commands.h"
#include "simulation/messages/events.h"
#include "simulation/messages/signals.h"
#include "simulation/state/runtime_player.h"

namespace {

// Runs a test hook each step and records the command signals it hears.
class Probe : public sim::SystemMainThread,
              public ISignalOnCommandForfeit,
              public ISignalOnCommandSelectDisc,
              public ISignalOnCommandEnableCurveShot {
 public:
  explicit Probe(bool start = true) : SystemMainThread(start) {}
  void Update(Frame& f) override {
    // The hook is empty until a test sets it, and calling an empty std::function throws.
    if (step) step(f);
  }
  void OnCommandForfeit(Frame&, int32_t player) override { heard.push_back("forfeit" + std::to_string(player)); }
  void OnCommandSelectDisc(Frame&, int32_t player, int32_t disc) override {
    heard.push_back("select" + std::to_string(player) + ":" + std::to_string(disc));
  }
  void OnCommandEnableCurveShot(Frame&, int32_t player, uint8_t on) override {
    // to_string takes the byte as a number, so a value of 2 is recorded as "2" and not as a
    // character.
    heard.push_back("curve" + std::to_string(player) + ":" + std::to_string(on));
  }
  std::function<void(Frame&)> step;
  std::vector<std::string> heard;
};
// The same listener started switched off. Its heard list has to stay empty, which shows that
// signals pass over disabled systems.
class OffProbe : public Probe {
 public:
  OffProbe() : Probe(false) {}
};

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::SimulationSetup setup;
    auto probe = std::make_unique<Probe>();
    auto off = std::make_unique<OffProbe>();
    // The raw pointers are taken before the moves below empty the unique_ptrs. They are used only
    // while the session, which takes over the setup, is alive.
    this->probe = probe.get();
    this->off = off.get();
    // Placed before the probes, so a step's commands are executed before the step hook runs.
    setup.Systems.push_back(std::make_unique<CommandSystem>());
    setup.Systems.push_back(std::move(probe));
    setup.Systems.push_back(std::move(off));
    setup.RuntimeConfig = std::make_shared<RuntimeConfig>();
    setup.RegisterComponents = &RegisterGameComponents;
    setup.NewRuntimePlayer = [] { return std::make_shared<RuntimePlayer>(); };
    setup.Commands = CommandSetup::CreateCommands();
    // Gets the kind count and the parent function, which is how the session learns the tree
    // without knowing the game's classes.
    session = std::make_unique<sim::Session>(std::move(setup), EVENT_TYPE_COUNT, &EventParentOf, 0x1);
    session->Start();
  }
  // Records "listened>raised": a listener on kind 1 that hears kind 6 adds "1>6". This shows both
  // who heard the event and in which order.
  void Listen(int32_t kind) {
    session->Events().Subscribe(kind, [this, kind](const sim::EventBase& e) {
      got.push_back(std::to_string(kind) + ">" + std::to_string(e.KindId()));
      EXPECT_EQ(e.Game, session.get());
    });
  }

  std::unique_ptr<sim::Session> session;
  Probe* probe = nullptr;
  Probe* off = nullptr;
  std::vector<std::string> got;
};

TEST(EventCatalogue, ParentsAndKindsFollowTheTable) {
  struct Case { int32_t id; int32_t parent; };
  // Covers the roots 0 and 18, children of several parents, and both ids just outside the range,
  // 27 and -1.
  const Case cases[] = {{0, -1}, {1, 0}, {4, 3}, {6, 1}, {13, 10}, {18, -1}, {26, 3}, {27, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(FrameEvents::GetParentEventID(c.id), c.parent) << c.id;
  EXPECT_EQ(FrameEvents::GetEventType(13).ClassName, "EventDiscOnDiscCollisionFX");
  // Written as try and catch, since the test also reads the parameter name from the exception.
  try {
    FrameEvents::GetEventType(27);
    ADD_FAILURE();
  } catch (const sim::ArgumentOutOfRange& e) {
    EXPECT_EQ(e.ParamName(), "eventID");
  }
  // Seeds are the primes from the 12th on.
  int32_t prime = 31;
  // The search starts at 31, the 11th prime, and steps on before it tests, so id 0 gets 37, id 1
  // gets 41 and so on without a gap.
  for (int32_t id = 0; id < EVENT_TYPE_COUNT; ++id) {
    auto isPrime = [](int32_t n) {
      for (int32_t d = 2; d * d <= n; ++d) {
        if (n % d == 0) return false;
      }
      return true;
    };
    do ++prime; while (!isPrime(prime));
    EXPECT_EQ(FrameEvents::GetEventType(id).Seed, prime) << id;
  }
}

TEST(EventCatalogue, HashesFoldFieldsFromTheSeed) {
  // With no fields folded in, the hash is the seed itself.
  EXPECT_EQ(EventDiscLaunchEvent().Hash(), 137);
  EventGoalScored goal;
  goal.ScoringPlayer = PlayerRef::FromSlot(1);
  // Slot 1 is folded as 2 and, in the case below, slot 0 as 1: the slot number plus one.
  EXPECT_EQ(goal.Hash(), 107 * 31 + 2);
  EventPlayerReady ready;
  ready.PlayerRef = PlayerRef::FromSlot(0);
  // The multiplication by 31 is done unsigned so that it wraps; overflow in a signed product would
  // be undefined.
  EXPECT_EQ(ready.Hash(), static_cast<int32_t>(static_cast<uint32_t>(61 * 31 + HashField(Match{})) * 31u + 1u));
  EXPECT_TRUE(EventGoalScored().VerifiedOnly());
  EXPECT_FALSE(EventOpponentPingUpdated().VerifiedOnly());
  // 6 is the server and client flags together, as set in the event's constructor.
  EXPECT_EQ(EventOpponentPingUpdated().Flags(), 6u);
}

TEST_F(MessagesTest, ListenersHearEveryKindBelowTheirsInChainOrder) {
  // Kind -1 stands for every event. Kind 2 is subscribed as well but must add nothing, as none of
  // the raised kinds lies below it.
  for (int32_t kind : {-1, 0, 1, 2, 3, 6, 10}) Listen(kind);
  probe->step = [](Frame& f) {
    FrameEvents ev(f);
    Match m;
    ev.PlayerReady(m, PlayerRef::FromSlot(0));
    ev.MatchPhaseEnter(m);
    ev.MatchPhaseExit(m);
    ev.MatchPhaseUpdate(m);
    ev.BallOnWallFX({}, {}, {}, {});
    ev.DiscOnWallCollisionFX({}, {}, {}, {});
  };
  session->Step();
  // For each event the widest listener comes first and the kind's own comes last; the events
  // themselves keep the order of their raising. Kinds 11 and 15 go from -1 straight to 10, because
  // 10 is a root.
  EXPECT_EQ(got, (std::vector<std::string>{"-1>6", "0>6", "1>6", "6>6",  // all, Match, Player, PlayerReady
                                           "-1>4", "0>4", "3>4", "-1>5", "0>5", "3>5", "-1>26", "0>26", "3>26",
                                           "-1>11", "10>11", "-1>15", "10>15"}));
}

TEST_F(MessagesTest, EventsCarryTheirStepAndEqualGoalsAreAllDelivered) {
  std::vector<int32_t> ticks;
  session->Events().Subscribe(EventGoalScored::kKindId, [&](const sim::EventBase& e) { ticks.push_back(e.Tick); });
  session->Events().Subscribe(EventOpponentPingUpdated::kKindId,
                              [&](const sim::EventBase& e) { ticks.push_back(-e.Tick); });
  probe->step = [](Frame& f) {
    // Raises in frame 2 only, so the expected ticks show the step of the raise.
    if (f.Number() != 2) return;
    Events(f).GoalScored(PlayerRef::FromSlot(0));
    Events(f).GoalScored(PlayerRef::FromSlot(0));
    Events(f).OpponentPingUpdated(PlayerRef::FromSlot(1), 80);
    Events(f).OpponentPingUpdated(PlayerRef::FromSlot(1), 80);
  };
  session->Step();
  session->Step();
  // Both equal goals arrive, but the two equal pings arrive as one, since they share tick, kind
  // and hash.
  EXPECT_EQ(ticks, (std::vector<int32_t>{2, 2, -2}));
}

TEST_F(MessagesTest, PredictedStepsRaiseOnlyThePingAndRemotePlayersGetNoWallEvent) {
  // Works on a copy, so that marking it as predicted leaves the session's own frame verified for
  // the second half.
  Frame predicted(session->Verified());
  predicted.SetVerified(false);
  FrameEvents ev(predicted);
  EXPECT_EQ(ev.GoalScored(PlayerRef::FromSlot(0)), nullptr);
  EXPECT_EQ(ev.MatchPhaseEnter(Match{}), nullptr);
  EXPECT_NE(ev.OpponentPingUpdated(PlayerRef::FromSlot(0), 5), nullptr);
  Frame& verified = session->Verified();
  // This client is local to slot 0 only.
  EXPECT_EQ(Events(verified).BallTouchingTheWallEvent(PlayerRef::FromSlot(1), 1), nullptr);
  EXPECT_NE(Events(verified).BallTouchingTheWallEvent(PlayerRef::FromSlot(0), 1), nullptr);
  // The match copy is taken at the raise.
  Match m;
  m.Players[0].Score = 3;
  auto* e = Events(verified).PlayerReady(m, PlayerRef::FromSlot(0));
  // Changed after the raise: the event must still show 3.
  m.Players[0].Score = 4;
  EXPECT_EQ(e->Player()->Score, 3);
}

TEST_F(MessagesTest, CommandsAreNumberedThreeToFourteenOnTheWire) {
  const auto& registry = session->Context().Commands();
  const auto commands = CommandSetup::CreateCommands();
  // An ASSERT, so that a missing or extra command stops the test before the numbers are compared.
  ASSERT_EQ(commands.size(), 12u);
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(registry.TypeNumber(*commands[i]), i + 3);
  CommandSelectFormation formation;
  formation.FormationSelection = 2;
  // The type number takes two bytes, low byte first, and the 32-bit field four more in the same
  // order.
  EXPECT_EQ(registry.Encode(formation), (std::vector<uint8_t>{3, 0, 2, 0, 0, 0}));
  CommandEnableCurveShot curve;
  curve.IsCurveShot = 2;
  // The field is a single byte, and its value 2 is written as it is, not reduced to 1.
  EXPECT_EQ(registry.Encode(curve), (std::vector<uint8_t>{10, 0, 2}));
  CommandSkipTurn skip;
  EXPECT_EQ(registry.Encode(skip), (std::vector<uint8_t>{13, 0}));
  // The server's time-out comes last: the players' numbers stay as they were.
  CommandTimeOut timeOut;
  EXPECT_EQ(registry.Encode(timeOut), (std::vector<uint8_t>{14, 0}));
}

TEST_F(MessagesTest, CommandsRaiseTheirSignalsSlotZeroFirstAndOnlyToEnabledListeners) {
  CommandForfeit forfeit;
  // Sent for slot 1 first on purpose: the heard order must follow the slots and not the sending.
  session->SendCommand(1, forfeit);
  session->SendCommand(0, forfeit);
  session->Step();
  CommandSelectDisc select;
  select.DiscSelection = 4;
  session->SendCommand(0, select);
  CommandEnableCurveShot curve;
  curve.IsCurveShot = 2;
  session->SendCommand(1, curve);
  session->Step();
  EXPECT_EQ(probe->heard, (std::vector<std::string>{"forfeit0", "forfeit1", "select0:4", "curve1:2"}));
  EXPECT_TRUE(off->heard.empty());
  session->Step();
  EXPECT_EQ(probe->heard.size(), 4u);  // a command lives for one step only
}

TEST_F(MessagesTest, ABadCommandPayloadChangesNothingAgainstNoCommand) {
  sim::StepInput plain;
  // A non-empty input, so the comparison covers a step in which slot 0 does send something.
  plain.Slots[0].Value = Input{{10, 5}};
  plain.Slots[1].Value = Input{};
  struct Case { const char* what; std::vector<uint8_t> bytes; };
  // Each case fails at another point: 99 is not a registered number, one byte is too short for the
  // type number, and 5 is CommandSelectDisc, whose field needs four bytes but gets two.
  const Case cases[] = {{"unknown type", {99, 0}}, {"short", {5}}, {"fields cut", {5, 0, 1, 2}}, {"empty", {}}};
  // The control and each case start from copies of the same verified frame, so the bad payload is
  // the one difference between them.
  Frame control(session->Verified());
  control.Step(plain);
  for (const auto& c : cases) {
    sim::StepInput in = plain;
    in.Slots[0].Payload = {sim::PayloadKind::Command, c.bytes};
    // Created anew for each case and before the step, so a message logged by an earlier case
    // cannot satisfy this one.
    dflog::Capture capture;
    Frame f(session->Verified());
    f.Step(in);
    EXPECT_EQ(f.CalculateChecksum(), control.CalculateChecksum()) << c.what;
    EXPECT_TRUE(capture.Contains(dflog::Level::Error, "Command of player 0 dropped")) << c.what;
  }
  // Checked apart from the checksums, which would not show a signal that left the frame unchanged.
  EXPECT_TRUE(probe->heard.empty());
}

}  // namespace
