/*
 * Carries a turn from its start to its end, with the state kept in the match's TurnData.
 * TurnStartSystem picks the player and resets the turn's counters, and on leaving switches on
 * TurnSystem. TurnSystem runs either the turn timer or the disconnect timer, depending on whether
 * the player on turn is ready. The timers can end the turn or the match. TurnEndSystem stops
 * TurnSystem, relocates discs and asks for the next turn once no smooth transition is active.
 */
#include "simulation/rules/turn_systems.h"

#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/goal_relocation.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

void TurnStartSystem::OnEnabled(Frame& f) {
  Match& m = rules::GetMatch(f);
  TurnData& t = m.TurnData;
  // TotalTimerTicks is not reset here, so it runs on from turn to turn.
  t.TimerTicks = 0;
  t.DisconnectTimerTicks = 0;
  t.Disconnects = 0;
  t.EndReason = TurnEndReason::None;
  dflog::Debug("Reseting Disconnects for both players");
  for (MatchPlayer& p : m.Players) p.TurnDisconnects = 0;
  // Uses Number before it is raised, so the players alternate: with StartingPlayer 1, Number 0
  // gives slot 1 and Number 1 gives slot 0. Raising Number first would swap the sides.
  t.Player = PlayerRef::FromSlot((t.Number + t.StartingPlayer) % 2);
  t.Number += 1;
  FrameEvents(f).BallTouchingTheWallEvent(t.Player, IsBallTouchingWall(f) ? 1 : 0);
  // On a bot's turn no phase is requested here, so the move out of this phase has to come from
  // elsewhere.
  if (!rules::IsBotTurn(f)) rules::RequestPhase(m, MatchPhase::DiscSelect);
}

void TurnStartSystem::OnDisabled(Frame& f) {
  const TurnData& t = rules::GetMatch(f).TurnData;
  dflog::Debug("[DEBUG] Starting turn " + std::to_string(t.Number) + " Player=" + t.Player.ToString());
  // TurnSystem reads TurnData.Player as it is enabled, so it may start only after OnEnabled has
  // chosen the player.
  f.SystemEnable<TurnSystem>();
}

bool TurnStartSystem::IsBallTouchingWall(Frame& f) {
  const std::optional<Fixed> distance = rules::BallWallActivationDistance(f);
  // Tests whether a distance is present, not whether it is zero: no distance counts as not
  // touching, while a distance of 0 is still checked.
  return distance && CheckBallRelativeToWall(f, *distance);
}

bool TurnStartSystem::CheckBallRelativeToWall(Frame& f, Fixed additionalRadius) {
  return rules::TouchesBoarder(f, rules::GetStadium(f).BallEntity, additionalRadius);
}

// Starting one timer goes with stopping the other, here and in the two ready handlers, so a turn
// is not counted by both at once.
void TurnSystem::OnEnabled(Frame& f) {
  Match& m = rules::GetMatch(f);
  const PlayerRef turnPlayer = m.TurnData.Player;
  if (m.Players[static_cast<size_t>(turnPlayer.Slot())].Ready) {
    f.SystemEnable<TurnTimerSystem>();
    f.SystemDisable<TurnDisconnectTimerSystem>();
    dflog::Debug("Player Ready [TURN SYSTEM]");
  } else {
    f.SystemDisable<TurnTimerSystem>();
    f.SystemEnable<TurnDisconnectTimerSystem>();
    FrameEvents(f).PlayerNotReady(m, turnPlayer);
    dflog::Debug("Player NOT Ready [TURN SYSTEM]");
  }
}

void TurnSystem::OnDisabled(Frame& f) {
  f.SystemDisable<TurnTimerSystem>();
  f.SystemDisable<TurnDisconnectTimerSystem>();
}

// Only the player on turn affects the timers, but the event goes out for either player. Swapping
// timers does not touch their tick counts.
void TurnSystem::OnPlayerReady(Frame& f, Match* m, int32_t player) {
  const PlayerRef who = PlayerRef::FromSlot(player);
  if (who == m->TurnData.Player) {
    f.SystemEnable<TurnTimerSystem>();
    f.SystemDisable<TurnDisconnectTimerSystem>();
  }
  FrameEvents(f).PlayerReady(*m, who);
}

// A disconnect is counted for either player, while the timers and the event follow only the player
// on turn.
void TurnSystem::OnPlayerNotReady(Frame& f, Match* m, int32_t player) {
  const PlayerRef who = PlayerRef::FromSlot(player);
  if (who == m->TurnData.Player) {
    f.SystemDisable<TurnTimerSystem>();
    f.SystemEnable<TurnDisconnectTimerSystem>();
    FrameEvents(f).PlayerNotReady(*m, who);
  }
  IncrementTurnDisconnect(f, player);
}

void TurnSystem::IncrementTurnDisconnect(Frame& f, int32_t player) {
  Match& m = rules::GetMatch(f);
  MatchPlayer& p = m.Players[static_cast<size_t>(player)];
  p.TurnDisconnects += 1;
  m.TurnData.Disconnects += 1;
  dflog::Debug("[DEBUG] Player[" + std::to_string(player) + "] disconnects in this turn: " +
               std::to_string(p.TurnDisconnects) + ", both players: " + std::to_string(m.TurnData.Disconnects));
  const RuntimeConfig& c = rules::Config(f);
  // The limit itself is still allowed: with a maximum of 3, the fourth disconnect in one turn
  // gives the other player the match.
  if (c.MaxTurnDisconnectsEnabled && p.TurnDisconnects > c.MaxTurnDisconnects)
    rules::EndMatchWithWinner(m, PlayerRef::FromSlot(rules::GetOtherPlayer(player)), MatchEndReason::TurnDisconnectCount);
}

// The ticks are counted even when the time limit is switched off, since the totals and the
// player's TurnDuration grow here too.
void TurnTimerSystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  TurnData& t = m.TurnData;
  t.TimerTicks += 1;
  t.TotalTimerTicks += 1;
  m.Players[static_cast<size_t>(t.Player.Slot())].TurnDuration += 1;
  const RuntimeConfig& c = rules::Config(f);
  // The tick is added before the test, so a duration of 300 ends the turn on the 300th update.
  if (!c.TurnTimerEnabled || t.TimerTicks < c.GetTurnTimerDurationTicks(f)) return;
  // Set before the phase is requested, because TurnEndSystem logs this reason when it starts.
  t.EndReason = TurnEndReason::Time;
  rules::RequestPhase(m, MatchPhase::TurnEnd);
  f.Signal(&ISignalOnBotTurnChanged::OnBotTurnChanged, Bool32(false));
}

// Ends the whole match, not just the turn, in favour of the player who is not on turn. The limit
// is reached at equality: with 600 ticks, the 600th update ends it.
void TurnDisconnectTimerSystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  TurnData& t = m.TurnData;
  t.DisconnectTimerTicks += 1;
  const RuntimeConfig& c = rules::Config(f);
  if (c.MaxTurnDisconnectTimerEnabled && t.DisconnectTimerTicks >= c.GetDisconnectTimerDurationTicks(f))
    rules::EndMatchWithWinner(m, PlayerRef::FromSlot(rules::GetOtherPlayer(t.Player.Slot())),
                              MatchEndReason::DisconnectTime);
}

void TurnEndSystem::OnEnabled(Frame& f) {
  // Comes first because disabling TurnSystem also stops both timers, so neither can run out while
  // the turn is being closed.
  f.SystemDisable<TurnSystem>();
  Match& m = rules::GetMatch(f);
  dflog::Debug("[DEBUG] Turn " + std::to_string(m.TurnData.Number) + " ending for reason of '" +
               std::string(rules::NameOf(m.TurnData.EndReason)) + "'");
  // Goes before the check, which must see any transition that moving the discs sets off; otherwise
  // the next turn could be requested too early.
  ResetDiscs(f);
  StartNextTurnCheck(f, m);
}

// Repeats the check on each update, for the case where transitions were still active when the
// phase began.
void TurnEndSystem::Update(Frame& f) { StartNextTurnCheck(f, rules::GetMatch(f)); }

void TurnEndSystem::StartNextTurnCheck(Frame& f, Match& m) {
  if (!rules::AnySmoothTransitionActive(f)) rules::RequestPhase(m, MatchPhase::TurnStart);
}

void TurnEndSystem::ResetDiscs(Frame& f) {
  // One pass object is shared by all discs of both sides, so it must live outside the loops. Side
  // 0 is handled before side 1, each in disc order.
  rules::RelocationPass pass;
  for (int32_t side = 0; side < Constants::PlayerCount; ++side) {
    for (int32_t d = 0; d < Constants::PlayerDiscCount; ++d) {
      const EntityRef disc = rules::GetDiscEntity(f, side, d);
      rules::RelocateDiscInGoal(f, pass, disc);
    }
  }
  rules::ClearCurveShotFlags(f);
}
