#pragma once
// A line of an open offer in the chat window: "Let's play on <amount>" with a play
// button for one minute after it is shown. Play asks the publisher whether the offer
// is still open; on its yes the offer is taken up on the server's terms (the table
// looked up by its game id, a ticket bought only after a yes to the table's price)
// and the start record goes to the publisher. The local player's own offer shows
// "You" and no button. A line whose message is no offer stays a plain line.

#include <string>

#include "client/chat/chat_view_item.h"
#include "client/match/match_records.h"
#include "client/services/vkr_timer.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class ChatViewMatch : public ChatViewItem {
 public:
  static constexpr double kOpenSeconds = 60;

  engine::Ref<engine::ui::Button> _playButton;

  // The line whose play button was pressed last: the publisher's answer goes to it.
  static ChatViewMatch* Instance();

  void Show(const std::string& sender, const std::string& message, float fontSize, engine::ui::TextAlign alignment) override;
  // "Let's play on <amount>", the amount escaped.
  static std::string CreateMessage(const ChallengeContent& content);
  void OnPublicMatchAvailable(bool available);
  bool IsOffer() const { return offer_; }
  const std::string& Publisher() const { return publisher_; }
  const std::string& Game() const { return content_.game; }
  // Whether the play button is still offered (a minute of game time after the line came).
  bool PlayOpen() const { return window_.Active(); }

 protected:
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void OnPlayButtonClicked();
  void ClosePlay();
  bool offer_ = false, listening_ = false;
  // The minute the play button stays, on the shared timers like the other challenge windows.
  VKR_Timer::Handle window_;
  std::string publisher_;
  ChallengeContent content_;
};

// The layout type "ChatViewMatch", and the chat's answer routed to the line that asked.
void RegisterChatViewMatchType();
