#pragma once
// The players this player has blocked in the chat, kept on the phone per player:
// their public lines and private texts are not shown and their challenges are
// turned down without a question.

#include <string>

namespace chat_block {

bool IsBlocked(const std::string& localId, const std::string& player);
void SetBlocked(const std::string& localId, const std::string& player, bool blocked);

}  // namespace chat_block
