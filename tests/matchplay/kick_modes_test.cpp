// Level matches decided by the kick modes: regular time, extra time, the
// penalty shoot-out and the knockout kicks, each to its final result.

#include <functional>

#include "simulation/rules/kick_mode_systems.h"
#include "tests/match/match_script.h"

namespace matchtest {
namespace {

// Who scores each kick: (kick number from 1 in its mode, kicker slot, mode).
using KickPlan = std::function<bool(int32_t kick, int32_t slot, Gameplay mode)>;

// Outside the kick modes every shot is a gentle miss; in them a kick either
// scores (the debug goal) or is missed the same way.
Script Kicks(KickPlan plan) {
  Script s;
  s.onTurn = [plan](MatchRunner& r, int32_t slot, LoggedStep& step) {
    const Match& m = r.CurrentMatch();
    const Gameplay mode = m.GameplayInfo.CurrentMode;
    const bool kick = mode == Gameplay::Penalty || mode == Gameplay::Knockout;
    auto& out = step[static_cast<size_t>(slot)];
    if (m.Phase == MatchPhase::DiscSelect) {
      if (kick && plan(m.GameplayInfo.GameTurn, slot, mode)) out.Command = Encode(CommandGoalScoredDebug{});
      else out.Command = SelectDisc(0);
      return;
    }
    out.Angle = 90;
    out.Power = 1;
    out.Command = Encode(CommandReleaseDisc{});
  };
  return s;
}

struct Played {
  Match Final;
  std::vector<GameplayInfo> History;
  std::vector<int32_t> Modes;          // GameplayChange values in order
  std::vector<int32_t> PenaltyTurns;   // PenaltyTurnChange.turn in order
  std::vector<PlayerRef> KickScorers;  // PenaltyTurnChange.ScoringPlayer in order
  int32_t ExtraTimeAnnouncements = 0;
};

Played PlayKicks(const RuntimeConfig& config, Script script, int32_t maxSteps = 60000) {
  Played out;
  std::string error;
  std::unique_ptr<MatchRunner> runner = MatchRunner::Create(Header(config), error);
  EXPECT_TRUE(runner) << error;
  if (!runner) return out;
  runner->Session().Events().Subscribe(EventPenaltyTurnChange::kKindId, [&](const sim::EventBase& e) {
    const auto& p = static_cast<const EventPenaltyTurnChange&>(e);
    out.PenaltyTurns.push_back(p.turn);
    out.KickScorers.push_back(p.ScoringPlayer);
  });
  runner->Session().Events().Subscribe(EventGameplayChange::kKindId, [&](const sim::EventBase& e) {
    out.Modes.push_back(static_cast<int32_t>(static_cast<const EventGameplayChange&>(e).gameplay));
  });
  runner->Session().Events().Subscribe(EventGameplayPhaseChange::kKindId, [&](const sim::EventBase& e) {
    const auto& p = static_cast<const EventGameplayPhaseChange&>(e);
    if (runner->CurrentMatch().GameplayInfo.CurrentMode == Gameplay::RegularTime && p.phase == 1)
      ++out.ExtraTimeAnnouncements;
  });
  while (runner->StepsDone() < maxSteps && runner->CurrentMatch().Phase != MatchPhase::MatchEnd) {
    if (!runner->Step(script(*runner), error)) {
      ADD_FAILURE() << error;
      break;
    }
  }
  out.Final = runner->CurrentMatch();
  for (const GameplayInfo& record : out.Final.GameplayRecords) out.History.push_back(record);
  return out;
}

RuntimeConfig Mode(Gameplay mode) {
  RuntimeConfig c = replay::StadiumRuntimeConfig();
  c.Seed = 11;
  c.GameplayConfig.Gameplay = static_cast<uint8_t>(mode);
  c.GameplayConfig.MatchTimerDuration = Fixed::FromInt(3);
  c.GameplayConfig.MatchExtraTimeDuration = Fixed::FromInt(2);
  return c;
}

bool SameHistory(const std::vector<GameplayInfo>& got, const std::vector<GameplayInfo>& want) {
  if (got.size() != want.size()) return false;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i].CurrentMode != want[i].CurrentMode || got[i].GameTurn != want[i].GameTurn ||
        got[i].P1Score != want[i].P1Score || got[i].P2Score != want[i].P2Score)
      return false;
  return true;
}

TEST(KickModes, LevelRegularTimeGoesThroughExtraTimePenaltiesAndKnockoutToAResult) {
  // Nobody scores until knockout; there the second kick of the mode (a round's
  // second turn, so not a foul) goes in, and the tally is compared at the next pair.
  int32_t secondKicker = -1;
  const Played p = PlayKicks(Mode(Gameplay::RegularTime), Kicks([&](int32_t turn, int32_t slot, Gameplay mode) {
                               if (mode != Gameplay::Knockout || turn != 2) return false;
                               secondKicker = slot;
                               return true;
                             }));
  ASSERT_GE(secondKicker, 0);
  // (The switch into regular time comes with the start, before anyone listens.)
  const std::vector<int32_t> modes = {static_cast<int32_t>(Gameplay::Penalty),
                                      static_cast<int32_t>(Gameplay::Knockout)};
  EXPECT_EQ(p.Modes, modes);
  EXPECT_GT(p.ExtraTimeAnnouncements, 0);
  EXPECT_EQ(p.Final.Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(p.Final.EndReason, MatchEndReason::Normal);
  EXPECT_EQ(p.Final.Winner, PlayerRef::FromSlot(secondKicker));
  // The winner of the kicks wins by one goal over the level regular-time score.
  EXPECT_EQ(p.Final.Players[static_cast<size_t>(secondKicker)].Score, 1);
  EXPECT_EQ(p.Final.Players[static_cast<size_t>(1 - secondKicker)].Score, 0);
  // Eleven kicks were set up in the shoot-out (the last one never taken), then
  // knockout recorded its tally at the comparison.
  const int32_t s0 = secondKicker == 0 ? 1 : 0;
  EXPECT_TRUE(SameHistory(p.History, {{Gameplay::RegularTime, 0, 0, 0},
                                      {Gameplay::Penalty, 11, 0, 0},
                                      {Gameplay::Knockout, 2, s0, 1 - s0}}));
  ASSERT_GE(p.PenaltyTurns.size(), 13u);
  for (int32_t i = 0; i <= 10; ++i) EXPECT_EQ(p.PenaltyTurns[static_cast<size_t>(i)], i);
  EXPECT_EQ(p.PenaltyTurns[11], 0) << "knockout counts its kicks from 0";
}

TEST(KickModes, ShootOutEndsEarlyWhenTheTrailingSideCanNoLongerCatchUp) {
  // The first kicker scores every kick, the other misses every kick: 3-0 after
  // six kicks, and the seventh set-up ends it (two kicks left for the other side).
  int32_t firstKicker = -1;
  const Played p = PlayKicks(Mode(Gameplay::Penalty), Kicks([&](int32_t turn, int32_t slot, Gameplay) {
                               if (turn == 1) firstKicker = slot;
                               return slot == firstKicker;
                             }));
  ASSERT_GE(firstKicker, 0);
  EXPECT_EQ(p.Final.Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(p.Final.EndReason, MatchEndReason::Normal);
  EXPECT_EQ(p.Final.Winner, PlayerRef::FromSlot(firstKicker));
  EXPECT_EQ(p.Final.Players[static_cast<size_t>(firstKicker)].Score, 1);
  EXPECT_EQ(p.Final.Players[static_cast<size_t>(1 - firstKicker)].Score, 0);
  EXPECT_EQ(p.Final.GameplayInfo.GameTurn, 7);
  // Each set-up reports the previous kick: the first kicker's kicks went in.
  ASSERT_EQ(p.KickScorers.size(), 7u);
  for (size_t i = 1; i < p.KickScorers.size(); ++i)
    EXPECT_EQ(p.KickScorers[i], i % 2 == 1 ? PlayerRef::FromSlot(firstKicker) : PlayerRef::None()) << i;
}

TEST(KickModes, ShootOutLeadAfterEightKicksPlaysOnToTheEleventhSetUp) {
  // Kicks 1-8 give 4-2 for the first kicker (the other side scores kicks 2 and
  // 4 only); kicks 9 and 10 both miss.
  int32_t firstKicker = -1;
  const Played p = PlayKicks(Mode(Gameplay::Penalty), Kicks([&](int32_t turn, int32_t slot, Gameplay) {
                               if (turn == 1) firstKicker = slot;
                               if (turn > 8) return false;
                               return slot == firstKicker || turn == 2 || turn == 4;
                             }));
  EXPECT_EQ(p.Final.Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(p.Final.Winner, PlayerRef::FromSlot(firstKicker));
  EXPECT_EQ(p.Final.GameplayInfo.GameTurn, 11);
  EXPECT_EQ(p.Final.Players[static_cast<size_t>(firstKicker)].Score, 1);
}

TEST(KickModes, AKnockoutKickThatStartsARoundCountsAsAGoal) {
  // A foul on a round's first kick would make every kick after a goal a foul:
  // with both sides scoring every kick, the knockout could never end.
  int32_t scorer = -1;
  const Played p = PlayKicks(Mode(Gameplay::Knockout), Kicks([&](int32_t turn, int32_t slot, Gameplay) {
                               if (turn != 1) return false;
                               scorer = slot;
                               return true;
                             }));
  ASSERT_GE(scorer, 0);
  EXPECT_EQ(p.Final.Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(p.Final.Winner, PlayerRef::FromSlot(scorer));
  EXPECT_EQ(p.Final.GameplayInfo.GameTurn, 2);
}

TEST(KickModes, KnockoutKicksEndWhetherEveryKickScoresOrNone) {
  // Every kick scoring stays level at each pair until the counter wraps after
  // eleven kicks and the next comparison comes after an odd number; no kick ever
  // scoring stays level for good, and the lot decides once every allowed kick was set up.
  struct Case {
    bool everyKickScores;
    size_t setUps;
  };
  for (const Case c : {Case{true, 13}, Case{false, static_cast<size_t>(TrickshotSystem::MaxKnockoutKicks)}}) {
    const Played p = PlayKicks(Mode(Gameplay::Knockout),
                               Kicks([&](int32_t, int32_t, Gameplay) { return c.everyKickScores; }), 100000);
    ASSERT_EQ(p.Final.Phase, MatchPhase::MatchEnd) << c.everyKickScores;
    EXPECT_EQ(p.Final.EndReason, MatchEndReason::Normal);
    ASSERT_TRUE(p.Final.Winner.IsValid());
    EXPECT_EQ(p.Final.Players[static_cast<size_t>(p.Final.Winner.Slot())].Score, 1);
    EXPECT_EQ(p.Final.Players[static_cast<size_t>(1 - p.Final.Winner.Slot())].Score, 0);
    EXPECT_EQ(p.PenaltyTurns.size(), c.setUps) << c.everyKickScores;
  }
}

TEST(KickModes, KnockoutStartedFromTheConfigurationEndsOneNil) {
  // The second kick scores.
  int32_t scorer = -1;
  const Played p = PlayKicks(Mode(Gameplay::Knockout), Kicks([&](int32_t turn, int32_t slot, Gameplay) {
                               if (turn != 2) return false;
                               scorer = slot;
                               return true;
                             }));
  ASSERT_GE(scorer, 0);
  EXPECT_EQ(p.Final.Phase, MatchPhase::MatchEnd);
  EXPECT_EQ(p.Final.Winner, PlayerRef::FromSlot(scorer));
  EXPECT_EQ(p.Final.Players[static_cast<size_t>(scorer)].Score, 1);
  EXPECT_EQ(p.Final.Players[static_cast<size_t>(1 - scorer)].Score, 0);
}

}  // namespace
}  // namespace matchtest
