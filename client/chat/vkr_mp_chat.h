#pragma once
// The chat of an online match: a small overlay at the lower left with the room's
// lines (the newest 100 kept) and a one-line field (at most 99 characters). Lines
// travel through the match's data room; what a filter refuses is not sent. (The
// match's emojis are the call panel's.)

#include <deque>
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

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::ui::Text> log, state;
  engine::Ref<engine::ui::InputField> input;
  engine::Ref<engine::ui::Button> send;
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
  const std::deque<std::string>& Messages() const { return m_Messages; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static constexpr double kHintRecheckSeconds = 0.5;
  void ShowChatHint(double seconds);
  void PlaySound(const std::string& clip);
  void Redraw();

  std::unique_ptr<MatchChatRoom> room_;
  std::deque<std::string> m_Messages;
  std::string player0_, local_;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, engine::ListenerId>> listeners_;
};
