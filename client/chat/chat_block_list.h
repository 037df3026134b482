#pragma once
// The players this player has blocked in the chat, kept on the phone per player.
// The chat service holds the list too (it is sent after each connect and on each
// change), and keeps their public lines, history and private records from this
// player; the phone also hides anything of theirs that still arrives.

#include <string>
#include <vector>

namespace chat_block {

bool IsBlocked(const std::string& localId, const std::string& player);
void SetBlocked(const std::string& localId, const std::string& player, bool blocked);
std::vector<std::string> Blocked(const std::string& localId);

}  // namespace chat_block
