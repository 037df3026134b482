/*
 * Ties each play mode to the system that runs it and moves the match from one mode to the next. At
 * start-up a gameplay system whose mode is the configured one enters it through UpdateGameMode,
 * and one whose mode is not disables itself. The timer system watches the match clock and either
 * ends the match or passes it on to penalties.
 */
#include "simulation/rules/gameplay_systems.h"

#include <stdexcept>
#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/messages/signals.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/kick_mode_systems.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_geometry.h"
#include "simulation/rules/rules_state.h"
#include "simulation/rules/system_switch.h"

namespace {

// The table follows the Gameplay values from 1 on, so GoalToWin (1) is entry 0. None gives -1 and
// throws, like any value past the end.
const rules::SystemSwitch& ModeSystemOf(Gameplay gameplay) {
  static const rules::SystemSwitch table[] = {rules::SwitchOf<GoalToWinSystem>(), rules::SwitchOf<GameTimerSystem>(),
                                              rules::SwitchOf<PenaltySystem>(), rules::SwitchOf<KnockoutSystem>()};
  const int32_t i = static_cast<int32_t>(gameplay) - 1;
  if (i < 0 || i >= static_cast<int32_t>(std::size(table)))
    throw std::invalid_argument("Unknown Gameplay '" + std::string(rules::NameOf(gameplay)) + "'");
  return table[i];
}

}  // namespace

std::type_index GameplaySystem::GetMatchPhaseSystemType(Gameplay gameplay) { return ModeSystemOf(gameplay).Type; }

void GameplaySystem::OnInit(Frame& f) {
  if (static_cast<int32_t>(gameplay_) != rules::Config(f).GameplayConfig.Gameplay) {
    ModeSystemOf(gameplay_).Disable(f);
    return;
  }
  dflog::Debug("Enable " + std::string(rules::NameOf(gameplay_)) + " system");
  UpdateGameMode(f, rules::GetMatch(f), gameplay_);
}

void GameplaySystem::UpdateGameMode(Frame& f, Match& m, Gameplay nextMode) {
  GameplayInfo& info = m.GameplayInfo;
  // Entering the current mode again changes nothing, so its turn count and scores survive.
  if (info.CurrentMode == nextMode) return;
  if (info.CurrentMode != Gameplay::None) {
    // Must precede the resets below: info refers to the match's own record, and its scores would
    // already be 0.
    rules::AddGameplayInfo(f, m, info);
    ModeSystemOf(info.CurrentMode).Disable(f);
  }
  ModeSystemOf(nextMode).Enable(f);
  info.CurrentMode = nextMode;
  info.GameTurn = 0;
  info.P1Score = 0;
  info.P2Score = 0;
  FrameEvents(f).GameplayChange(nextMode);
}

void GameplaySystem::UpdateGamePhase(Frame& f, int32_t nextPhase) {
  rules::GetRulesState(f).GameplayPhase = nextPhase;
  FrameEvents(f).GameplayPhaseChange(nextPhase);
}

void GameplaySystem::SkipCurrentTurn(Match& m, MatchPhase nextPhase) {
  m.TurnData.EndReason = TurnEndReason::Normal;
  rules::RequestPhase(m, nextPhase);
}

// Sets only the positions; the other fields keep the defaults of a new Formation.
Formation GameplaySystem::GetKickFormation() {
  Formation kick;
  const auto positions = rules::KickFormationPositions();
  kick.Positions.assign(positions.begin(), positions.end());
  return kick;
}

void GameplaySystem::MoveBall(Frame& f, FixedVector2 position) {
  rules::ClearAllVelocities(f);
  rules::MoveBall(f, position, Fixed::Half);
}

void GameTimerSystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  // After the end the clock decides nothing more.
  if (rules::MatchEndRequested(m)) return;
  const GameplayConfig& g = rules::Config(f).GameplayConfig;
  const Fixed clock = rules::GetTotalTimer(f, m.TurnData);
  // The limit itself still belongs to regular time. With 120 and 30 of extra time, play goes on to
  // 120, a draw continues until 150, and anything beyond that leads to penalties.
  if (clock <= g.MatchTimerDuration) return;
  // Without extra time the match ends here whatever the score, so a draw does not reach penalties.
  if (g.MatchExtraTimeDuration.Raw < 1) {
    rules::EndMatch(f, MatchEndReason::Timeout);
    return;
  }
  UpdateGamePhase(f, kExtraTime);
  // Tested on each update past the limit, so a lead ends the match at once, be it from regular
  // time or from a goal in extra time.
  if (m.Players[0].Score != m.Players[1].Score) {
    rules::EndMatch(f, MatchEndReason::Normal);
  } else if (clock > g.MatchTimerDuration + g.MatchExtraTimeDuration) {
    // The reason is set together with the phase request, so the turn counts as ended by time when
    // the round closes.
    m.TurnData.EndReason = TurnEndReason::Time;
    rules::RequestPhase(m, MatchPhase::RoundEnd);
    // A bot's shot still rolling is over: left set, its flag would hold the next turn in TurnStart.
    Signals(f).OnBotTurnChanged(Bool32(false));
    UpdateGameMode(f, m, Gameplay::Penalty);
  }
}
