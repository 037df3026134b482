#pragma once
// The live matches of the lobby: one row per room with a match in progress, with
// its mode, end, watcher count and players, and a button to watch it. The rows
// follow the room client's list while the page is shown, at once on a change and
// every few seconds, and on the refresh button.

#include <string>
#include <vector>

#include "client/lobby/room_list_page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

// What a player reads for a match type (its wire name is for the servers only).
std::string MatchTypeLabel(MatchType type);
// A live row's end line: when the match ends, or that it is not under way yet.
std::string LiveEndText(const std::string& end);

class RoomViewItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> gameModeText, endText, spectatorText, playerOne, playerTwo;
  engine::Ref<engine::ui::Button> watchButton, commentatorButton;
  std::string roomName;

  void AssignData(const LiveRoomData& data);
};

class LiveRoomPage : public RoomListPage {
 public:
  engine::Ref<engine::GameObject> _container;
  engine::Ref<engine::ui::Button> refreshBtn;
  engine::Ref<engine::ui::Text> emptyText;
  std::string rowTemplate = "RoomViewItem";

  void UpdateList(const std::vector<LiveRoomData>& rooms);
  void OnWatchButtonClick(const std::string& roomName, MatchType matchType, const std::string& tag);
  void Refresh() override;
  // The refresh button's reading of the listing.
  void ManualRefresh() { Refresh(); }
  const std::vector<engine::Ref<RoomViewItem>>& Rows() const { return _roomViewItems; }
  // The privilege of an account that may comment a watched match.
  static constexpr std::string_view kCommentatorPrivilege = "play";
  // The signed-in account holds it.
  static bool MayComment();

 protected:
  void OnAwake() override;
  void OnShown() override;

 private:
  std::vector<engine::Ref<RoomViewItem>> _roomViewItems;
};

// The layout types of the live list.
void RegisterLiveRoomTypes();
