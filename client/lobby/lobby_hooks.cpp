#include "client/lobby/lobby_hooks.h"

namespace {
MatchmakingScreen* gScreen = nullptr;
}

namespace lobby {

MatchmakingScreen* Screen() { return gScreen; }
void SetScreen(MatchmakingScreen* screen) { gScreen = screen; }

engine::Event<bool>& OnInternetStatusChanged() {
  static engine::Event<bool> event;
  return event;
}

engine::Event<>& OnRetryReconnect() {
  static engine::Event<> event;
  return event;
}

engine::Event<const std::string&>& OnMainMenuEvent() {
  static engine::Event<const std::string&> event;
  return event;
}

engine::Event<const std::string&>& OnLeagueRoomOpened() {
  static engine::Event<const std::string&> event;
  return event;
}

}  // namespace lobby
