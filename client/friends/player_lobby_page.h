#pragma once
// The players' lobby: while the page is shown the player is in one shared room of the
// room service with everyone else on it, and the page lists who is there, once a
// second and whenever someone comes or goes (a player who stays keeps the same row,
// each with a challenge); hiding the
// page leaves the room. The room is never a match's: the network session plays no
// match in it.

#include <string>
#include <vector>

#include "client/friends/player_list.h"
#include "client/services/page.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/rooms/room_client.h"

class PlayerLobby : public Page, public rooms::RoomCallbacks {
 public:
  engine::Ref<engine::GameObject> emptyListObj;
  engine::Ref<engine::ui::Text> m_OnlineText, m_defaultText;
  engine::Ref<engine::ui::Button> backButton;
  PlayerList list;  // the item template and ParentObject
  double m_TickRate = 1;

  // Joins (or makes) the shared room, connecting first when needed.
  void JoinLobby();
  void Refresh();
  // The others in the players' lobby room, in the order they came (none in another room).
  static std::vector<std::string> Others(const rooms::Room* room);

  void OnJoinedRoom() override { Refresh(); }
  void OnLeftRoom() override { Refresh(); }
  void OnPlayerEnteredRoom(const rooms::Player&) override { Refresh(); }
  void OnPlayerLeftRoom(const rooms::Player&) override { Refresh(); }

 protected:
  void OnAwake() override;
  void OnToggle(bool on, const StateData& state) override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Listen(bool on);
  rooms::RoomClient* listening_ = nullptr;
  bool shown_ = false;
  double nextFire_ = 0;
};

void RegisterPlayerLobbyType();
