/*
 * Plain threshold checks and formatting, whose results depend on the arguments alone.
 */
#include "client/lobby_pages/signal_quality.h"

engine::ui::Color SignalColour(int32_t roundTripMs) {
  if (roundTripMs < 120) return {0, 1, 0, 1};
  if (roundTripMs < 160) return {1, 0.92156863f, 0.015686275f, 1};
  return {1, 0, 0, 1};
}

std::string PingLabel(int32_t roundTripMs) { return std::to_string(roundTripMs) + "ms"; }

bool IsSlowNetwork(const SlowNetworkInput& in) {
  // Both limits are exclusive: exactly 20 ticks, or a round trip equal to maxPingMs, does not
  // count as slow.
  return in.turnTimerTicks > 20 && in.state == GAME_STATE::STARTMATCH && in.connected && in.roundTripMs > in.maxPingMs;
}
