#pragma once
// The call manager of voice and video calls. Only its lifetime matters so far: the
// game manager destroys its object when the player logs out.

#include "client/services/singleton.h"

class LumoraRtcChatManager : public Singleton<LumoraRtcChatManager> {
 public:
  static constexpr std::string_view kObjectName = "LumoraRtcChatManager";
  bool autoConnect = false;
};
