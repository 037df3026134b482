#include "simulation/rules/round_systems.h"

#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/messages/signals.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/match_time.h"
#include "simulation/rules/pitch_queries.h"
#include "simulation/rules/turn_systems.h"

namespace {
bool PlacesFormations(Gameplay mode) { return mode == Gameplay::GoalToWin || mode == Gameplay::RegularTime; }
}  // namespace

void RoundStartSystem::OnEnabled(Frame& f) {
  // A bot's turn timer may still run after its goal; no turn may end before the next starts.
  f.SystemDisable<TurnSystem>();
  Match& m = rules::GetMatch(f);
  m.RoundData.Number += 1;
  if (m.GameplayInfo.CurrentMode == Gameplay::GoalToWin) m.RoundData.ScoringPlayer = PlayerRef::None();
  m.RoundData.Foul = false;
  m.TurnData.Number = 0;
  rules::ClearAllVelocities(f);
  Setup(f, m, rules::SimConfig(f).RoundSetupDuration);
  FinishSetupCheck(f, m);
}

void RoundStartSystem::Update(Frame& f) { FinishSetupCheck(f, rules::GetMatch(f)); }

void RoundStartSystem::Setup(Frame& f, Match& m, Fixed duration) {
  if (!PlacesFormations(m.GameplayInfo.CurrentMode)) return;  // each kick is set up at its turn
  rules::ApplyPlayerSelectedFormations(f, duration);
  rules::MoveBallToCenter(f, duration);
}

void RoundStartSystem::FinishSetupCheck(Frame& f, Match& m) {
  if (!rules::AnySmoothTransitionActive(f)) rules::RequestPhase(m, MatchPhase::TurnStart);
}

void RoundEndSystem::OnEnabled(Frame& f) {
  f.SystemDisable<TurnSystem>();
  // Whatever ended the round (a goal, a mode switch, a debug goal) ended any turn the bot was taking.
  Signals(f).OnBotTurnChanged(Bool32(false));
  Match& m = rules::GetMatch(f);
  // A curve shot belongs to its launch: none carries over into the next round.
  rules::ClearCurveShotFlags(f);
  const SimulationConfig& c = rules::SimConfig(f);
  if (m.RoundData.Foul)
    m.RoundData.FoulUIAnimationEndFrame = f.Number() + DurationToTicks(c.FoulUIAnimationDuration, f.UpdateRate());
  else
    m.RoundData.GoalCelibrationEndFrame = f.Number() + DurationToTicks(c.GoalCelibrationDuration, f.UpdateRate());
}

void RoundEndSystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  if (m.RoundData.Foul) {
    // A foul goes straight to the next round: no formation choice, no goal limit.
    if (f.Number() >= m.RoundData.FoulUIAnimationEndFrame) rules::RequestPhase(m, MatchPhase::RoundStart);
  } else if (f.Number() >= m.RoundData.GoalCelibrationEndFrame) {
    EndGoalCelibration(f, m);
  }
}

void RoundEndSystem::EndGoalCelibration(Frame& f, Match& m) {
  if (!ShouldEndMatch(f, m)) {
    rules::RequestPhase(m, MatchPhase::EndOfRoundFormationSelect);
    return;
  }
  if (rules::MatchEndRequested(m)) return;
  const int32_t s0 = m.Players[0].Score;
  const int32_t s1 = m.Players[1].Score;
  if (s0 != s1) m.Winner = rules::HandleOf(m.Players[s0 > s1 ? 0 : 1]);
  m.EndReason = MatchEndReason::Normal;
  m.NextPhase = MatchPhase::MatchEnd;
}

bool RoundEndSystem::ShouldEndMatch(Frame& f, Match& m) {
  if (m.GameplayInfo.CurrentMode != Gameplay::GoalToWin) return false;
  const int32_t goals = rules::Config(f).GameplayConfig.goalToWin;
  dflog::Debug("[DEBUG] ShouldEndMatch, GOAL TO WIN: " + std::to_string(goals));
  return m.Players[0].Score >= goals || m.Players[1].Score >= goals;
}

void RoundEndSystem::OnDisabled(Frame& f) {
  Match& m = rules::GetMatch(f);
  // A round ended without a scorer (extra time over at 0-0) keeps its starter:
  // there is no "other player" of nobody.
  const int32_t next = rules::GetOtherPlayer(m.RoundData.ScoringPlayer.Slot());
  if (next >= 0) m.TurnData.StartingPlayer = next;
}
