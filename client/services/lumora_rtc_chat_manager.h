#pragma once
// The global chat room's manager as pages below the chat reach it (through
// RtcChannelChatManager): the chat gives what joining, hosting and leaving the room
// do. The matchmaking page hosts the room again after a cancelled match and leaves it
// once a match is found; the game manager destroys its object when the player logs out.

#include "client/services/singleton.h"

class LumoraRtcChatManager : public Singleton<LumoraRtcChatManager> {
 public:
  static constexpr std::string_view kObjectName = "LumoraRtcChatManager";
  // Whether the room is wanted: joined now and joined again after a loss.
  bool autoConnect = false;

  virtual void Join() {}
  virtual void Create() {}
  virtual void Leave() {}
};
