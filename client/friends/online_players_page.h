#pragma once
// The players online on the chat's channel, one row each, as the player chooses an
// opponent: the rows follow the channel every second while the page is shown (a
// player who stays keeps the same row), and each online row offers a challenge.

#include <string>

#include "client/friends/player_list.h"
#include "client/services/page.h"
#include "platform/engine/ui/text.h"

class OnlinePlayersPage : public Page {
 public:
  static constexpr double kRefreshSeconds = 1;

  engine::Ref<engine::ui::Text> m_OnlineText, emptyText, pendingText;
  PlayerList list;
  std::string channel = "Global";

  void OnToggle(bool on, const StateData& state) override;
  void Refresh();

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  bool shown_ = false;
  double sinceRefresh_ = 0;
};

void RegisterOnlinePlayersType();
