#pragma once
// One chat line: the sender's name and the text (already made safe for markup).

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/text.h"

class ChatViewItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _playerText, _contentText;
  std::string itemId;

  virtual void Init(const std::string& playerName, const std::string& content, float fontSize,
                    engine::ui::TextAlign alignment);
};
