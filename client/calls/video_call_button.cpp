/*
 * Hooks the button's click to a video call with the chat's selected user; the player menu is
 * hidden only when the call could be opened.
 */
#include "client/calls/video_call_button.h"

#include "client/calls/quick_join_video_chat.h"
#include "client/chat/chat_widget.h"
#include "platform/engine/game_object.h"

void VideoCallButton::Start() {
  auto* button = Owner().GetComponent<engine::ui::Button>();
  if (!button) return;
  engine::Ref<VideoCallButton> self(this);
  button->onClick.AddListener([self] {
    ChatWidget* chat = self ? self->chat.Get() : nullptr;
    if (!chat) return;
    const std::string peer = chat->selectedUserName;
    if (QuickJoinVideoChat::OpenFor(peer)) chat->HidePlayerMenu();
  });
}
