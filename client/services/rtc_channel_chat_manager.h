#pragma once
// The owner of the chat and call managers; pages that restart the client shut the
// global chat manager down through it.

#include <string_view>

#include "client/services/lumora_rtc_chat_manager.h"
#include "client/services/singleton.h"
#include "platform/engine/ref.h"

class RtcChannelChatManager : public Singleton<RtcChannelChatManager> {
 public:
  static constexpr std::string_view kObjectName = "RtcChannelChatManager";
  engine::Ref<LumoraRtcChatManager> globalChatManager;
};
