#pragma once
// Who is online comes from the chat service: the players subscribed to a chat
// channel with the local player. The marks and the challenge button follow it.

#include <string>
#include <vector>

#include "platform/engine/ui/ui_types.h"

namespace presence {

inline constexpr const char* kChannel = "Global";

// The names online on `channel` now, without the local player (none without a chat).
std::vector<std::string> OnlineNames(const std::string& channel = kChannel);
bool ChatConnected();

// The mark of a row: red offline, green online, yellow online in a room.
engine::ui::Color Mark(bool online, bool inRoom);
// A challenge goes only to a player online and not in a match, over a connected chat.
bool CanChallenge(bool online, bool inRoom, bool chatConnected);
// "General.Online" with "#1" replaced by the count.
std::string OnlineLine(const std::string& localized, int count);

}  // namespace presence
