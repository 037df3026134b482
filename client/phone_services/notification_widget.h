#pragma once
// The in-app pop-up of chat events: it shows the chat components of one chat type at
// a time (challenges and the like) and hides the others. A push message that arrives
// while it is in the screen opens it on its push notice (chat type None).

#include <any>
#include <string>
#include <vector>

#include "client/services/widget.h"
#include "client/widgets/chat_component.h"
#include "platform/engine/ref.h"

class NotificationWidget : public Widget {
 public:
  std::vector<engine::Ref<ChatComponent>> chatComponents;
  engine::Ref<engine::GameObject> _mainChatPanel;
  bool IsChallengeRecieved = false;
  bool IsChallengeActive = false;

  // `state` holds a chat type, or nothing (chat type None).
  void OnToggle(bool on, const StateData& state) override;

  // The first component of that chat type, if it is a T; nothing otherwise.
  template <class T>
  T* GetChatComponent(ChatType chatType) const {
    for (const auto& ref : chatComponents) {
      ChatComponent* component = ref.Get();
      if (component && component->chatType == chatType) return dynamic_cast<T*>(component);
    }
    return nullptr;
  }

  // Opens the pop-up on the push notice with this title and text.
  void ShowPush(const std::string& title, const std::string& body);
  // Whether a push that arrives now is shown in the game (a live pop-up with a push
  // notice and the widget manager to open it): the phone's notification is then not needed.
  static bool ShowsPushes();

 protected:
  void OnAwake() override;
  void OnDestroy() override;

 private:
  int pushListener_ = 0;
};
