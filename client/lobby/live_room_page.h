#pragma once
// The live matches of the lobby: one row per room with a match in progress, with
// its mode, end, watcher count and players, and a button to watch it. The rows
// follow the room client's list while the page is shown, at once on a change and
// every few seconds, and on the refresh button.

#include <string>
#include <vector>

#include "client/api/wire_enums.h"
#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/rooms/room_client.h"

struct LiveRoomData {
  std::string roomName;
  MatchType gameType = MatchType::oneononeBet;
  std::string end;
  int32_t spectatorCount = 0;
  std::vector<std::string> playerNames;
  bool operator==(const LiveRoomData&) const = default;
};

// The rooms of a lobby listing that hold a match: two members or more and the players' names.
std::vector<LiveRoomData> LiveRooms(const std::map<std::string, rooms::RoomInfo>& listing);

class RoomViewItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> gameModeText, endText, spectatorText, playerOne, playerTwo;
  engine::Ref<engine::ui::Button> watchButton, commentatorButton;
  std::string roomName;

  void AssignData(const LiveRoomData& data);
};

class LiveRoomPage : public Page, public rooms::RoomCallbacks {
 public:
  static constexpr double kRefreshSeconds = 5;

  engine::Ref<engine::GameObject> _container;
  engine::Ref<engine::ui::Button> refreshBtn;
  engine::Ref<engine::ui::Text> emptyText;
  std::string rowTemplate = "RoomViewItem";

  void OnToggle(bool on, const StateData& state) override;
  void UpdateList(const std::vector<LiveRoomData>& rooms);
  void OnWatchButtonClick(const std::string& roomName, MatchType matchType, const std::string& tag);
  // Reads the room client's listing again (the refresh button, the timer).
  void ManualRefresh();
  const std::vector<engine::Ref<RoomViewItem>>& Rows() const { return _roomViewItems; }

  void OnRoomListUpdate(const std::vector<rooms::RoomInfo>&) override { ManualRefresh(); }
  void OnJoinedLobby() override { ManualRefresh(); }

 protected:
  void OnAwake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Listen(bool on);
  std::vector<engine::Ref<RoomViewItem>> _roomViewItems;
  rooms::RoomClient* listening_ = nullptr;
  bool shown_ = false;
  double sinceRefresh_ = 0;
};

// The layout types of the live list.
void RegisterLiveRoomTypes();
