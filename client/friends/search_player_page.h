#pragma once
// The add-player search: any player found by the start of the user name, each with
// an Add button that asks the game server to make the player a friend.

#include <string>

#include "client/friends/player_list.h"
#include "client/services/page.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/http/json_node.h"

class SearchPlayerPage : public Page {
 public:
  engine::Ref<engine::ui::InputField> SearchInputField;
  engine::Ref<engine::ui::Button> searchButton;
  engine::Ref<engine::ui::Text> textPanel, playerNameIDText;
  PlayerList list;

  void OnToggle(bool on, const StateData& state) override;
  void Search();
  void CheckPlayerSearchStatus(bool status, const http::JSONNode& answer);

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  void Open();
  void AddFriend(PlayerRow& row);
};

void RegisterSearchPlayerType();
