/*
 * Covers the match from its initial state through waiting and countdown to its end.
 * InitializationSystem fills the records the others rely on, ReadySystem keeps the ready flags
 * current, and the waiting and countdown systems count steps until they request the next phase or
 * end the match. None of them changes Phase once the match is set up; they leave requests for the
 * phase machine. MatchEndSystem finally stops the systems that could still act on a finished
 * match.
 */
#include "simulation/rules/phase_systems.h"

#include <stdexcept>
#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/formation_systems.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/match_time.h"
#include "simulation/rules/turn_systems.h"

void InitializationSystem::OnInit(Frame& f) {
  dflog::Debug("[DEBUG] Initializing");
  // Step counts and formation numbers below divide by and index into these.
  if (const std::string problem = rules::CheckMatchSetup(f); !problem.empty())
    dflog::Error("The match cannot be played: " + problem);
  Match& m = rules::GetMatch(f);
  // Both fields get the same value, so the phase machine starts in this phase with no change
  // pending.
  m.NextPhase = MatchPhase::WaitingForPlayers;
  m.Phase = MatchPhase::WaitingForPlayers;
  const RuntimeConfig& c = rules::Config(f);
  m.StartCountdownTicks = c.StartCountdownEnabled ? c.GetStartCountdownDurationTicks(f) : -1;
  m.Winner = PlayerRef::None();
  m.EndReason = MatchEndReason::None;
  m.GameplayRecords.Clear();
  Stadium& s = rules::GetStadium(f);
  for (int32_t i = 0; i < Constants::PlayerCount; ++i) {
    dflog::Debug("[DEBUG] Initializing Player[" + std::to_string(i) + "]");
    MatchPlayer& p = m.Players[static_cast<size_t>(i)];
    p.FormationSelection = 0;
    p.PlayerRef = i;
    p.Score = 0;
    p.TurnDisconnects = 0;
    p.TurnDuration = 0;
    for (int32_t d = 0; d < Constants::PlayerDiscCount; ++d) {
      // A slot whose entity has no Disc is skipped. The stadium's disc entities must exist by now,
      // or their discs keep unset indexes.
      if (Disc* disc = f.Get<Disc>(s.Players[static_cast<size_t>(i)].DiscEntities[static_cast<size_t>(d)])) {
        // Gives each disc its own number across both players: with N discs each, player 0 has 0 to
        // N - 1 and player 1 has N to 2N - 1.
        disc->CollisionPriority = i * Constants::PlayerDiscCount + d;
        disc->Index = d;
        disc->Player = i;
      }
    }
    dflog::Debug("[DEBUG] Player[" + std::to_string(i) + "] Initialization Complete");
  }
  m.RoundData.Number = 0;
  m.RoundData.ScoringPlayer = PlayerRef::None();
  m.RoundData.Foul = false;
  m.RoundData.GoalCelibrationEndFrame = 0;
  TurnData& t = m.TurnData;
  // Counting starts below the first turn, which IsFirstTurn recognises as number 1.
  t.Number = 0;
  // Drawn from the frame's own generator; an outside source of randomness could make peers
  // disagree on who starts.
  t.StartingPlayer = f.RNG().Next(0, 2);
  dflog::Debug("[DEBUG] Randomly chosen Player[" + std::to_string(t.StartingPlayer) + "] to go first");
  t.DiscSelection = TurnData::DiscSelection_None;
  t.DisconnectTimerTicks = 0;
  t.Disconnects = 0;
  t.TimerTicks = 0;
  t.Player = PlayerRef::None();
  t.EndReason = TurnEndReason::None;
  dflog::Debug("[DEBUG] Initialization Complete");
}

void ReadySystem::Update(Frame& f) {
  // Presence is judged on verified steps only, so a predicted input cannot flip a player's
  // readiness.
  if (!f.IsVerified()) return;
  Match& m = rules::GetMatch(f);
  for (int32_t p = 0; p < Constants::PlayerCount; ++p) {
    MatchPlayer& player = m.Players[static_cast<size_t>(p)];
    // A player is ready once he is present and his data has arrived, in either order.
    const bool present = (f.GetPlayerInputFlags(p) & sim::kInputPlayerNotPresent) == 0;
    const bool ready = present && f.GetPlayerData(p) != nullptr;
    // Signals are raised on a change, not on every step. A player who leaves goes back to not
    // ready and is signalled again on return.
    if (ready == static_cast<bool>(player.Ready)) continue;
    player.Ready = ready;
    if (ready) {
      f.Signal(&ISignalOnPlayerReady::OnPlayerReady, &m, p);
      dflog::Error("[DEBUG] ready system");
    } else {
      f.Signal(&ISignalOnPlayerNotReady::OnPlayerNotReady, &m, p);
    }
  }
}

// Needs both conditions for both players: being ready now, and having had the data recorded by
// PlayerSystem.
void WaitingForPlayersSystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  if (rules::TrueForAllPlayers(m, rules::PlayerPredicates::IsReady) &&
      rules::TrueForAllPlayers(m, rules::PlayerPredicates::HasPlayerData)) {
    rules::RequestPhase(m, MatchPhase::SetupComplete);
    // Switches itself off at once, so it cannot count or request again before the phase machine
    // leaves the phase.
    f.SystemDisable<WaitingForPlayersSystem>();
    return;
  }
  m.InitData.TimerTicks += 1;
  // At rate 60, 59 steps still show 60, step 60 shows 59, and step 3600 shows 0 and ends the
  // match. A rate of 0 yields 0 and ends it on the first step.
  const int32_t left = rules::WaitingSecondsLeft(m.InitData.TimerTicks, f.UpdateRate());
  FrameEvents(f).WaitingPlayerData(left);
  if (left <= 0) {
    rules::EndMatch(f, MatchEndReason::NotReady);
    f.SystemDisable<WaitingForPlayersSystem>();
  }
}

void MatchStartSystem::OnEnabled(Frame& f) {
  if (rules::Config(f).StartCountdownEnabled) {
    f.SystemEnable<StartCountdownSystem>();
    return;
  }
  dflog::Debug("[DEBUG] Match starting countdown disabled, jumping straight into the first round");
  rules::RequestPhase(rules::GetMatch(f), MatchPhase::RoundStart);
}

// Stops the countdown on leaving the phase for whatever reason, including a match that ends while
// it runs.
void MatchStartSystem::OnDisabled(Frame& f) { f.SystemDisable<StartCountdownSystem>(); }

void StartCountdownSystem::OnEnabled(Frame&) { dflog::Debug("[DEBUG] Match start countdown starting"); }

void StartCountdownSystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  // A start value of N finishes on the Nth update; 0 or less finishes on the first.
  m.StartCountdownTicks -= 1;
  if (m.StartCountdownTicks > 0) return;
  dflog::Debug("[DEBUG] Match start countdown finished");
  rules::RequestPhase(m, MatchPhase::RoundStart);
}

// The constructor leaves this system disabled, so the setting decides here whether it ever counts.
void DeadlineSystem::OnInit(Frame& f) {
  if (rules::Config(f).DeadlineEnabled) f.SystemEnable<DeadlineSystem>();
  else f.SystemDisable<DeadlineSystem>();
}

void DeadlineSystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  m.TurnData.DeadlineTicks += 1;
  if (m.TurnData.DeadlineTicks >= rules::Config(f).GetDeadlineDurationTicks(f)) rules::EndMatch(f, MatchEndReason::Timeout);
}

// The phase table does not list these systems, so leaving the previous phase does not switch them
// off through it.
void MatchEndSystem::OnEnabled(Frame& f) {
  f.SystemDisable<TurnSystem>();
  f.SystemDisable<FormationSelectCountdownSystem>();
  f.SystemDisable<TurnDisconnectTimerSystem>();
  // The result is final, so the deadline has nothing left to decide.
  f.SystemDisable<DeadlineSystem>();
  // Winner and EndReason must be set before this phase is entered; they are only reported here.
  const Match& m = rules::GetMatch(f);
  dflog::Debug("[DEBUG] Match ended with winner of " + m.Winner.ToString() + " for reason of " +
               std::string(rules::NameOf(m.EndReason)));
}
