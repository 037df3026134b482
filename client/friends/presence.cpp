/*
 * Answers presence questions from the chat instance that already exists, and holds the display
 * rules the pages share.
 */
#include "client/friends/presence.h"

#include "client/chat/chat_instance.h"

namespace presence {

std::vector<std::string> OnlineNames(const std::string& channel) {
  ChatInstance* chat = ChatInstance::Existing();
  return chat ? chat->GetOnlinePlayers(channel) : std::vector<std::string>{};
}

bool ChatConnected() {
  ChatInstance* chat = ChatInstance::Existing();
  return chat && chat->Client() && chat->Client()->CanChat();
}

engine::ui::Color Mark(bool online, bool inRoom) {
  // The room is tested first because a player in a room is also online.
  if (inRoom) return {1, 0.92156863f, 0.015686275f, 1};
  if (online) return {0, 1, 0, 1};
  return {1, 0, 0, 1};
}

bool CanChallenge(bool online, bool inRoom, bool chatConnected) { return online && !inRoom && chatConnected; }

std::string OnlineLine(const std::string& localized, int count) {
  std::string line = localized;
  // With a count of 3, "#1 online" becomes "3 online", while "Online" without the mark becomes
  // "Online 3".
  const size_t at = line.find("#1");
  if (at == std::string::npos) return line + " " + std::to_string(count);
  return line.replace(at, 2, std::to_string(count));
}

}  // namespace presence
