#pragma once
// The chat window of the menus: the lines of the subscribed public channels in up
// to three windows (each keeps its 20 newest), the input that publishes into the
// current channel, and mentions shown as links to the player's menu.

#include <string>
#include <vector>

#include "client/chat/chat_view_item.h"
#include "client/services/client_context.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"

class VKR_MainChatInput : public engine::Component {
 public:
  enum class ChatWindow { Global = 0, Private = 1, Game = 2, None = 3 };
  enum class MessageType { player = 0, remote = 1, debug = 2 };
  struct ChatWindowUI {
    std::string channelName;
    ChatWindow chatWindow = ChatWindow::Global;
    std::string lineObject;  // the line template for this channel; empty: the window's
  };
  static constexpr size_t kLinesPerWindow = 20;

  struct State {
    std::string chattingChannel = "Global";
  };
  static inline std::string& chattingChannel = ClientContext::Part<State>().chattingChannel;

  engine::Ref<engine::GameObject> GlobalChatContent, PrivateChatContent, GameChatContent;
  std::string globalChatObject = "ChatLine", privateChatObject = "ChatLine", gameChatObject = "ChatLine";
  engine::Ref<engine::ui::InputField> m_InputField;
  engine::Ref<engine::ui::Button> m_sendButton;
  // Challenge a player by name: the play-with-friends menu opens and its card sends it.
  engine::Ref<engine::ui::InputField> challengeField;
  engine::Ref<engine::ui::Button> challengeButton, closeButton;
  // An offer for anyone: the play-with-friends menu opens and its card publishes it.
  engine::Ref<engine::ui::Button> offerButton;
  int globalTextSize = 28;
  std::vector<engine::Ref<ChatViewItem>> messageListGlobal, messageListPM, messageListGame;
  // Open offers show in the global window as offer lines with a play button.
  std::vector<ChatWindowUI> _chatWindowUI{{"PublicMatch", ChatWindow::Global, "ChatOfferLine"}};
  ChatWindow _defaultWindowUI = ChatWindow::Global;

  static VKR_MainChatInput* Existing();

  void Send(const std::string& mssg);
  void AddChatMessage(const std::string& sender, const std::string& mssg, const std::string& channelName);
  void AddChatMessage(const std::string& sender, const std::string& mssg, MessageType messageType, ChatWindow chatWindow,
                      const std::string& lineObject = "");
  // Challenge a player by name: the play-with-friends menu opens and its card sends it.
  static void ChallengePlayer(const std::string& name);
  static void OfferMatch();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Challenge();
  engine::ListenerId sendListener_ = 0, submitListener_ = 0, challengeListener_ = 0, closeListener_ = 0, offerListener_ = 0;
};
