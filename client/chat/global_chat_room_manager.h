#pragma once
// The global chat room's manager on the chat's own object: joining or hosting the
// room is joining the relay's "Global" room (the relay hosts it), leaving is leaving
// it. While it is left, private records and play requests go through the chat
// service, and the player's presence is the chat service's.

#include "client/services/lumora_rtc_chat_manager.h"

class GlobalChatRoomManager : public LumoraRtcChatManager {
 public:
  void Join() override;
  void Create() override;
  void Leave() override;
};
