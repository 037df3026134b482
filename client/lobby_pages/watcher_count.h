#pragma once
// How many people watch a room: the active members tagged as watchers or
// commentators in their "TG" player property. Players and the observer service are
// not counted, whatever the size of the room.

#include <cstdint>

namespace rooms {
struct Room;
}

inline constexpr const char* kPlayerTagKey = "TG";

int32_t WatcherCount(const rooms::Room& room);
