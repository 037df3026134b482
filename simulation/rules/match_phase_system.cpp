/*
 * Drives the match as a state machine: rule code asks for a phase by setting NextPhase, and on
 * each step the machine compares it with Phase, disables the old phase's system and enables the
 * new one's. A table maps each phase to the system that runs it. Listeners get an exit event and
 * an enter event around the change and a periodic update event in between. The command handlers
 * never switch phases themselves; they change the Match record, and the next check acts on it. The
 * match record must be initialised before OnInit enters its first phase.
 */
#include <stdexcept>
#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/rules/disc_launch_system.h"
#include "simulation/rules/disc_systems.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/formation_systems.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/phase_systems.h"
#include "simulation/rules/round_systems.h"
#include "simulation/rules/rules_state.h"
#include "simulation/rules/system_switch.h"
#include "simulation/rules/turn_systems.h"

namespace {

// Accumulated DeltaTime between two MatchPhaseUpdate events. It does not slow the phase check,
// which runs on every step.
constexpr Fixed kUpdateInterval = Fixed::One;

// The enum's value is the index, so the rows must stay in MatchPhase order: value 0 gives
// WaitingForPlayersSystem and value 10 the second FormationSelectSystem row. A phase added in the
// middle of the enum needs its row at the same place, or every later phase runs the wrong system.
const rules::SystemSwitch& PhaseSystemOf(MatchPhase phase) {
  static const rules::SystemSwitch table[] = {
      rules::SwitchOf<WaitingForPlayersSystem>(), rules::SwitchOf<FormationSelectSystem>(),
      rules::SwitchOf<MatchStartSystem>(),        rules::SwitchOf<RoundStartSystem>(),
      rules::SwitchOf<TurnStartSystem>(),         rules::SwitchOf<DiscSelectSystem>(),
      rules::SwitchOf<DiscPrimeSystem>(),         rules::SwitchOf<DiscLaunchSystem>(),
      rules::SwitchOf<TurnEndSystem>(),           rules::SwitchOf<RoundEndSystem>(),
      rules::SwitchOf<FormationSelectSystem>(),
  };
  const int32_t i = static_cast<int32_t>(phase);
  // Handled ahead of the range check, so MatchEnd's value need not fit the table.
  if (phase == MatchPhase::MatchEnd) {
    static const rules::SystemSwitch end = rules::SwitchOf<MatchEndSystem>();
    return end;
  }
  if (i < 0 || i >= static_cast<int32_t>(std::size(table)))
    throw std::invalid_argument("Unknown MatchPhase '" + std::string(rules::NameOf(phase)) + "'");
  return table[i];
}

}  // namespace

std::type_index MatchPhaseSystem::GetMatchPhaseSystemType(MatchPhase phase) { return PhaseSystemOf(phase).Type; }

// Nothing is exited here because no phase ran before. The check that follows picks up a phase
// requested while the first was being entered, without waiting for a step.
void MatchPhaseSystem::OnInit(Frame& f) {
  rules::GetRulesState(f).PhaseUpdateTime = Fixed::Zero;
  Match& m = rules::GetMatch(f);
  EnterPhase(f, m);
  CheckNextPhase(f, m);
}

void MatchPhaseSystem::Update(Frame& f) {
  RulesState& r = rules::GetRulesState(f);
  r.PhaseUpdateTime += f.DeltaTime();
  Match& m = rules::GetMatch(f);
  // Comes before the periodic event, so on a step where both happen the event already carries the
  // new phase.
  CheckNextPhase(f, m);
  if (r.PhaseUpdateTime >= kUpdateInterval) {
    FrameEvents(f).MatchPhaseUpdate(m);
    // The excess is dropped, not carried over: a total of 1.02 raises the event and counting
    // restarts at 0. A phase change does not restart the count.
    r.PhaseUpdateTime = Fixed::Zero;
  }
}

// Makes at most one change per call. A phase requested while the new one is being entered waits
// for the next call. Phase is overwritten between exit and enter, so the exit side still reads the
// old phase and the enter side the new one.
void MatchPhaseSystem::CheckNextPhase(Frame& f, Match& m) {
  if (m.NextPhase == m.Phase) return;
  ExitPhase(f, m);
  m.Phase = m.NextPhase;
  EnterPhase(f, m);
}

void MatchPhaseSystem::ExitPhase(Frame& f, Match& m) {
  PhaseSystemOf(m.Phase).Disable(f);
  FrameEvents(f).MatchPhaseExit(m);
}

void MatchPhaseSystem::EnterPhase(Frame& f, Match& m) {
  const Gameplay mode = m.GameplayInfo.CurrentMode;
  // The kick modes have no formation choice between rounds.
  if (m.Phase == MatchPhase::EndOfRoundFormationSelect && (mode == Gameplay::Penalty || mode == Gameplay::Knockout))
    m.Phase = MatchPhase::RoundStart;
  PhaseSystemOf(m.Phase).Enable(f);
  FrameEvents(f).MatchPhaseEnter(m);
}

void MatchPhaseSystem::OnCommandReceivedPing(Frame& f, int32_t player, int32_t ping) {
  const Match& m = rules::GetMatch(f);
  FrameEvents(f).OpponentPingUpdated(rules::HandleOf(m.Players[static_cast<size_t>(player)]), ping);
}

void MatchPhaseSystem::OnCommandEnableCurveShot(Frame& f, int32_t player, uint8_t enable) {
  rules::GetMatch(f).Players[static_cast<size_t>(player)].CurveShot = enable;
}

// Command handler; `player` must be 0 or 1, as it indexes Players and 1 - player picks the
// opponent.
void MatchPhaseSystem::OnCommandForfeit(Frame& f, int32_t player) {
  Match& m = rules::GetMatch(f);
  // The result is final once the match has ended, and a forfeit does not undo another
  // ending; but both players forfeiting in one step play out in slot order, so the
  // second forfeit decides (player 0 wins).
  if (m.Phase == MatchPhase::MatchEnd) return;
  if (rules::MatchEndRequested(m) && m.EndReason != MatchEndReason::Forfeit) return;
  const int32_t winner = m.Players[static_cast<size_t>(1 - player)].PlayerRef;
  m.Winner = PlayerRef::FromSlot(winner);
  m.EndReason = MatchEndReason::Forfeit;
  // Only the request is stored; MatchEndSystem starts when CheckNextPhase next runs.
  m.NextPhase = MatchPhase::MatchEnd;
  dflog::Debug("[DEBUG] OnCommandForfeit , FORFEIT -> p index: " + std::to_string(player) +
               " WINNER: " + std::to_string(winner));
}

// Who sent the command is ignored: EndMatch decides the winner from the match itself.
void MatchPhaseSystem::OnCommandEndMatch(Frame& f, int32_t) { rules::EndMatch(f, MatchEndReason::Normal); }

void MatchPhaseSystem::OnCommandTimeOut(Frame& f, int32_t) { rules::EndMatch(f, MatchEndReason::Timeout); }

// Scores a goal on request. In GoalToWin with turn number 1 it is a foul and the scores stay as
// they are; with number 2 it counts. Both outcomes end the round.
void MatchPhaseSystem::OnCommandGoalScoredDebug(Frame& f, int32_t player) {
  Match& m = rules::GetMatch(f);
  // A debugging aid: only where one device plays both sides, never between two peers.
  if (!f.GetSessionConfig().AllSlotsOnOneDevice) {
    dflog::Error("Player[" + std::to_string(player) + "] requested a goal in a match that is not played on one device");
    return;
  }
  // A goal after the end was requested must not alter the scores behind a settled result.
  if (rules::MatchEndRequested(m)) return;
  const PlayerRef scorer = PlayerRef::FromSlot(player);
  m.RoundData.ScoringPlayer = scorer;
  const bool foul = rules::GoalIsFoul(m);
  m.RoundData.Foul = foul;
  dflog::Debug("[DEBUG] " + scorer.ToString() + " has scored a goal Foul=" + (foul ? "True" : "False") +
               " , number: " + std::to_string(m.TurnData.Number));
  if (foul) {
    FrameEvents(f).OnFoul(scorer);
  } else {
    const int32_t score = rules::AddGoal(m, scorer);
    dflog::Debug("[DEBUG] The score of " + scorer.ToString() + " is now " + std::to_string(score) + " gameplay score " +
                 std::to_string(m.GameplayInfo.P1Score) + "-" + std::to_string(m.GameplayInfo.P2Score));
    FrameEvents(f).GoalScored(scorer);
  }
  rules::RequestPhase(m, MatchPhase::RoundEnd);
}
