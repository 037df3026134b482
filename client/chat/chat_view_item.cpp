/*
 * Fills one chat line with a sender and a text and reports presses on the sender's name. Show
 * turns a raw message into safe markup and passes it to Init, which writes its content as given,
 * so a caller of Init must escape the text first.
 */
#include "client/chat/chat_view_item.h"

#include "client/chat/vkr_main_chat.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/rich_text.h"

void ChatViewItem::Init(const std::string& playerName, const std::string& content, float fontSize,
                        engine::ui::TextAlign alignment) {
  itemId = playerName;
  // Init may run again on the same line for another sender. The listener is added once and reads
  // itemId when pressed, so it reports the current sender.
  if (_playerButton && !listening_) {
    listening_ = true;
    engine::Ref<ChatViewItem> self(this);
    _playerButton->onClick.AddListener([self] {
      if (self && onPlayerClicked) onPlayerClicked(self->itemId);
    });
  }
  if (_playerText) _playerText->SetText(engine::ui::EscapeRichText(playerName));
  if (_contentText) {
    _contentText->fontSize = fontSize;
    _contentText->alignment = alignment;
    _contentText->SetText(content);
  }
}

void ChatViewItem::Show(const std::string& sender, const std::string& message, float fontSize, engine::ui::TextAlign alignment) {
  Init(sender, VKR_MainChat::UpdatePlayerTag(message), fontSize, alignment);
}

void ChatViewItem::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_playerText);
  map.Remap(_contentText);
  map.Remap(_playerButton);
}
