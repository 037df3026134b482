/*
 * Runs the formation choice from its start to the end of the phase. Enabling the select system
 * clears both players' flags and, if configured, starts a countdown held in the match. A player's
 * choice or keep sets his flag. The phase ends through EndFormationSelectPhase, either when all
 * flags are set or when the countdown runs out.
 */
#include "simulation/rules/formation_systems.h"

#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/turn_systems.h"

void FormationSelectSystem::OnEnabled(Frame& f) {
  // No turn may end by time while the players choose.
  f.SystemDisable<TurnSystem>();
  Match& m = rules::GetMatch(f);
  rules::ResetFormationSelectedFlags(m);
  const RuntimeConfig& c = rules::Config(f);
  if (c.FormationSelectCountdownEnabled) {
    // Set before the countdown system is enabled, because its Update counts this value down.
    m.FormationSelectCountdownTicks = c.GetFormationSelectCountdownDurationTicks(f);
    f.SystemEnable<FormationSelectCountdownSystem>();
  }
}

void FormationSelectSystem::OnDisabled(Frame& f) {
  f.SystemDisable<FormationSelectCountdownSystem>();
  rules::ResetFormationSelectedFlags(rules::GetMatch(f));
}

// The first valid choice stands and a later one is dropped silently. An invalid index is logged
// but leaves the flag unset, so the player can choose again. The player number must be a valid
// slot, as it is used as an index unchecked.
void FormationSelectSystem::OnCommandSelectFormation(Frame& f, int32_t player, int32_t formationSelection) {
  Match& m = rules::GetMatch(f);
  MatchPlayer& p = m.Players[static_cast<size_t>(player)];
  if (p.FormationSelected) return;
  if (formationSelection < 0 || formationSelection >= rules::FormationCount(f)) {
    dflog::Error("Invalid formationSelection '" + std::to_string(formationSelection) + "' given by Player[" +
                 std::to_string(player) + "]");
    return;
  }
  dflog::Debug("[DEBUG] Player[" + std::to_string(player) + "] selected formation '" +
               std::to_string(formationSelection) + "'");
  // Stored before the flag is handled, since that call may already end the phase.
  p.FormationSelection = formationSelection;
  HandleFormationSelected(f, m, p);
}

// Leaves FormationSelection as it was, which is what keeps the old formation.
void FormationSelectSystem::OnCommandKeepFormation(Frame& f, int32_t player) {
  Match& m = rules::GetMatch(f);
  MatchPlayer& p = m.Players[static_cast<size_t>(player)];
  if (p.FormationSelected) {
    dflog::Error("Player[" + std::to_string(player) + "] has already selected a formation");
    return;
  }
  dflog::Debug("[DEBUG] Player[" + std::to_string(player) + "] kept current formation");
  HandleFormationSelected(f, m, p);
}

void FormationSelectSystem::HandleFormationSelected(Frame& f, Match& m, MatchPlayer& player) {
  player.FormationSelected = true;
  // Raised before the check for all players, so the last player's event also precedes the end of
  // the phase.
  FrameEvents(f).PlayerSelectedFormation(m, rules::HandleOf(player));
  if (!rules::TrueForAllPlayers(m, rules::PlayerPredicates::FormationSelected)) return;
  dflog::Debug("[DEBUG] All players have selected formations");
  rules::EndFormationSelectPhase(m);
}

void FormationSelectCountdownSystem::OnEnabled(Frame&) { dflog::Debug("[DEBUG] Formation selection countdown starting"); }

void FormationSelectCountdownSystem::Update(Frame& f) {
  Match& m = rules::GetMatch(f);
  // Counted down before the test: a start of 3 ends the phase on the third update, a start of 0 or
  // less on the first.
  m.FormationSelectCountdownTicks -= 1;
  if (m.FormationSelectCountdownTicks > 0) return;
  dflog::Debug("[DEBUG] Formation selection countdown finished");
  // Only logs; a player without a choice needs no change, because his earlier selection is still
  // stored.
  for (int32_t i = 0; i < Constants::PlayerCount; ++i) {
    if (!m.Players[static_cast<size_t>(i)].FormationSelected)
      dflog::Debug("[DEBUG] Player[" + std::to_string(i) +
                   "] did not select a formation and will keep the one they had before");
  }
  rules::EndFormationSelectPhase(m);
}
