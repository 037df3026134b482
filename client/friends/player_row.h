#pragma once
// One player in a list of the lobby (a friend, a player online, a search result):
// the name, the online mark, and the buttons the row's state allows. The row knows
// no server: its owner page acts on its buttons.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

class PlayerRow : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> playerNameText, detailText;
  engine::Ref<engine::ui::Image> OnlineIndicatorImage;
  engine::Ref<engine::ui::Button> challengeButton, actionButton;
  engine::Ref<engine::ui::Text> actionLabel;

  // The name is the player's chat and room id; serverId the game server's number for it.
  std::string playerName, userId, serverId, country;
  bool online = false, inRoom = false;
  bool showName = true;
  // Shown only while the player is online (the online list).
  bool hideIfOffline = false;

  std::function<void(PlayerRow&)> onChallenge, onAction;

  void Assign(const std::string& name, const std::string& id, const std::string& countryName);
  // The mark and the challenge button follow the player's presence and the chat's link.
  void SetOnline(bool isOnline, bool isInRoom, bool chatConnected);
  // The row's second button: its label, and whether it can still be pressed.
  void SetAction(const std::string& label, bool usable);
  bool ChallengeShown() const;

 protected:
  void Awake() override;
};

// The layout type "PlayerRow".
void RegisterPlayerRowType();
