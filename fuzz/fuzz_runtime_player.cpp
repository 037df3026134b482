// Any bytes either decode to a RuntimePlayer whose byte form decodes the same, or are rejected.
#include <cstdlib>

#include "platform/log/log.h"
#include "simulation/state/runtime_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const auto player = RuntimePlayer::FromByteArray({data, size});
  if (!player) return 0;
  const auto again = RuntimePlayer::FromByteArray(RuntimePlayer::ToByteArray(*player));
  if (!again || again->ID != player->ID || again->Nickname != player->Nickname || again->Player != player->Player ||
      again->KeelsonUserId != player->KeelsonUserId || again->IsBot != player->IsBot) {
    std::abort();
  }
  return 0;
}
