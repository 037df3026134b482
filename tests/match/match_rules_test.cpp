// The rules of turns, goals, fouls, modes and the match end, each shown in a match.

#include <algorithm>

#include "tests/match/match_script.h"

namespace matchtest {
namespace {

// Plays matches step by step with scripted inputs and checks the phase, score, end reason and
// raised events that follow. The script supplies both slots' inputs; RunUntil steps to the moment
// a test needs, and StepWith then overwrites what the script wrote for a single step. State can
// also be changed directly on the frame between steps, and the next step reacts to it. The fixed
// seed and the disabled countdown keep runs repeatable, which matters because many expectations
// are exact step counts. With goalToWin at 5, the single goal a test scores does not itself end a
// goal-count match.
RuntimeConfig Config(Gameplay mode = Gameplay::GoalToWin) {
  RuntimeConfig c = replay::StadiumRuntimeConfig();
  c.Seed = 11;
  c.StartCountdownEnabled = false;
  c.GameplayConfig.Gameplay = static_cast<uint8_t>(mode);
  c.GameplayConfig.goalToWin = 5;
  return c;
}

// Both players shoot with no power: every turn ends as soon as it is played.
Script QuickTurns() {
  // Only the power differs from the default script, so a turn still selects the nearest disc in
  // one step and releases it in a later one. Tests that wait for DiscPrime or DiscLaunch depend on
  // that.
  Script s;
  s.power = 0;
  return s;
}

// Call this once a turn has a player: the script treats a negative slot as nobody on turn, and the
// cast would turn that into a huge index.
size_t TurnSlot(const Match& m) { return static_cast<size_t>(m.TurnData.Player.Slot()); }

// RunUntil tests this after each step, so it stops on the step that enters selection, before the
// script has answered that phase. The next StepWith can therefore still replace the disc choice.
bool AtTurn(const Match& m, int32_t number) { return m.Phase == MatchPhase::DiscSelect && m.TurnData.Number == number; }

// The same command is sent on turn 1 and on turn 2, and the table holds what must differ: the foul
// flag, the steps spent in RoundEnd and the phase that follows.
TEST(GoalsTest, RequestedGoalIsAFoulOnlyOnTheFirstTurnOfARound) {
  struct Case {
    int32_t turn;
    bool foul;
    int32_t sequenceSteps;
    MatchPhase after;
  };
  for (const Case& c : {Case{1, true, 62, MatchPhase::RoundStart}, Case{2, false, 240, MatchPhase::EndOfRoundFormationSelect}}) {
    LiveMatch live(Config(), QuickTurns());
    ASSERT_TRUE(live.RunUntil([&](const Match& m) { return AtTurn(m, c.turn); }, 3000));
    const size_t scorer = TurnSlot(live.m());
    // The edit runs after the script, so the goal request takes the place of the disc selection
    // the script had just written for this slot.
    live.StepWith([&](LoggedStep& s) { s[scorer].Command = Encode(CommandGoalScoredDebug{}); });
    const Match& m = live.m();
    EXPECT_EQ(m.Phase, MatchPhase::RoundEnd);
    EXPECT_EQ(static_cast<bool>(m.RoundData.Foul), c.foul);
    EXPECT_EQ(m.RoundData.ScoringPlayer, PlayerRef::FromSlot(static_cast<int32_t>(scorer)));
    // A foul still names the scoring player in the round data but leaves the score at 0, so the
    // credit and the score have to be checked separately.
    EXPECT_EQ(m.Players[scorer].Score, c.foul ? 0 : 1);
    EXPECT_EQ(CountOf(live.events(), EventOnFoul::kKindId), c.foul ? 1 : 0);
    EXPECT_EQ(CountOf(live.events(), EventGoalScored::kKindId), c.foul ? 0 : 1);
    // RoundEnd was entered in the step just played, so the difference taken below is the whole
    // length of the phase: 62 steps for the foul, 240 for the goal.
    const int32_t roundEnd = live.f().Number();
    ASSERT_TRUE(live.RunUntil([](const Match& x) { return x.Phase != MatchPhase::RoundEnd; }, 400));
    EXPECT_EQ(live.f().Number() - roundEnd, c.sequenceSteps);
    EXPECT_EQ(live.m().Phase, c.after);
    // The next round starts with the other side of the credited player.
    EXPECT_EQ(live.m().TurnData.StartingPlayer, 1 - static_cast<int32_t>(scorer));
  }
}

// The goal here comes from the ball's position instead of a command, and must follow the same
// first-turn foul rule. The credit depends on which goal was entered, not on who is on turn.
TEST(GoalsTest, BallEnteringAGoalCreditsTheTriggersOwner) {
  for (const int32_t turn : {1, 2}) {
    LiveMatch live(Config(), QuickTurns());
    ASSERT_TRUE(live.RunUntil([&](const Match& m) { return m.Phase == MatchPhase::DiscLaunch && m.TurnData.Number == turn; }, 3000));
    // The ball is put into the goal at +x, which side 1 defends: side 0 is credited.
    ASSERT_TRUE(rules::SetEntityPosition(live.f(), rules::GetStadium(live.f()).BallEntity, FixedVector2::FromInt(10, 0)));
    // Moving the ball between steps raises nothing by itself; the entry is noticed while stepping,
    // and must lead to RoundEnd within five steps.
    ASSERT_TRUE(live.RunUntil(InPhase(MatchPhase::RoundEnd), 5)) << "turn " << turn;
    const Match& m = live.m();
    EXPECT_EQ(m.RoundData.ScoringPlayer, PlayerRef::FromSlot(0));
    EXPECT_EQ(static_cast<bool>(m.RoundData.Foul), turn == 1);
    EXPECT_EQ(m.Players[0].Score, turn == 1 ? 0 : 1);
    // The mode's own record must agree with the player's score, so a foul adds to neither of them.
    EXPECT_EQ(m.GameplayInfo.P1Score, turn == 1 ? 0 : 1);
  }
}

TEST(TurnsTest, SkipEndsTheTurnAndResetsThePitch) {
  LiveMatch live(Config(), QuickTurns());
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 2); }, 3000));
  const size_t turn = TurnSlot(live.m());
  // This replaces the script's disc selection, so the turn ends straight from DiscSelect without a
  // disc having been primed or launched.
  live.StepWith([&](LoggedStep& s) { s[turn].Command = Encode(CommandSkipTurn{}); });
  EXPECT_EQ(live.m().Phase, MatchPhase::TurnEnd);
  EXPECT_EQ(live.m().TurnData.EndReason, TurnEndReason::Skip);
  EXPECT_TRUE(rules::AnySmoothTransitionActive(live.f()));
  // Taken in the step that entered TurnEnd, so the count below covers exactly the time the phase
  // waits for the glide.
  const int32_t ended = live.f().Number();
  ASSERT_TRUE(live.RunUntil(InPhase(MatchPhase::TurnStart), 200));
  EXPECT_EQ(live.f().Number() - ended, 60);  // the pieces glide back for one second
  EXPECT_EQ(rules::GetBallPosition(live.f()), FixedVector2::Zero);
}

// Both commands come from the side that is not on turn. Each must be refused with its own error
// and leave the phase as it was.
TEST(TurnsTest, SkipOrSelectFromTheOtherSideChangesNothing) {
  LiveMatch live(Config(), QuickTurns());
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 1); }, 3000));
  const size_t other = 1 - TurnSlot(live.m());
  dflog::Capture log;
  live.StepWith([&](LoggedStep& s) {
    // Clearing the step drops the turn player's scripted selection. Without this the match would
    // move on to DiscPrime and the phase check below would fail for an unrelated reason.
    s = {};
    s[other].Command = Encode(CommandSkipTurn{});
  });
  live.StepWith([&](LoggedStep& s) {
    s = {};
    s[other].Command = SelectDisc(1);
  });
  EXPECT_EQ(live.m().Phase, MatchPhase::DiscSelect);
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "tried to skip turn while not their turn"));
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "tried to select a disc while not their turn"));
}

TEST(TurnsTest, ReselectClearsTheChoiceForANewOne) {
  Script none;
  none.shoot = false;
  LiveMatch live(Config(), none);
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 1); }, 3000));
  const size_t turn = TurnSlot(live.m());
  // One command with the phase and selection expected right after it; -1 stands for no disc
  // chosen.
  struct Move {
    std::vector<uint8_t> command;
    MatchPhase phase;
    int32_t selection;
  };
  // Commands of other phases reach no listener: a release before a selection, a formation choice.
  const Move moves[] = {{Encode(CommandReleaseDisc{}), MatchPhase::DiscSelect, -1},
                        {SelectFormation(2), MatchPhase::DiscSelect, -1},
                        {SelectDisc(5), MatchPhase::DiscSelect, -1},
                        {SelectDisc(2), MatchPhase::DiscPrime, 2},
                        {Encode(CommandReselectDisc{}), MatchPhase::DiscSelect, -1},
                        {SelectDisc(3), MatchPhase::DiscPrime, 3}};
  // The moves run in order within a single turn, so each starts from the state the one before
  // left. Disc 5 is refused because a side's discs are numbered 0 to 4. Disc 2 is accepted and
  // primes, reselecting returns to -1, and disc 3 can then be primed.
  for (const Move& mv : moves) {
    live.StepWith([&](LoggedStep& s) { s[turn].Command = mv.command; });
    EXPECT_EQ(live.m().Phase, mv.phase);
    EXPECT_EQ(live.m().TurnData.DiscSelection, mv.selection);
  }
  // The formation choice sent during disc selection must not have been stored for later either.
  EXPECT_EQ(live.m().Players[turn].FormationSelection, 0);
}

TEST(TurnsTest, DiscLeftInAGoalGlidesBackOut) {
  LiveMatch live(Config(), QuickTurns());
  // Stops before the script's release is sent, so the disc can be placed first and the turn then
  // ends through the normal zero-power shot.
  ASSERT_TRUE(live.RunUntil(InPhase(MatchPhase::DiscPrime), 3000));
  const EntityRef disc = rules::GetDiscEntity(live.f(), 0, 1);
  const FixedVector2 inGoal = FixedVector2::FromRaw(616038, 39322);  // (9.4, 0.6), inside the goal at +x
  ASSERT_TRUE(rules::SetEntityPosition(live.f(), disc, inGoal));
  ASSERT_TRUE(live.RunUntil(InPhase(MatchPhase::TurnEnd), 2000));
  // TurnEnd has to start a glide although the shot had no power, because a disc was left inside a
  // goal.
  EXPECT_TRUE(rules::AnySmoothTransitionActive(live.f()));
  const int32_t ended = live.f().Number();
  ASSERT_TRUE(live.RunUntil(InPhase(MatchPhase::TurnStart), 200));
  EXPECT_EQ(live.f().Number() - ended, 30);  // the relocation glide of half a second
  const FixedVector2 now = rules::PositionOf(live.f(), disc);
  EXPECT_FALSE(rules::IsInsideGoal(live.f(), 1, now));
  // Being outside the goal would also hold for a disc pushed further out. An X below 9, down from
  // 9.4, shows that it came back towards the pitch.
  EXPECT_LT(now.X, Fixed::FromInt(9));
}

// A drop is counted when a present player goes absent, not for each absent step. The fourth one in
// the same turn ends the match in favour of the player who stayed.
TEST(TurnsTest, OtherPlayerDroppingFourTimesInATurnLoses) {
  Script idle;
  idle.shoot = false;
  LiveMatch live(Config(), idle);
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 1); }, 3000));
  const size_t turn = TurnSlot(live.m());
  const size_t other = 1 - turn;
  // The timer is compared as a difference, so the test does not depend on its value when selection
  // began.
  const int32_t timerBefore = live.m().TurnData.TimerTicks;
  int32_t steps = 0;
  // A full round of this loop is ten steps: one in which the drop comes in, four more away and
  // five back. The return is needed for the next absence to count as a new drop. Three full rounds
  // and the first step of the fourth make 31 steps, which is also what the turn timer must have
  // gained.
  for (int drop = 0; drop < 4; ++drop) {
    live.StepWith([&](LoggedStep& s) { s[other].Present = false; });
    ++steps;
    // The fourth drop ends the match at once. Stepping on would raise the step count while the
    // match is already over, and the timer comparison would no longer hold.
    if (live.m().Phase == MatchPhase::MatchEnd) break;
    for (int i = 0; i < 4; ++i, ++steps) live.StepWith([&](LoggedStep& s) { s[other].Present = false; });
    for (int i = 0; i < 5; ++i, ++steps) live.StepWith([](LoggedStep&) {});
  }
  const Match& m = live.m();
  EXPECT_EQ(m.Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(m.EndReason, MatchEndReason::TurnDisconnectCount);
  EXPECT_EQ(m.Winner, PlayerRef::FromSlot(static_cast<int32_t>(turn)));
  EXPECT_EQ(m.Players[other].TurnDisconnects, 4);
  EXPECT_EQ(m.TurnData.Disconnects, 4);
  // The turn player's clock never stopped.
  EXPECT_EQ(m.TurnData.TimerTicks - timerBefore, steps);
}

TEST(TurnsTest, TurnPlayerDroppingTwiceKeepsHisTimeAwayAndTurnTime) {
  Script idle;
  idle.shoot = false;
  LiveMatch live(Config(), idle);
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 1); }, 3000));
  const size_t turn = TurnSlot(live.m());
  // Nine steps of normal play put the timer at 9 before the first drop, so a timer that restarted
  // on return would show up in the total.
  live.Step(9);
  for (int drop = 0; drop < 2; ++drop) {
    for (int i = 0; i < 20; ++i) live.StepWith([&](LoggedStep& s) { s[turn].Present = false; });
    live.Step(10);
  }
  const Match& m = live.m();
  EXPECT_EQ(m.Players[turn].TurnDisconnects, 2);
  EXPECT_EQ(m.TurnData.Disconnects, 2);
  // Time away adds up over the turn: two absences of 20 steps give 40, where a count restarted at
  // the second drop would give 20.
  EXPECT_EQ(m.TurnData.DisconnectTimerTicks, 40);
  // The turn timer still counts the step a drop comes in and runs again from the
  // step after the return, where it stopped: 9, then 1 + 9 for each drop.
  EXPECT_EQ(m.TurnData.TimerTicks, 9 + 2 * (1 + 9));
  // Two drops are below the number that loses the match, so the same turn goes on in the same
  // phase.
  EXPECT_EQ(m.Phase, MatchPhase::DiscSelect);
}

// Both lengths are whole seconds of turn time, not of match time, and the tests compare them with
// TotalTimerTicks at 60 ticks a second. Zero extra seconds lets the match end when regular time
// does.
RuntimeConfig RegularTime(int32_t matchSeconds, int32_t extraSeconds) {
  RuntimeConfig c = Config(Gameplay::RegularTime);
  c.GameplayConfig.MatchTimerDuration = Fixed::FromInt(matchSeconds);
  c.GameplayConfig.MatchExtraTimeDuration = Fixed::FromInt(extraSeconds);
  return c;
}

// Idle players score nothing, so the match is still level at 0-0 when both periods are used up,
// and that must change the mode instead of ending the match.
TEST(ModesTest, LevelAfterExtraTimeSwitchesToThePenaltyMode) {
  Script idle;
  idle.shoot = false;
  LiveMatch live(RegularTime(2, 1), idle);
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return m.GameplayInfo.CurrentMode == Gameplay::Penalty; }, 3000));
  const Match& m = live.m();
  // Three seconds are 180 ticks, and the switch comes on the first tick beyond them.
  EXPECT_EQ(m.TurnData.TotalTimerTicks, 181);  // past 2 + 1 seconds of turn time
  // The kick mode's start asks for a round of its own, whatever the clock had asked for.
  EXPECT_EQ(m.Phase, MatchPhase::RoundStart);
  // The finished mode keeps a record of its own after the switch, while a mode that was not played
  // comes back as None.
  const GameplayInfo record = rules::GetGameplayRecords(live.f(), m, Gameplay::RegularTime);
  EXPECT_EQ(record.CurrentMode, Gameplay::RegularTime);
  EXPECT_EQ(record.P1Score, 0);
  EXPECT_EQ(rules::GetGameplayRecords(live.f(), m, Gameplay::Knockout).CurrentMode, Gameplay::None);
  std::vector<int32_t> modes, extraTime;
  for (const EventRecord& e : live.events()) {
    if (e.Kind == EventGameplayChange::kKindId) modes.push_back(e.Value);
    if (e.Kind == EventGameplayPhaseChange::kKindId) extraTime.push_back(e.Value);
  }
  EXPECT_EQ(modes, (std::vector<int32_t>{2, 3}));
  // Regular time covers ticks 1 to 120, so the steps from 121 to 181 raise the event: 61 in all.
  // An event missing on the switching step would leave 60.
  EXPECT_EQ(extraTime, std::vector<int32_t>(61, 1));  // every step past 2 s, the switching step included
}

TEST(ModesTest, RegularTimeEndsByScoreOrByTime) {
  struct Case {
    int32_t extraSeconds;
    bool scoreFirst;
    MatchEndReason reason;
    PlayerRef winner;
  };
  // In the first case a goal decides the match although ten seconds of extra time are configured.
  // In the second there is neither a goal nor extra time, so the clock ends it without a winner.
  for (const Case& c : {Case{10, true, MatchEndReason::Normal, PlayerRef::FromSlot(0)},
                        Case{0, false, MatchEndReason::Timeout, PlayerRef::None()}}) {
    Script s;
    s.power = 0;
    if (c.scoreFirst) {
      // Slot 0 asks for a goal on the second turn of the first round.
      s.every = [](MatchRunner& r, LoggedStep& step) {
        const Match& m = r.CurrentMatch();
        // Turn 2 is used because a goal on the first turn would be a foul, and the round check
        // stops slot 0 from asking again in later rounds. The hook runs after the default shot, so
        // its command replaces the disc selection.
        if (m.RoundData.Number == 1 && AtTurn(m, 2) && m.TurnData.Player == PlayerRef::FromSlot(0))
          step[0].Command = Encode(CommandGoalScoredDebug{});
        if (m.RoundData.Number == 1 && AtTurn(m, 2) && m.TurnData.Player == PlayerRef::FromSlot(1))
          step[1].Command = Encode(CommandSkipTurn{});
      };
    }
    // Zero-power turns use up little turn time, so even one second of it takes many steps; the
    // large limit leaves room for that.
    LiveMatch live(RegularTime(1, c.extraSeconds), s);
    ASSERT_TRUE(live.RunUntil(InPhase(MatchPhase::MatchEnd), 20000)) << c.extraSeconds;
    EXPECT_EQ(live.m().EndReason, c.reason);
    EXPECT_EQ(live.m().Winner, c.winner);  // 0-0 with both present: no winner
  }
}

TEST(ModesTest, AGoalInExtraTimeEndsTheMatchInTheStepItCounts) {
  LiveMatch live(RegularTime(1, 30), QuickTurns());
  ASSERT_TRUE(live.RunUntil(
      [](const Match& m) {
        // More than 60 ticks means that the one second of regular time is over, and a turn number
        // of at least 2 keeps the goal from being a foul.
        return m.Phase == MatchPhase::DiscLaunch && m.TurnData.Number >= 2 && m.TurnData.TotalTimerTicks > 60;
      },
      20000));
  ASSERT_TRUE(rules::SetEntityPosition(live.f(), rules::GetStadium(live.f()).BallEntity, FixedVector2::FromInt(10, 0)));
  // This stops at whichever phase follows the launch. Waiting for MatchEnd itself would let a
  // RoundEnd in between go unnoticed.
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return m.Phase != MatchPhase::DiscLaunch; }, 5));
  const Match& m = live.m();
  EXPECT_EQ(m.Phase, MatchPhase::MatchEnd);  // straight from the launch, no celebration
  EXPECT_EQ(m.EndReason, MatchEndReason::Normal);
  EXPECT_EQ(m.Winner, PlayerRef::FromSlot(0));
  EXPECT_EQ(m.Players[0].Score, 1);
}

TEST(MatchEndTest, ForfeitGivesTheMatchToTheOtherPlayer) {
  LiveMatch live(Config(), QuickTurns());
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 1); }, 3000));
  // The forfeit is sent by slot 1 without looking at whose turn it is; the winner follows from who
  // gave up.
  live.StepWith([](LoggedStep& s) { s[1].Command = Encode(CommandForfeit{}); });
  EXPECT_EQ(live.m().Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(live.m().EndReason, MatchEndReason::Forfeit);
  EXPECT_EQ(live.m().Winner, PlayerRef::FromSlot(0));
}

// The server's end at a deadline outside the match is a time-out, whichever slot's input
// carried it, and the goals so far decide it.
TEST(MatchEndTest, TheServersTimeOutEndsTheMatchAsATimeOutDecidedByTheGoals) {
  // Each result is tried with both carriers, so a winner derived from the sending slot would fail
  // in at least one case.
  struct Case {
    const char* what;
    bool goal;  // the player on turn scores first
    size_t carrier;
  };
  const Case cases[] = {
      {"level, in slot 0's input", false, 0},
      {"level, in slot 1's input", false, 1},
      {"a goal ahead, in slot 0's input", true, 0},
      {"a goal ahead, in slot 1's input", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LiveMatch live(Config(), QuickTurns(), true);
    ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 2); }, 3000));
    const size_t turn = TurnSlot(live.m());
    // The goal moves the match to RoundEnd, so in these cases the time-out arrives during the
    // celebration, and in the level cases during disc selection.
    if (c.goal) {
      live.StepWith([&](LoggedStep& s) { s[turn].Command = Encode(CommandGoalScoredDebug{}); });
      ASSERT_EQ(live.m().Players[turn].Score, 1);
    }
    live.StepWith([&](LoggedStep& s) { s[c.carrier].Command = Encode(CommandTimeOut{}); });
    const Match& m = live.m();
    EXPECT_EQ(m.Phase, MatchPhase::MatchEnd);
    EXPECT_EQ(m.EndReason, MatchEndReason::Timeout);
    EXPECT_EQ(m.Winner, c.goal ? PlayerRef::FromSlot(static_cast<int32_t>(turn)) : PlayerRef::None());
  }
}

// Once the end is asked for, nothing later in the match changes its result.
TEST(MatchEndTest, TheFirstEndingStands) {
  RuntimeConfig config = Config();
  // The deadline is switched on so that it is one more possible ending which must not replace the
  // forfeit.
  config.DeadlineEnabled = true;
  config.DeadlineDuration = 30;
  LiveMatch live(config, QuickTurns());
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 2); }, 3000));
  // Both forfeit in one step: the commands of that step play out in slot order,
  // so slot 1's forfeit comes last and player 0 wins.
  live.StepWith([](LoggedStep& s) {
    s[0].Command = Encode(CommandForfeit{});
    s[1].Command = Encode(CommandForfeit{});
  });
  ASSERT_EQ(live.m().Phase, MatchPhase::MatchEnd);
  // Copied now, because m() refers to the running match and the later steps could change what it
  // shows.
  const PlayerRef winner = live.m().Winner;
  EXPECT_EQ(winner, PlayerRef::FromSlot(0));
  // The requests go out one per step, so each meets a match that has already ended. The time-out
  // would show up as another end reason, and the goal as a score of 1.
  live.StepWith([](LoggedStep& s) { s[1].Command = Encode(CommandEndMatch{}); });
  live.StepWith([](LoggedStep& s) { s[0].Command = Encode(CommandTimeOut{}); });
  live.StepWith([](LoggedStep& s) { s[0].Command = Encode(CommandGoalScoredDebug{}); });
  live.StepWith([](LoggedStep& s) { s[1].Command = Encode(CommandForfeit{}); });
  live.Step(30 * 60);  // past the deadline
  const Match& m = live.m();
  EXPECT_EQ(m.Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(m.Winner, winner);
  EXPECT_EQ(m.EndReason, MatchEndReason::Forfeit);
  EXPECT_EQ(m.Players[0].Score, 0);
  EXPECT_FALSE(live.f().SystemIsEnabledSelf<DeadlineSystem>());
}

TEST(MatchEndTest, RequestedGoalOnlyWhereOneDevicePlaysBothSides) {
  // The goal, the phase change and the logged refusal are all checked both ways: a match across
  // devices logs the error and keeps the score at 0.
  for (const bool allLocal : {true, false}) {
    LiveMatch live(Config(), QuickTurns(), allLocal);
    ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 2); }, 3000));
    const size_t turn = TurnSlot(live.m());
    dflog::Capture log;
    live.StepWith([&](LoggedStep& s) { s[turn].Command = Encode(CommandGoalScoredDebug{}); });
    EXPECT_EQ(live.m().Phase == MatchPhase::RoundEnd, allLocal);
    EXPECT_EQ(live.m().Players[turn].Score, allLocal ? 1 : 0);
    EXPECT_EQ(log.Contains(dflog::Level::Error, "not played on one device"), !allLocal);
  }
}

// The goal is scored shortly before the turn would run out, and the celebration lasts longer than
// the time left. A turn timer still running would end the turn in the middle of RoundEnd.
TEST(MatchEndTest, NoTurnEndsByTimeDuringTheCelebration) {
  Script idle;
  idle.shoot = false;
  LiveMatch live(Config(), idle);
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 1) && m.TurnData.TimerTicks >= 1; }, 3000));
  // Turn 1 runs out; on turn 2 the goal comes with 20 steps of turn time left.
  ASSERT_TRUE(live.RunUntil([](const Match& m) { return AtTurn(m, 2) && m.TurnData.TimerTicks >= 880; }, 3000));
  const size_t turn = TurnSlot(live.m());
  live.StepWith([&](LoggedStep& s) { s[turn].Command = Encode(CommandGoalScoredDebug{}); });
  ASSERT_EQ(live.m().Phase, MatchPhase::RoundEnd);
  // This count already includes RoundEnd, entered in the step above.
  const size_t before = PhaseStream(live.events()).size();
  // 240 steps are the whole celebration after a goal, far more than the 20 left on the turn.
  // Exactly one new phase may appear, as a TurnEnd in between would make it two.
  live.Step(240);
  const auto phases = PhaseStream(live.events());
  ASSERT_EQ(phases.size(), before + 1);
  EXPECT_EQ(phases.back().second, MatchPhase::EndOfRoundFormationSelect);
  EXPECT_FALSE(live.f().SystemIsEnabledSelf<TurnTimerSystem>());
}

}  // namespace
}  // namespace matchtest

namespace matchtest {
namespace {

TEST(FormationSelectTest, ChoicesAreCheckedAndTheFirstOneStands) {
  Script none;
  // With the default script both sides would keep their formations at once and the match would
  // leave this phase before the test could send its own choices.
  none.keepFormations = false;
  none.shoot = false;
  LiveMatch live(Config(), none);
  ASSERT_TRUE(live.RunUntil(InPhase(MatchPhase::SetupComplete), 10));
  const int32_t count = rules::FormationCount(live.f());
  // Formation 2 is used below as a valid choice, so there must be at least three.
  ASSERT_GT(count, 2);
  dflog::Capture log;
  // The two values lie just outside the valid range: indices run from 0 to count - 1, so count is
  // the first one too high and -1 the first one too low.
  live.StepWith([&](LoggedStep& s) {
    s[0].Command = SelectFormation(count);
    s[1].Command = SelectFormation(-1);
  });
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "Invalid formationSelection '" + std::to_string(count) + "' given by Player[0]"));
  EXPECT_TRUE(log.Contains(dflog::Level::Error, "Invalid formationSelection '-1' given by Player[1]"));
  live.StepWith([](LoggedStep& s) { s[0].Command = SelectFormation(2); });
  live.StepWith([](LoggedStep& s) { s[0].Command = SelectFormation(1); });  // already chosen: ignored
  EXPECT_EQ(live.m().Players[0].FormationSelection, 2);
  // One side's choice is not enough; the phase waits until both have answered.
  EXPECT_EQ(live.m().Phase, MatchPhase::SetupComplete);
  live.StepWith([](LoggedStep& s) { s[1].Command = Encode(CommandKeepFormation{}); });
  EXPECT_EQ(live.m().Phase, MatchPhase::MatchStart);
  EXPECT_EQ(live.m().Players[1].FormationSelection, 0);
  // One event is for slot 0's first valid choice and one for slot 1 keeping its formation. The two
  // refused values and the repeated choice raise none.
  EXPECT_EQ(CountOf(live.events(), EventPlayerSelectedFormation::kKindId), 2);
  EXPECT_FALSE(live.m().Players[0].FormationSelected);  // cleared on leaving the phase
}

TEST(MatchEventsTest, PingCurveSwitchAndThePeriodicPhaseEvent) {
  LiveMatch live(Config(), QuickTurns());
  live.Step();  // the players' data arrives
  live.StepWith([](LoggedStep& s) {
    CommandOpponentPing ping;
    ping.PingValue = 87;
    s[1].Command = Encode(ping);
  });
  live.StepWith([](LoggedStep& s) {
    CommandEnableCurveShot curve;
    curve.IsCurveShot = 2;
    s[0].Command = Encode(curve);
  });
  // The value is stored as the number sent, so 2 must stay 2 and not be reduced to a plain yes or
  // no.
  EXPECT_EQ(live.m().Players[0].CurveShot, 2);
  const auto& events = live.events();
  const auto ping = std::find_if(events.begin(), events.end(),
                                 [](const EventRecord& e) { return e.Kind == EventOpponentPingUpdated::kKindId; });
  // Stops the test before the iterator is read if no ping event was raised. It is also read before
  // the next steps, since new events could move the list's storage.
  ASSERT_NE(ping, events.end());
  EXPECT_EQ(ping->Player, PlayerRef::FromSlot(1));
  EXPECT_EQ(ping->Value, 87);
  // With the three steps above this makes 123, enough for the update at 122 and too few for a
  // third.
  live.Step(120);
  // Sixty steps add up to 65520 of 65536, just short of a second, so the 61st raises the event.
  // The second comes at 122 and not 121, which shows that the count starts again from zero instead
  // of carrying the surplus over.
  std::vector<int32_t> updates;
  for (const EventRecord& e : live.events())
    if (e.Kind == EventMatchPhaseUpdate::kKindId) updates.push_back(e.Tick);
  // A step is 1092/65536 s at 60 steps per second, so a whole second takes 61 steps.
  EXPECT_EQ(updates, (std::vector<int32_t>{61, 122}));
}

TEST(MatchEventsTest, ShotsRaiseTheLaunchAndContactEvents) {
  Script s;  // the nearest disc straight at the ball, full power
  const auto r = Play(Config(), s, 1200);
  EXPECT_GT(CountOf(r.Events, EventDiscLaunchEvent::kKindId), 0);
  EXPECT_GT(CountOf(r.Events, EventDiscOnBallCollisionFX::kKindId), 0);
  // Which piece reaches a wall depends on how the shots play out, so either kind of contact is
  // enough.
  EXPECT_GT(CountOf(r.Events, EventBallOnWallFX::kKindId) + CountOf(r.Events, EventDiscOnWallCollisionFX::kKindId), 0);
  // One wall report per turn start, for the player whose turn begins.
  EXPECT_EQ(CountOf(r.Events, EventBallTouchingTheWallEvent::kKindId),
            static_cast<int32_t>(std::count_if(r.Events.begin(), r.Events.end(), [](const EventRecord& e) {
              return e.Kind == EventMatchPhaseEnter::kKindId && e.Phase == MatchPhase::TurnStart;
            })));
}

}  // namespace
}  // namespace matchtest
