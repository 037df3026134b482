/*
 * Runs the two kick modes on top of a shared set-up step. Enabling a mode places both sides and
 * requests the round's start; from then on Update calls CheckPhase, which hands a starting turn to
 * NewTurnStarted, and that places ball, kicker and defender and advances GameTurn. The shoot-out
 * judges its tally in Update after the set-up, whereas the knockout judges in NewTurnStarted
 * before it. KickState holds the chosen set-up and the score from before the kicks, to which the
 * deciding goal is added when a mode ends the match.
 */
#include "simulation/rules/kick_mode_systems.h"

#include <cstdlib>
#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/messages/signals.h"
#include "simulation/rules/match_model.h"

namespace {

// Half a second, the same time MoveBall takes, so discs and ball glide equally long.
constexpr Fixed kKickSetupDuration = Fixed::FromRaw(32768);

void PlaceBothSides(Frame& f, const Formation& formation) {
  for (int32_t p = 0; p < Constants::PlayerCount; ++p) rules::ApplyFormation(f, p, formation, kKickSetupDuration);
}

// A kick the bot had begun is over when the mode ends or changes under it.
void EndBotTurn(Frame& f) { Signals(f).OnBotTurnChanged(Bool32(false)); }

}  // namespace

FixedVector2 TrickshotSystem::KickSpot(FixedVector2 ballPosition, int32_t gameTurn) {
  return gameTurn % 2 != 0 ? ballPosition : -ballPosition;
}

void Serialize(sim::StateStream& s, KickState& k) {
  s.Serialize(k.Selected);
  s.Serialize(k.LastP1Score);
  s.Serialize(k.LastP2Score);
  s.Serialize(k.KnockoutKicks);
}

// Created on first use and shared by both modes, so a knockout after a shoot-out starts from the
// set-up last selected there.
KickState& TrickshotSystem::State(Frame& f) { return *f.GetOrAddSingleton<KickState>(); }

std::vector<const Formation*> TrickshotSystem::PenaltyFormations(Frame& f) {
  const FormationList* list = rules::GetFormationList(f);
  return list ? list->GetFormationsByGroup(f.Assets(), 1) : std::vector<const Formation*>{};
}

// A selected index outside the list is only logged and moves nobody; the round's start is
// requested either way.
void TrickshotSystem::OnEnabled(Frame& f) {
  const std::vector<const Formation*> setups = PenaltyFormations(f);
  const int32_t selected = State(f).Selected;
  if (selected >= 0 && selected < static_cast<int32_t>(setups.size()))
    PlaceBothSides(f, *setups[static_cast<size_t>(selected)]);
  else
    dflog::Error("[DEBUG] No penalty formation " + std::to_string(selected) + " among " +
                 std::to_string(setups.size()) + " of group 1");
  rules::RequestPhase(rules::GetMatch(f), MatchPhase::RoundStart);
}

// Must hold for just one step per turn, since every successful set-up advances GameTurn.
void TrickshotSystem::CheckPhase(Frame& f, Match& m) {
  if (m.Phase == MatchPhase::TurnStart && m.NextPhase != MatchPhase::TurnStart) NewTurnStarted(f, m);
}

// An even turn draws a new set-up and the odd turn after it reuses it: turn 4 draws, turn 5 plays
// the same formation with the ball spot unmirrored.
void TrickshotSystem::NewTurnStarted(Frame& f, Match& m) {
  if (m.GameplayInfo.GameTurn % 2 != 0) SwicthFormation(f, m);
  else SetFormation(f, m);
}

void TrickshotSystem::SetFormation(Frame& f, Match& m) {
  const int32_t count = static_cast<int32_t>(PenaltyFormations(f).size());
  // Returning here leaves GameTurn as it was and avoids a draw from an empty range.
  if (count == 0) {
    dflog::Error("[DEBUG] No penalty formation to set up the kick");
    return;
  }
  State(f).Selected = f.RNG().Next(0, count);
  SwicthFormation(f, m);
}

void TrickshotSystem::SwicthFormation(Frame& f, Match& m) {
  const std::vector<const Formation*> setups = PenaltyFormations(f);
  const int32_t selected = State(f).Selected;
  if (selected < 0 || selected >= static_cast<int32_t>(setups.size())) {
    dflog::Error("[DEBUG] No penalty formation " + std::to_string(selected) + " to set up the kick");
    return;
  }
  const Formation& setup = *setups[static_cast<size_t>(selected)];
  GameplayInfo& info = m.GameplayInfo;
  const int32_t kicker = m.TurnData.Player.Slot();
  // GetOtherPlayer gives -1 when the kicker is neither 0 nor 1, hence the separate checks before
  // each side is placed.
  const int32_t defender = rules::GetOtherPlayer(kicker);
  const FixedVector2 spot = KickSpot(setup.BallPosition, info.GameTurn);
  MoveBall(f, spot);
  dflog::Error("[DEBUG] Penalty formation " + std::to_string(selected) + " ball at " + spot.ToString());
  if (kicker >= 0) rules::ApplyFormation(f, kicker, GetKickFormation(), kKickSetupDuration);
  if (defender >= 0) rules::ApplyFormation(f, defender, setup, kKickSetupDuration);
  // Sent before the two lines below it, because it carries the scorer of the previous kick and the
  // turn number before the increment.
  FrameEvents(f).PenaltyTurnChange(PlayerRef::FromSlot(defender), m.RoundData.ScoringPlayer,
                                   static_cast<uint8_t>(info.GameTurn));
  m.RoundData.ScoringPlayer = PlayerRef::None();
  info.GameTurn += 1;
}

// Puts the match score aside and restarts both scores at 0, so that during the shoot-out they
// count penalty goals alone; Finish brings the old score back.
void PenaltySystem::OnEnabled(Frame& f) {
  TrickshotSystem::OnEnabled(f);
  Match& m = rules::GetMatch(f);
  KickState& k = State(f);
  k.LastP1Score = m.Players[0].Score;
  k.LastP2Score = m.Players[1].Score;
  m.Players[0].Score = 0;
  m.Players[1].Score = 0;
}

void PenaltySystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  // A starting turn's kick is set up before the tally is judged, so that n
  // counts the kick about to be taken: with a 3-0 lead after six kicks the
  // seventh set-up ends the shoot-out, and a lead after eight kicks still lets
  // kicks nine and ten be taken.
  CheckPhase(f, m);
  const int32_t n = m.GameplayInfo.GameTurn;
  const int32_t s0 = m.Players[0].Score;
  const int32_t s1 = m.Players[1].Score;
  if (n == 10) {
    UpdateGamePhase(f, Deciding);
  } else if (n == 9) {
    UpdateGamePhase(f, LastRound);
  } else if (n >= MaxTurn + 1 && s0 == s1) {
    // Reached when n is 11 or more and the score is level: ten kicks are done and the eleventh
    // set-up has been counted.
    m.TurnData.EndReason = TurnEndReason::Time;
    rules::RequestPhase(m, MatchPhase::RoundEnd);
    EndBotTurn(f);
    UpdateGameMode(f, m, Gameplay::Knockout);
  } else if (s0 != s1) {
    const int32_t loser = s0 < s1 ? 0 : 1;
    // Integer division: n = 8 leaves 5 - 4 = 1 chance, so a lead of 2 is out of reach, while n = 7
    // leaves 5 - 3 = 2.
    const int32_t chances = 5 - n / 2;
    if (n == 11) dflog::Error("GAME IS OVER BY PENALTY TURN");
    // A trailing side that is on turn still gets its kick before the lead is judged. At n = 11 the
    // branch below ends the match even then.
    if (std::abs(s0 - s1) > chances && m.TurnData.Player.Slot() != loser) {
      dflog::Error("GAME IS OVER BY NoChance score dif: " + std::to_string(std::abs(s0 - s1)) +
                   " Turn CHANCE: " + std::to_string(chances));
      Finish(f, m, loser);
    } else if (n == 11) {
      Finish(f, m, loser);
    }
  }
}

// Adds a single goal for the winner to the score from before the shoot-out: after 2-2 and a
// shoot-out lost by player 0, the result is 2-3. The scores must be written before EndMatch, which
// reads the winner from them, and disabling the system keeps Update from judging them as penalty
// goals.
void PenaltySystem::Finish(Frame& f, Match& m, int32_t loser) {
  const KickState& k = State(f);
  m.Players[0].Score = k.LastP1Score + (loser == 0 ? 0 : 1);
  m.Players[1].Score = k.LastP2Score + (loser == 1 ? 0 : 1);
  f.SystemDisable<PenaltySystem>();
  EndBotTurn(f);
  rules::EndMatch(f, MatchEndReason::Normal);
}

void KnockoutSystem::OnEnabled(Frame& f) {
  TrickshotSystem::OnEnabled(f);
  Match& m = rules::GetMatch(f);
  // Taken from the saved record, not from the players' current scores. If regular time left no
  // record, the values of a default one are used.
  const GameplayInfo regular = rules::GetGameplayRecords(f, m, Gameplay::RegularTime);
  KickState& k = State(f);
  k.LastP1Score = regular.P1Score;
  k.LastP2Score = regular.P2Score;
  k.KnockoutKicks = 0;
  dflog::Error("score knockout started: " + std::to_string(k.LastP1Score) + " | " + std::to_string(k.LastP2Score));
}

void KnockoutSystem::OnDisabled(Frame&) { dflog::Debug("[TRACE] KnockoutSystem Disabled"); }

void KnockoutSystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  if (m.GameplayInfo.GameTurn > MaxTurn) m.GameplayInfo.GameTurn = 0;
  CheckPhase(f, m);
}

void KnockoutSystem::NewTurnStarted(Frame& f, Match& m) {
  GameplayInfo& info = m.GameplayInfo;
  const int32_t n = info.GameTurn;
  int32_t s0 = m.Players[0].Score;
  int32_t s1 = m.Players[1].Score;
  KickState& k = State(f);
  // Level after every kick allowed: the lot gives one side the deciding goal.
  const bool byLot = s0 == s1 && k.KnockoutKicks >= MaxKnockoutKicks;
  if (byLot) {
    // The extra goal goes to the local copies, so the scores differ from here on and the common
    // ending below applies.
    const int32_t winner = f.RNG().Next(0, 2);
    dflog::Info("Knockout level after " + std::to_string(k.KnockoutKicks) + " kicks: player " +
                std::to_string(winner) + " wins by lot");
    (winner == 0 ? s0 : s1) += 1;
  }
  // A lead is judged only on an even turn above 1: at n = 3 a 1-0 lead waits for another kick.
  if (byLot || (n > 1 && n % 2 == 0 && s0 != s1)) {
    dflog::Error("KNOCKOUT score data: last: " + std::to_string(k.LastP1Score) + "|" + std::to_string(k.LastP2Score) +
                 "  current: " + std::to_string(s0) + "|" + std::to_string(s1));
    // The record keeps the knockout's own score and is saved before the players' scores are
    // replaced by the match result.
    info.P1Score = s0;
    info.P2Score = s1;
    rules::AddGameplayInfo(f, m, info);
    // The scores cannot be level here, so exactly one side gains a goal: 2-2 before the kicks and
    // 4-3 in them gives 3-2.
    m.Players[0].Score = k.LastP1Score + (s0 >= s1 ? 1 : 0);
    m.Players[1].Score = k.LastP2Score + (s1 >= s0 ? 1 : 0);
    f.SystemDisable<KnockoutSystem>();
    EndBotTurn(f);
    rules::EndMatch(f, MatchEndReason::Normal);
    return;
  }
  // Counted before the set-up is tried, so the limit is reached even if no formation can be
  // placed.
  k.KnockoutKicks += 1;
  TrickshotSystem::NewTurnStarted(f, m);
}
