/*
 * Passes challenges from the menus to the chat handler. Each call looks the handler up afresh, so
 * a chat that connects or drops in between is noticed.
 */
#include "client/chat/challenge_player_data.h"

#include "client/chat/chat_instance.h"
#include "client/chat/vkr_main_chat.h"

namespace {

// Null unless a chat exists, has a client and that client can chat.
VKR_MainChat* Handler() {
  ChatInstance* chat = ChatInstance::Existing();
  return chat && chat->Client() && chat->Client()->CanChat() ? chat->chatHandler.Get() : nullptr;
}

}  // namespace

bool ChallegePlayerData::SendMatchRequest(const ChallengeContent& content) {
  VKR_MainChat* handler = Handler();
  return handler && !selectedPlayer.empty() && handler->SendPWFRequestTo(selectedPlayer, content);
}

bool ChallegePlayerData::SendPublicMatch(const ChallengeContent& content, const std::string& channel) {
  VKR_MainChat* handler = Handler();
  return handler && handler->SendPublicMatchMessage(content, channel);
}

int64_t ChallegePlayerData::Now() {
  VKR_MainChat* handler = Handler();
  // Zero stands for no connected chat, not for a real time.
  return handler ? handler->NowMs() : 0;
}
