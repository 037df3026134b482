#pragma once
// The chat of an online match: a small overlay at the lower left with the room's
// lines (the newest 100 kept), a one-line field (at most 99 characters), and a row
// of emojis that pop up for a moment on the sender's side on both phones. Lines and
// emojis travel through the match's data room; what a filter refuses is not sent.
// The emojis are the current theme's: a button each, copied from `emojiTemplate`
// once the theme's emoji records are loaded; a key this phone's theme lacks shows
// nothing.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/chat/match_chat_room.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class VKR_MPChat : public engine::Component {
 public:
  enum class MessageFilterBehavior { Alert = 0, Silent = 1 };
  static constexpr size_t MaxMessageLength = 100;
  static constexpr size_t kLinesKept = 100;
  static constexpr size_t kLinesShown = 5;
  static constexpr double kEmojiSeconds = 2.5;
  static constexpr double kEmojiPause = 1;  // between two emojis of one player
  static constexpr size_t kMaxEmojiButtons = 5;
  static constexpr float kEmojiStep = 120;  // from one button to the next along the row

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::ui::Text> log, state, emojiLeft, emojiRight;
  engine::Ref<engine::ui::InputField> input;
  engine::Ref<engine::ui::Button> send;
  engine::Ref<engine::ui::Button> emojiTemplate;  // hidden; the first button's place
  std::vector<engine::Ref<engine::ui::Button>> emojiButtons;  // named "Emoji_<key>", made from the template
  std::vector<int> m_MutedPlayers;
  // A line shown (sent or received) plays ChatSound; a refused line, in Alert mode, and
  // a line typed to the limit play ChatErrorSound (a refused line in Silent mode plays
  // ChatSound, so its sender cannot tell). One sound at a time.
  std::string ChatSound = "audio/chat_message.wav", ChatErrorSound = "audio/chat_error.wav";
  MessageFilterBehavior FilterMode = MessageFilterBehavior::Alert;

  // The default filter: false for a muted sender or a text with a refused phrase.
  bool MessageOK(int sender, const std::string& text) const;
  void Send();
  void AddGameMessage(const std::string& sender, const std::string& message);
  void ShowEmoji(const std::string& sender, const std::string& key);
  const std::deque<std::string>& Messages() const { return m_Messages; }
  // What an emoji key shows in this phone's theme; empty for a key it does not have.
  std::string EmojiText(const std::string& key) const;
  // The theme's emojis, key to text, once loaded: a button each.
  void SetEmojis(std::map<std::string, std::string> texts);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SendEmoji(const std::string& key);
  void PlaySound(const std::string& clip);
  void Redraw();
  bool LeftSide(const std::string& sender) const;

  std::unique_ptr<MatchChatRoom> room_;
  std::deque<std::string> m_Messages;
  std::map<std::string, std::string> emojis_;
  std::string player0_, local_;
  double leftLeft_ = 0, rightLeft_ = 0;  // seconds an emoji stays on each side
  double sinceMine_ = kEmojiPause, sinceTheirs_ = kEmojiPause;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, engine::ListenerId>> listeners_;
};
