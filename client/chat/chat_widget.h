#pragma once
// The chat window's own views beside the global lines: the tabs (global and
// private), the private conversations (a partner list kept on the phone, each
// partner's lines, what is typed there sent to that partner alone), the player
// menu a name opens (profile, private message, challenge, block), and the tag
// picker that puts "@name " of an online player into the input.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class ChatWidget : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> globalTab, privateTab;
  engine::Ref<engine::GameObject> globalPanel, privatePanel;
  // Private conversations.
  engine::Ref<engine::GameObject> partnerList, privateLines;
  engine::Ref<engine::ui::Text> privateTitle;
  engine::Ref<engine::ui::InputField> privateInput;
  engine::Ref<engine::ui::Button> privateSend;
  std::string partnerTemplate = "ChatPartner", lineTemplate = "ChatLine";
  // The tag picker.
  engine::Ref<engine::ui::InputField> chatInput;
  engine::Ref<engine::ui::Button> tagButton;
  engine::Ref<engine::GameObject> tagPanel, tagList;
  std::string tagTemplate = "ChatTagRow";
  // The player menu.
  engine::Ref<engine::GameObject> playerMenu;
  engine::Ref<engine::ui::Text> playerMenuName, playerMenuInfo;
  engine::Ref<engine::ui::Button> profileButton, messageButton, challengeButton, blockButton, playerMenuClose;
  // Whether the chat service has the player on the global channel now.
  engine::Ref<engine::ui::Text> chatStatus;

  std::string selectedUser;     // the conversation shown
  std::string selectedUserName;  // the player whose menu is open

  static ChatWidget* Existing();

  void ShowGlobal();
  // Opens the private tab on the conversation with `userID` (added to the partners).
  void PrivateChat(const std::string& userID);
  void ShowPlayerMenu(const std::string& userID);
  void HidePlayerMenu();
  void ShowPlayers();
  void UpdateInput(const std::string& name);
  void SendPrivate();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Select(const std::string& partner);
  void RefreshPartners();
  void RefreshLines();
  void ClearChildren(engine::GameObject* parent);
  std::string LocalId() const;

  std::vector<std::pair<engine::Ref<engine::ui::Button>, engine::ListenerId>> listeners_;
  engine::ListenerId submitListener_ = 0;
};
