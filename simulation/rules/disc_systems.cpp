/*
 * Turns player commands into phase requests, with TurnData.DiscSelection carrying the choice from
 * one phase to the next. Selecting a disc leads to DiscPrime, where releasing leads on to
 * DiscLaunch and reselecting leads back to DiscSelect; skipping goes straight to TurnEnd. The
 * command handlers check whose turn it is, while the static methods they call do not and rely on
 * their caller for that.
 */
#include "simulation/rules/disc_systems.h"

#include <string>

#include "platform/log/log.h"
#include "simulation/messages/events.h"
#include "simulation/rules/enum_names.h"
#include "simulation/rules/match_model.h"
#include "simulation/rules/pitch_queries.h"

namespace {

// Commands carry a slot number while the match stores a PlayerRef, so the slot is converted before
// the two are compared.
bool IsTurnOf(const Match& m, int32_t player) { return PlayerRef::FromSlot(player) == m.TurnData.Player; }

}  // namespace

// Clearing the selection on entry keeps a disc chosen earlier from counting as the choice for this
// selection.
void DiscSelectSystem::OnEnabled(Frame& f) { rules::GetMatch(f).TurnData.DiscSelection = TurnData::DiscSelection_None; }

void DiscSelectSystem::OnCommandSelectDisc(Frame& f, int32_t player, int32_t discSelection) {
  if (rules::IsBotTurn(f)) return;
  Match& m = rules::GetMatch(f);
  if (!IsTurnOf(m, player)) {
    dflog::Error("Player[" + std::to_string(player) + "] tried to select a disc while not their turn");
    return;
  }
  // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which is far
  // above the disc count.
  if (static_cast<uint32_t>(discSelection) >= static_cast<uint32_t>(Constants::PlayerDiscCount)) {
    dflog::Error("Invalid discSelection '" + std::to_string(discSelection) + "'");
    return;
  }
  SelectDisc(f, m, discSelection);
}

void DiscSelectSystem::SelectDisc(Frame& f, Match& m, int32_t discSelection) {
  dflog::Debug("[DEBUG] Selecting disc '" + std::to_string(discSelection) + "'");
  m.TurnData.DiscSelection = discSelection;
  rules::RequestPhase(m, MatchPhase::DiscPrime);
  // Must follow the assignment above, because the wall test reads the disc from TurnData.
  if (isDiscCloseToWall(f, m, discSelection)) FrameEvents(f).DiscCloseToWallSelectedEvent(discSelection);
}

bool DiscSelectSystem::isDiscCloseToWall(Frame& f, Match& m, int32_t) {
  const EntityRef disc = rules::GetDiscEntity(f, m.TurnData.Player.Slot(), m.TurnData.DiscSelection);
  return rules::TouchesBoarder(f, disc, rules::Config(f).DistanceToWall);
}

void DiscSelectSystem::OnCommandSkipTurn(Frame& f, int32_t player) {
  Match& m = rules::GetMatch(f);
  if (!IsTurnOf(m, player)) {
    dflog::Error("Player[" + std::to_string(player) + "] tried to skip turn while not their turn");
    return;
  }
  SkipTurn(f, m);
}

void DiscSelectSystem::SkipTurn(Frame& f, Match& m) {
  dflog::Debug("[DEBUG] Skipping Turn");
  m.TurnData.EndReason = TurnEndReason::Skip;
  rules::RequestPhase(m, MatchPhase::TurnEnd);
  rules::ResetFormationSelectedFlags(m);
  rules::ApplyPlayerSelectedFormations(f, Fixed::One);
  rules::MoveBallToCenter(f, Fixed::One);
}

// Priming needs a selected disc; without one the match returns to DiscSelect. Bot turns are
// exempt.
void DiscPrimeSystem::OnEnabled(Frame& f) {
  Match& m = rules::GetMatch(f);
  if (rules::IsBotTurn(f) || rules::IsDiscSelected(m.TurnData)) return;
  rules::LogInvalidDiscSelection("DiscPrimeSystem", m.TurnData.DiscSelection);
  rules::RequestPhase(m, MatchPhase::DiscSelect);
}

void DiscPrimeSystem::OnCommandReleaseDisc(Frame& f, int32_t player) {
  if (rules::IsBotTurn(f)) return;
  Match& m = rules::GetMatch(f);
  if (!IsTurnOf(m, player)) {
    dflog::Error("Player[" + std::to_string(player) + "] tried to release the selected disc while not their turn");
    return;
  }
  ReleaseDisc(f, m);
}

void DiscPrimeSystem::ReleaseDisc(Frame&, Match& m) {
  dflog::Debug("[DEBUG] Releasing disc '" + std::to_string(m.TurnData.DiscSelection) + "'");
  rules::RequestPhase(m, MatchPhase::DiscLaunch);
}

// A command from the player not on turn is dropped without a log entry, unlike a release. The old
// selection stays until DiscSelectSystem::OnEnabled clears it.
void DiscPrimeSystem::OnCommandReselectDisc(Frame& f, int32_t player) {
  Match& m = rules::GetMatch(f);
  if (IsTurnOf(m, player)) ReselectDisc(f, m);
}

void DiscPrimeSystem::ReselectDisc(Frame& f, Match& m) {
  if (rules::IsBotTurn(f)) return;
  dflog::Debug("[DEBUG] Reselecting disc");
  rules::RequestPhase(m, MatchPhase::DiscSelect);
}

// Only the player on turn matters here; when the other one is not ready, the phase stays as it is.
void DiscPrimeSystem::OnPlayerNotReady(Frame& f, Match* m, int32_t player) {
  if (rules::IsBotTurn(f) || !IsTurnOf(*m, player)) return;
  dflog::Debug("[DEBUG] Returning to MatchPhase 'DiscSelect' due to disconnect");
  rules::RequestPhase(*m, MatchPhase::DiscSelect);
}
