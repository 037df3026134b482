/*
 * Checks the settings' byte form, their conversion to ticks and their text dump. The byte tests
 * write a config, read it back and compare the members, then pin single offsets, the range limit
 * of a packed pair and the refusal of data of the wrong size. The tick tests run the conversions
 * on bare numbers first and then through a Frame whose session sets the update rate. Log output is
 * captured where a failure must also be reported.
 */
#include "simulation/state/runtime_config.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

// Builds a Fixed from a fraction, so that halves and hundredths need no floating point:
// Seconds(31, 2) is 15.5.
Fixed Seconds(int64_t num, int64_t den = 1) { return Fixed::FromFraction(num, den); }

// Compares the members that travel in the byte form. gameID is left out because it is not sent; a
// new serialized member needs a line here, or the round trip would not notice its loss.
void ExpectSame(const RuntimeConfig& a, const RuntimeConfig& b) {
  EXPECT_EQ(a.Seed, b.Seed);
  EXPECT_EQ(a.Map, b.Map);
  EXPECT_EQ(a.SimulationConfig, b.SimulationConfig);
  EXPECT_EQ(a.Formations, b.Formations);
  EXPECT_EQ(a.GameplayConfig.Gameplay, b.GameplayConfig.Gameplay);
  EXPECT_EQ(a.GameplayConfig.goalToWin, b.GameplayConfig.goalToWin);
  EXPECT_EQ(a.GameplayConfig.MatchTimerDuration, b.GameplayConfig.MatchTimerDuration);
  EXPECT_EQ(a.GameplayConfig.MatchExtraTimeDuration, b.GameplayConfig.MatchExtraTimeDuration);
  EXPECT_EQ(a.FormationSelectCountdownEnabled, b.FormationSelectCountdownEnabled);
  EXPECT_EQ(a.FormationSelectCountdownDuration, b.FormationSelectCountdownDuration);
  EXPECT_EQ(a.StartCountdownEnabled, b.StartCountdownEnabled);
  EXPECT_EQ(a.StartCountdownDuration, b.StartCountdownDuration);
  EXPECT_EQ(a.TurnTimerEnabled, b.TurnTimerEnabled);
  EXPECT_EQ(a.TurnTimerDuration, b.TurnTimerDuration);
  EXPECT_EQ(a.MaxTurnDisconnectsEnabled, b.MaxTurnDisconnectsEnabled);
  EXPECT_EQ(a.MaxTurnDisconnects, b.MaxTurnDisconnects);
  EXPECT_EQ(a.MaxSingleTurnDisconnectsEnabled, b.MaxSingleTurnDisconnectsEnabled);
  EXPECT_EQ(a.MaxSingleTurnDisconnects, b.MaxSingleTurnDisconnects);
  EXPECT_EQ(a.DeadlineEnabled, b.DeadlineEnabled);
  EXPECT_EQ(a.DeadlineDuration, b.DeadlineDuration);
  EXPECT_EQ(a.MaxTurnDisconnectTimerEnabled, b.MaxTurnDisconnectTimerEnabled);
  EXPECT_EQ(a.MaxTurnDisconnectTimerDuration, b.MaxTurnDisconnectTimerDuration);
  EXPECT_EQ(a.DistanceToWall, b.DistanceToWall);
}

TEST(RuntimeConfigBytes, RoundTripsInNinetyEightBytes) {
  struct Case {
    const char* what;
    std::function<void(RuntimeConfig&)> set;
  };
  // Each case edits a default config, so members it does not set keep their defaults and are still
  // compared.
  const std::vector<Case> cases = {
      {"defaults", [](RuntimeConfig&) {}},
      {"every field set",
       [](RuntimeConfig& c) {
         c.Seed = -7;
         // Needs more than 32 bits, so a reference narrowed on the way would fail the comparison.
         c.Map = {int64_t{1} << 40};
         c.SimulationConfig = {-3};
         c.Formations = {99};
         // The id is set here so that the check after reading shows it was dropped, not merely
         // never present.
         c.GameplayConfig = {"game-1", 2, 3, Seconds(300), Seconds(60)};
         c.MaxTurnDisconnects = 5;
         c.DeadlineEnabled = true;
         c.DeadlineDuration = 3600;
         c.DistanceToWall = Seconds(3, 2);
       }},
      {"negative durations",
       [](RuntimeConfig& c) {
         c.TurnTimerDuration = Seconds(-15);
         // The smallest negative step. With the switch on, the packed number has all 64 bits set,
         // and only a signed shift brings back -1.
         c.StartCountdownDuration = Fixed::FromRaw(-1);
         // With the switch off, -20 is packed as -40 and halved again on reading.
         c.DeadlineDuration = -20;
         c.MaxTurnDisconnectTimerDuration = Seconds(-70);
         c.GameplayConfig.MatchExtraTimeDuration = Seconds(-1);
       }},
      {"disabled timers keep their durations",
       [](RuntimeConfig& c) {
         c.FormationSelectCountdownEnabled = false;
         c.StartCountdownEnabled = false;
         c.TurnTimerEnabled = false;
         c.MaxTurnDisconnectsEnabled = false;
         // This switch is off by default, so it is turned on while the others here are turned off.
         // The deadline switch gets its change in the "every field set" case.
         c.MaxSingleTurnDisconnectsEnabled = true;
         c.MaxTurnDisconnectTimerEnabled = false;
       }},
  };
  for (const auto& c : cases) {
    RuntimeConfig config;
    c.set(config);
    const auto bytes = RuntimeConfig::ToByteArray(config);
    EXPECT_EQ(bytes.size(), RuntimeConfig::kByteSize) << c.what;
    const auto back = RuntimeConfig::FromByteArray(bytes);
    // Stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(back) << c.what;
    // Failures inside ExpectSame report that function's lines, so the trace adds the name of the
    // case.
    SCOPED_TRACE(c.what);
    ExpectSame(*back, config);
    EXPECT_FALSE(back->GameplayConfig.gameID.has_value());
  }
}

TEST(RuntimeConfigBytes, FieldsSitWhereTheFormPutsThem) {
  RuntimeConfig c;
  // Four different bytes, so the first one shows the byte order.
  c.Seed = 0x01020304;
  c.GameplayConfig.goalToWin = 7;
  c.GameplayConfig.Gameplay = 1;
  c.TurnTimerEnabled = false;
  const auto b = RuntimeConfig::ToByteArray(c);
  ASSERT_EQ(b.size(), 98u);
  EXPECT_EQ(b[0], 0x04);                 // seed, low byte first
  // Offset 36 follows from what comes before: 4 bytes of seed, three 8-byte asset ids and the
  // 8-byte DistanceToWall.
  EXPECT_EQ(b[36], 7);                   // goalToWin before the mode
  EXPECT_EQ(b[37], 1);
  // 983040 doubled is 0x1E0000, whose low byte is 0. With the timer on, this byte would be 1, so
  // the check watches the switch.
  EXPECT_EQ(b[70], (983040u << 1) & 0xFF);  // turn timer pair: 15 s shifted, switch bit clear
}

TEST(RuntimeConfigBytes, AValueTooLargeForItsPairLosesItsTopBit) {
  RuntimeConfig c;
  // Packed with its switch on, this becomes 0x80000003. The signed shift back copies the top bit
  // down and gives 0xC0000001, a negative number.
  c.MaxTurnDisconnects = 0x40000001;  // bit 30 becomes the sign after the shift
  const auto back = RuntimeConfig::FromByteArray(RuntimeConfig::ToByteArray(c));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->MaxTurnDisconnects, static_cast<int32_t>(0xC0000001u));
}

TEST(RuntimeConfigBytes, ShortOrOversizedDataIsRejected) {
  const auto bytes = RuntimeConfig::ToByteArray(RuntimeConfig{});
  // 97 is one byte short of the full form: even then no partly filled config is returned.
  for (size_t n : {size_t{0}, size_t{1}, size_t{97}}) {
    // Declared inside the loop, so each length must produce its own error.
    dflog::Capture capture;
    EXPECT_FALSE(RuntimeConfig::FromByteArray(std::span(bytes).first(n))) << n;
    EXPECT_TRUE(capture.Contains(dflog::Level::Error, "RuntimeConfig could not be read")) << n;
  }
  dflog::Capture capture;
  // One byte over the limit. The content plays no part, as the size alone is refused.
  EXPECT_FALSE(RuntimeConfig::FromByteArray(std::vector<uint8_t>(8193, 0)));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "larger than 8192"));
}

TEST(RuntimeConfigTicks, DurationsBecomeWholeSteps) {
  struct Case { Fixed seconds; int32_t rate; int32_t ticks; };
  // The cases cover whole and half seconds, a duration under one step, a zero rate and a negative
  // duration. For 1/100 s, raw 655 times 30 is 19650, less than the 65536 of one step, hence 0.
  const Case cases[] = {
      {Seconds(15), 60, 900}, {Seconds(5), 60, 300}, {Seconds(70), 60, 4200},
      {Seconds(31, 2), 30, 465}, {Seconds(1, 100), 30, 0}, {Seconds(15), 0, 0},
      {Seconds(-1), 60, -60},
  };
  for (const auto& c : cases) EXPECT_EQ(DurationToTicks(c.seconds, c.rate), c.ticks) << c.seconds.ToString();
  // 90 * 65536 / 60 = 98304, which is 1.5 s.
  EXPECT_EQ(TicksToSeconds(90, 60).Raw, 98304);
  EXPECT_EQ(TicksToSeconds(1, 60).Raw, 1092);
  // A zero rate returns 0 before the division is reached.
  EXPECT_EQ(TicksToSeconds(90, 0).Raw, 0);
}

TEST(RuntimeConfigTicks, TheFrameRateIsReadAtEveryCall) {
  auto config = std::make_shared<RuntimeConfig>();
  config->DeadlineDuration = 3600;
  config->TurnTimerDuration = Seconds(31, 2);
  sim::SimulationSetup setup;
  setup.RuntimeConfig = config;
  // The getters take their rate from here; the config itself holds none.
  setup.Session.UpdateRate = 60;
  Frame f(std::make_shared<sim::SimulationContext>(std::move(setup)));
  EXPECT_EQ(config->GetDeadlineDurationTicks(f), 216000);
  EXPECT_EQ(config->GetTurnTimerDurationTicks(f), 930);
  // This and the next two results come from the default durations of 15, 5 and 70 seconds.
  EXPECT_EQ(config->GetFormationSelectCountdownDurationTicks(f), 900);
  EXPECT_EQ(config->GetStartCountdownDurationTicks(f), 300);
  EXPECT_EQ(config->GetDisconnectTimerDurationTicks(f), 4200);
  // The frame hands back the very object given to the setup, not a copy.
  EXPECT_EQ(GetRuntimeConfig(f), config.get());
  // The config's Seed was left at 0, and the frame's random session starts from it.
  EXPECT_EQ(f.Global().RngSession, sim::RngSession::FromSeed(0));
}

TEST(RuntimeConfigText, DumpNamesSeedAndReferences) {
  RuntimeConfig c;
  c.Seed = 5;
  c.Map = {7};
  c.SimulationConfig = {9};
  // The map's id is printed as a bare number after a fixed label, while the config reference adds
  // its own "Id: ". The trailing space is part of the text.
  EXPECT_EQ(c.Dump(), "\nSeed: 5\nMap.Guid: Id: 7\nSimulationConfig.Guid: Id: 9 ");
}

}  // namespace
