/*
 * Makes one pass over the room's player map and skips inactive members and those without a tag, so
 * an empty room gives 0.
 */
#include "client/lobby_pages/watcher_count.h"

#include <string>
#include <variant>

#include "client/api/wire_enums.h"
#include "platform/rooms/room_types.h"

int32_t WatcherCount(const rooms::Room& room) {
  int32_t count = 0;
  for (const auto& entry : room.Players) {
    const rooms::Player& p = entry.second;
    if (!p.IsActive) continue;
    const auto it = p.CustomProperties.find(kPlayerTagKey);
    if (it == p.CustomProperties.end()) continue;
    // A tag that is not a string makes get_if return null, so that member is passed over and
    // nothing throws.
    const auto* tag = std::get_if<std::string>(&it->second);
    if (tag && (*tag == PlayerTag::WATCHER || *tag == PlayerTag::COMMENTATOR)) ++count;
  }
  return count;
}
