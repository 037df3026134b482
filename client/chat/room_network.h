#pragma once
// Where the chat rooms' networks go: the signalling relay beside the game backend,
// on its host, over the same TLS and trust, as the logged-in player.

#include <optional>

#include "platform/rtc/network.h"

std::optional<rtc::NetworkSettings> ChatRoomNetworkSettings();
