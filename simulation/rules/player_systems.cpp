/*
 * Marks a player's record once his data arrives, which WaitingForPlayersSystem requires of both
 * players before the match goes on.
 */
#include "simulation/rules/player_systems.h"

#include <string>

#include "platform/log/log.h"
#include "simulation/state/runtime_player.h"
#include "simulation/rules/match_model.h"

void PlayerSystem::OnPlayerDataSet(Frame& f, PlayerRef player) {
  const int32_t slot = player.Slot();
  // Slots without a player record are ignored, which keeps the index below in range.
  if (slot < 0 || slot >= Constants::PlayerCount) return;
  MatchPlayer& p = rules::GetMatch(f).Players[static_cast<size_t>(slot)];
  p.PlayerRef = slot;
  p.HasPlayerData = true;
  // Null for absent data or another type; the log then shows an empty name, and the player still
  // counts as having data.
  const auto* data = dynamic_cast<const RuntimePlayer*>(f.GetPlayerData(slot));
  dflog::Info("Player[" + std::to_string(slot) + "] data: " + (data && data->Nickname ? *data->Nickname : std::string()));
}
