#pragma once
// What the network session needs of the screens around it, kept as small
// interfaces so the screens (the matchmaking page, the reconnection widget,
// the reachability probe) live in their own library above this one.

#include <functional>
#include <string>
#include <vector>

#include "client/api/api_records.h"
#include "client/match/match_records.h"
#include "platform/engine/event.h"

// The matchmaking screen as the session drives it.
class MatchmakingScreen {
 public:
  virtual ~MatchmakingScreen() = default;
  // The game server's create-match answer: the match number and the prizes.
  virtual void SetMatchDetails(const APIResponse::CreateMatchResponse& answer) = 0;
  virtual void UpdatePlayerLable(const std::vector<PlayerMatchData>& players) = 0;
  // The status line and whether the back button may leave (rejoin, watch).
  virtual void SetMatchObject(const std::string& label, bool rejoin, bool show) = 0;
  // The loading line: a key's text, then `extension` as it stands (a count, say).
  virtual void SetLoadingText(const std::string& key, const std::string& extension) = 0;
  // A search or a match start is under way on this screen.
  virtual bool OnProcessing() const = 0;
  // Stops the screen's waiting watcher, with why.
  virtual void StopWatcher(const std::string& reason) = 0;
};

namespace lobby {

// The screen shown now, or null; the screen sets itself while it is alive.
MatchmakingScreen* Screen();
void SetScreen(MatchmakingScreen* screen);

// Reachability: raised by the reachability probe and by the session itself.
engine::Event<bool>& OnInternetStatusChanged();
// The no-internet pop-up's retry button, and the main menu's no-internet button.
engine::Event<>& OnRetryReconnect();
// What the session tells the main menu ("offline", "online"...); the menu listens.
engine::Event<const std::string&>& OnMainMenuEvent();
// A league room of this player's opened and waits for a member: its name, to announce.
engine::Event<const std::string&>& OnLeagueRoomOpened();

}  // namespace lobby
