/*
 * Checks the text and set-up around a bot match without playing one. Each test builds its match,
 * events or options by hand and compares the result line, the phase list or the config and log
 * header made from them.
 */
#include "simulation/autoplay/bot_match.h"

#include <gtest/gtest.h>

#include "simulation/messages/events.h"

namespace {

TEST(BotMatchText, ResultLineGivesScoresWinnerSlotReasonStepsAndChecksum) {
  Match m{};
  m.Players[0].Score = 2;
  m.Players[1].Score = 3;
  m.Winner = PlayerRef::FromSlot(1);
  m.EndReason = MatchEndReason::Normal;
  EXPECT_EQ(autoplay::ResultLine(m, 1187, 0x4927dd1e7db319afull),
            "result: 2-3 winner=1 reason=Normal steps=1187 checksum=4927dd1e7db319af");
  // The scores stay from the first case, so only winner, reason, steps and checksum change. No
  // winner must print as -1, and 0xab must be padded on the left to sixteen hex digits.
  m.Winner = PlayerRef::None();
  m.EndReason = MatchEndReason::Timeout;
  EXPECT_EQ(autoplay::ResultLine(m, 5, 0xabull), "result: 2-3 winner=-1 reason=Timeout steps=5 checksum=00000000000000ab");
}

TEST(BotMatchText, PhaseLinesListOnlyThePhasesEntered) {
  auto event = [](int32_t tick, int32_t kind, MatchPhase phase) {
    replay::EventRecord e;
    e.Tick = tick;
    e.Kind = kind;
    e.Phase = phase;
    return e;
  };
  // The goal event at tick 4 also carries a phase, so the filter has to go by kind and not by
  // whether a phase is set.
  const std::vector<replay::EventRecord> events = {event(0, EventMatchPhaseEnter::kKindId, MatchPhase::WaitingForPlayers),
                                                   event(4, EventGoalScored::kKindId, MatchPhase::DiscLaunch),
                                                   event(9, EventMatchPhaseEnter::kKindId, MatchPhase::RoundEnd)};
  EXPECT_EQ(autoplay::PhaseLines(events), (std::vector<std::string>{"step 0 WaitingForPlayers", "step 9 RoundEnd"}));
}

TEST(BotMatchText, TheBotPlaysSlotOneWithTheOptionsGiven) {
  const RuntimeConfig c = autoplay::BotMatchConfig({42, Gameplay::RegularTime, 4, 3});
  EXPECT_EQ(c.Seed, 42);
  EXPECT_EQ(c.GameplayConfig.Gameplay, static_cast<uint8_t>(Gameplay::RegularTime));
  EXPECT_EQ(c.GameplayConfig.goalToWin, 4);
  EXPECT_EQ(c.GameplayConfig.MatchTimerDuration, Fixed::FromInt(180));
  const replay::InputLog log = autoplay::BotMatchHeader(c);
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(log.Players.size(), 2u);
  // The player data is stored as bytes, so reading it back also proves that it decodes.
  EXPECT_FALSE(RuntimePlayer::FromByteArray(log.Players[0].Data)->IsBot);
  EXPECT_TRUE(RuntimePlayer::FromByteArray(log.Players[1].Data)->IsBot);
}

}  // namespace
