#pragma once
// The notification pop-up's part for a push message that arrives while the game is
// open: its title, its text and an Ok that closes the pop-up. It serves chat type
// None, the type the pop-up shows when it is opened without one.

#include <string>

#include "client/widgets/chat_component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class PushNotice : public ChatComponent {
 public:
  engine::Ref<engine::ui::Text> _title;
  engine::Ref<engine::ui::Text> _body;
  engine::Ref<engine::ui::Button> _okButton;

  void Set(const std::string& title, const std::string& body);

 protected:
  void Awake() override;
};
