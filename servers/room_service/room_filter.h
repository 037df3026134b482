#pragma once
// Whether a room's lobby listing satisfies a structured filter. Only listed
// properties are visible to a filter: a key the room does not list never
// matches, whatever the predicate, so a search cannot see private values.

#include <string>
#include <vector>

#include "platform/rooms/protocol/types.h"

namespace roomsrv {

bool Matches(const rooms::Filter& filter, const rooms::Properties& props, const std::vector<std::string>& listed);

// The properties a lobby shows of a room.
rooms::Properties ListedProperties(const rooms::Properties& props, const std::vector<std::string>& listed);

}  // namespace roomsrv
