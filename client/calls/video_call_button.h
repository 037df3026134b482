#pragma once
// The chat's player menu button that opens a one-to-one video call with the player
// whose menu is open.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class ChatWidget;

class VideoCallButton : public engine::Component {
 public:
  engine::Ref<ChatWidget> chat;

 protected:
  void Start() override;
};
