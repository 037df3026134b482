#pragma once
// How the connection's quality is judged and shown: the signal colour of a round-trip
// time, its label, and when a running match counts as slow.

#include <cstdint>
#include <string>

#include "client/services/game_state.h"
#include "platform/engine/ui/ui_types.h"

// Green below 120 ms, yellow from 120 to 159 ms, red from 160 ms.
engine::ui::Color SignalColour(int32_t roundTripMs);
// "87ms"
std::string PingLabel(int32_t roundTripMs);

struct SlowNetworkInput {
  int32_t turnTimerTicks = 0;  // TimerTicks of the match's turn
  GAME_STATE state = GAME_STATE::MAIN_MENU;
  bool connected = false;      // the room client
  int32_t roundTripMs = 0;
  int32_t maxPingMs = 20;
};
// The turn timer has run past 20 ticks of a started match, the room client is
// connected and the round trip exceeds the limit.
bool IsSlowNetwork(const SlowNetworkInput& in);
