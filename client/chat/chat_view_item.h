#pragma once
// One chat line: the sender's name and the text (already made safe for markup).

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class ChatViewItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _playerText, _contentText;
  // The sender's name as a control: it opens that player's menu.
  engine::Ref<engine::ui::Button> _playerButton;
  std::string itemId;
  // What a press of a sender's name does (the chat window sets it while shown).
  static inline std::function<void(const std::string& player)> onPlayerClicked;

  virtual void Init(const std::string& playerName, const std::string& content, float fontSize,
                    engine::ui::TextAlign alignment);
  // A line from a channel as it came (peer text): mentions become links, the rest is
  // escaped. A line of another kind reads the message its own way.
  virtual void Show(const std::string& sender, const std::string& message, float fontSize, engine::ui::TextAlign alignment);

 protected:
  // A line made from a template writes into its own texts, not the template's.
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  bool listening_ = false;
};
