// The match's clocks at 60 steps per second, each measured in a whole match.

#include "tests/match/match_script.h"

namespace matchtest {
namespace {

// Returns the earliest matching record in list order, or null when there is none, so callers
// assert before they dereference. The pointer goes into `events` and is valid only while that
// vector lives. `after` is exclusive: passing one entry's tick finds a strictly later one, and the
// default of -1 lets tick 0 match.
const EventRecord* FirstEnter(const std::vector<EventRecord>& events, MatchPhase phase, int32_t after = -1) {
  for (const EventRecord& e : events)
    if (e.Kind == EventMatchPhaseEnter::kKindId && e.Phase == phase && e.Tick > after) return &e;
  return nullptr;
}

// Returned by value, so a test can change its own copy. The fixed seed keeps random draws from
// varying between runs.
RuntimeConfig Base() {
  RuntimeConfig c = replay::StadiumRuntimeConfig();
  c.Seed = 3;
  return c;
}

// Slot `slot` is away from step `from` on (the step index of the log, 0-based).
std::function<void(MatchRunner&, LoggedStep&)> AwayFrom(int32_t slot, std::function<bool(MatchRunner&)> when) {
  // Copying a std::function copies its captures. Holding the flag through a shared_ptr makes those
  // copies share one latch, and lets the non-mutable lambda write to it.
  auto away = std::make_shared<bool>(false);
  return [slot, when, away](MatchRunner& r, LoggedStep& step) {
    // Once set, the flag is never cleared and `when` is not called again, so a condition that
    // holds for a single step removes the slot for good.
    if (!*away && when(r)) *away = true;
    if (*away) step[static_cast<size_t>(slot)] = replay::SlotStep{0, 0, false, {}};
  };
}

TEST(MatchTimersTest, TurnTimerEndsAnIdleTurnAfter900Steps) {
  Script idle;
  idle.shoot = false;
  const auto r = Play(Base(), idle, 1500);
  const EventRecord* select = FirstEnter(r.Events, MatchPhase::DiscSelect);
  ASSERT_NE(select, nullptr);
  const EventRecord* end = FirstEnter(r.Events, MatchPhase::TurnEnd, select->Tick);
  ASSERT_NE(end, nullptr);
  // 15 s x 60 steps = 900. The run of 1500 steps leaves ample room after the turn's start.
  EXPECT_EQ(end->Tick - select->Tick, 900);
  EXPECT_EQ(end->Copy.TurnData.EndReason, TurnEndReason::Time);
  EXPECT_EQ(end->Copy.TurnData.TimerTicks, 900);
  // The slot comes from the record's own copy of the match, so the check holds whichever player
  // has the first turn.
  EXPECT_EQ(end->Copy.Players[static_cast<size_t>(end->Copy.TurnData.Player.Slot())].TurnDuration, 900);
}

TEST(MatchTimersTest, APlayerWhoNeverArrivesLosesAfterSixtySeconds) {
  Script s;
  // True at the first call, so slot 1 is absent from the very first step.
  s.every = AwayFrom(1, [](MatchRunner&) { return true; });
  const auto r = Play(Base(), s, 4000);
  std::vector<std::pair<int32_t, int32_t>> countdowns;
  for (const EventRecord& e : r.Events)
    if (e.Kind == EventWaitingPlayerData::kKindId) countdowns.emplace_back(e.Tick, e.Value);
  // One event per step for 60 s x 60 = 3600 steps. The run goes on to 4000, so an event raised
  // after the end would break the count.
  ASSERT_EQ(countdowns.size(), 3600u);
  EXPECT_EQ(countdowns.front(), std::make_pair(1, 60));
  EXPECT_EQ(countdowns.back(), std::make_pair(3600, 0));
  const EventRecord* end = FirstEnter(r.Events, MatchPhase::MatchEnd);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->Tick, 3600);
  EXPECT_EQ(r.Final.EndReason, MatchEndReason::NotReady);
  EXPECT_EQ(r.Final.Winner, PlayerRef::FromSlot(0));  // 0-0: the one player present wins
}

TEST(MatchTimersTest, TurnPlayerAwayForSeventySecondsLoses) {
  Script s;
  s.shoot = false;
  int32_t awayFrom = -1;
  s.every = AwayFrom(0, [&](MatchRunner& r) {
    const Match& m = r.CurrentMatch();
    const bool now = m.Phase == MatchPhase::DiscSelect && m.TurnData.Player == PlayerRef::FromSlot(0);
    // Written only once, because the latch in AwayFrom stops calling this after it returns true.
    if (now) awayFrom = r.StepsDone() + 1;  // the frame number of the first absent step
    return now;
  });
  const auto r = Play(Base(), s, 8000);
  ASSERT_GT(awayFrom, 0);
  const EventRecord* end = FirstEnter(r.Events, MatchPhase::MatchEnd);
  ASSERT_NE(end, nullptr);
  // 70 s x 60 = 4200: a player first absent in step 101 loses in step 4301.
  EXPECT_EQ(end->Tick - awayFrom, 4200);
  EXPECT_EQ(r.Final.EndReason, MatchEndReason::DisconnectTime);
  EXPECT_EQ(r.Final.Winner, PlayerRef::FromSlot(1));
  EXPECT_EQ(r.Final.Players[0].TurnDisconnects, 1);
  EXPECT_EQ(r.Final.TurnData.DisconnectTimerTicks, 4200);
  // The whole absence raises a single event, not one per step.
  EXPECT_EQ(CountOf(r.Events, EventPlayerNotReady::kKindId), 1);
}

TEST(MatchTimersTest, CountdownsAndSequencesLastTheirSteps) {
  Script undecided;
  undecided.keepFormations = false;
  undecided.shoot = false;
  // The two countdowns take 900 + 300 = 1200 steps, which leaves 100 for what comes before them.
  const auto r = Play(Base(), undecided, 1300);
  const EventRecord* setup = FirstEnter(r.Events, MatchPhase::SetupComplete);
  const EventRecord* start = FirstEnter(r.Events, MatchPhase::MatchStart);
  const EventRecord* round = FirstEnter(r.Events, MatchPhase::RoundStart);
  ASSERT_TRUE(setup && start && round);
  EXPECT_EQ(start->Tick - setup->Tick, 900) << "formation countdown";
  EXPECT_EQ(round->Tick - start->Tick, 300) << "start countdown";
  // Neither chose: both keep formation 0.
  EXPECT_EQ(start->Copy.Players[0].FormationSelection, 0);
  EXPECT_EQ(start->Copy.Players[1].FormationSelection, 0);
}

TEST(MatchTimersTest, DeadlineEndsTheMatchAndThenStops) {
  struct Case {
    int32_t seconds;
    int32_t endStep;  // the step in which MatchEnd is entered
  };
  // Two seconds give 2 x 60 + 1 = 121. Zero seconds is still a deadline, not "none", and ends the
  // match in step 2.
  for (const Case& c : {Case{0, 2}, Case{2, 121}}) {
    RuntimeConfig config = Base();
    config.DeadlineEnabled = true;
    config.DeadlineDuration = c.seconds;
    const auto r = Play(config, Script{}, 2000, 30);
    const EventRecord* end = FirstEnter(r.Events, MatchPhase::MatchEnd);
    ASSERT_NE(end, nullptr) << c.seconds;
    EXPECT_EQ(end->Tick, c.endStep) << c.seconds;
    EXPECT_EQ(r.Final.EndReason, MatchEndReason::Timeout);
    // It counts every step up to the one that enters the end, and none of the 30 after.
    EXPECT_EQ(r.Final.TurnData.DeadlineTicks, c.endStep) << c.seconds;
  }
}

}  // namespace
}  // namespace matchtest

namespace matchtest {
namespace {

TEST(MatchTimersTest, WaitingEndsInTheStepTheLastDataArrives) {
  InputLog header = Header(Base());
  header.Players[1].ArrivalStep = 50;  // present from the start, data in the 51st step
  Script s;
  // std::ref passes `s` itself, so a wrapper that copies its callable copies only the reference.
  const replay::RecordResult r = replay::RecordMatch(header, std::ref(s), 200);
  ASSERT_TRUE(r.Error.empty()) << r.Error;
  // Steps 1 to 50 each raise a waiting event; step 51, where the data arrives, raises none.
  EXPECT_EQ(CountOf(r.Events, EventWaitingPlayerData::kKindId), 50);
  const EventRecord* setup = FirstEnter(r.Events, MatchPhase::SetupComplete);
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->Tick, 51);
  // Slot 1 became ready with its data, before any turn listens for it: no ready event.
  EXPECT_EQ(CountOf(r.Events, EventPlayerReady::kKindId), 0);
}

TEST(MatchTimersTest, WithTheTurnTimerOffTheClocksRunButNoTurnEndsByTime) {
  RuntimeConfig config = Base();
  config.TurnTimerEnabled = false;
  Script idle;
  idle.shoot = false;
  LiveMatch live(config, idle);
  ASSERT_TRUE(live.RunUntil(InPhase(MatchPhase::DiscSelect), 1000));
  // 600 steps beyond the 900 at which an enabled timer ends the turn.
  live.Step(1500);
  EXPECT_EQ(live.m().Phase, MatchPhase::DiscSelect);
  EXPECT_EQ(live.m().TurnData.TimerTicks, 1500);
  EXPECT_EQ(live.m().TurnData.TotalTimerTicks, 1500);
}

}  // namespace
}  // namespace matchtest
