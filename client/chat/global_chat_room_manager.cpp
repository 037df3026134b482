/*
 * Passes joining, hosting and leaving to the chat instance, and does nothing while no such
 * instance exists.
 */
#include "client/chat/global_chat_room_manager.h"

#include "client/chat/chat_instance.h"

void GlobalChatRoomManager::Join() {
  if (ChatInstance* chat = ChatInstance::Existing()) chat->JoinGlobalRoom();
}

void GlobalChatRoomManager::Create() { Join(); }

void GlobalChatRoomManager::Leave() {
  if (ChatInstance* chat = ChatInstance::Existing()) chat->LeaveGlobalRoom();
}
