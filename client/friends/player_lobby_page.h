#pragma once
// The players' lobby: while the page is shown the player is in one shared room of the
// room service with everyone else on it, and the page lists who is there, once a
// second and whenever someone comes or goes (a player who stays keeps the same row,
// each with a challenge); hiding the page leaves the room. The room is never a match's: the network session plays no
// match in it.

#include <string>
#include <vector>

#include "client/friends/player_list.h"
#include "client/lobby/room_following_page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/rooms/room_client.h"

class PlayerLobby : public RoomFollowingPage {
 public:
  engine::Ref<engine::GameObject> emptyListObj;
  engine::Ref<engine::ui::Text> m_OnlineText, m_defaultText;
  engine::Ref<engine::ui::Button> backButton;
  PlayerList list;  // the item template and ParentObject

  PlayerLobby() { refreshSeconds = 1; }
  // Joins (or makes) the shared room, connecting first when needed.
  void JoinLobby();
  void Refresh() override;
  // The others in the players' lobby room, in the order they came (none in another room).
  static std::vector<std::string> Others(const rooms::Room* room);

  void OnJoinedRoom() override { Refresh(); }
  void OnLeftRoom() override { Refresh(); }
  void OnPlayerEnteredRoom(const rooms::Player&) override { Refresh(); }
  void OnPlayerLeftRoom(const rooms::Player&) override { Refresh(); }

 protected:
  void OnAwake() override;
  void OnOpening() override { JoinLobby(); }
  void OnShown() override { Refresh(); }
  void OnHidden() override;
  void Update() override;

 private:
  // A full room is asked for again this often while the page is shown.
  static constexpr double kAskAgainSeconds = 5;
  double sinceRefused_ = 0;
};

void RegisterPlayerLobbyType();
