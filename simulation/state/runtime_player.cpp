/*
 * Moves a player record to and from bytes through one Serialize, whose call order is the layout
 * for both directions. GetPlayerData returns null when the frame's entry is not a RuntimePlayer.
 */
#include "simulation/state/runtime_player.h"

#include "platform/log/log.h"

void RuntimePlayer::Serialize(sim::BitStream& s) {
  dflog::Debug("[DEBUG] RuntimePlayer");
  s.Serialize(ID);
  s.Serialize(Player);
  s.Serialize(Nickname);
  s.Serialize(Prize);
  s.Serialize(KeelsonUserId);
  s.Serialize(IsBot);
}

std::vector<uint8_t> RuntimePlayer::ToByteArray(const RuntimePlayer& player) {
  return sim::WriteByteForm(player, "RuntimePlayer");
}

std::optional<RuntimePlayer> RuntimePlayer::FromByteArray(std::span<const uint8_t> data) {
  return sim::ReadByteForm<RuntimePlayer>(data, "RuntimePlayer");
}

const RuntimePlayer* GetPlayerData(const Frame& f, int32_t player) {
  return dynamic_cast<const RuntimePlayer*>(f.GetPlayerData(player));
}
