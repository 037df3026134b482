/*
 * Shows a chat message as an offer that can be taken up, or as a plain line. Show parses the
 * record, sets up the button and starts its minute; a press stores the line in gAsked and asks the
 * publisher through the chat. The handler set at registration brings the answer back to that line,
 * which on a yes passes the offer to ChallengeController.
 */
#include "client/friends/chat_view_match.h"

#include "client/chat/chat_instance.h"
#include "client/chat/chat_record.h"
#include "client/chat/vkr_main_chat.h"
#include "client/friends/challenge_controller.h"
#include "client/service_pages/ss_tools.h"
#include "client/services/player_settings.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/log/log.h"
#include "client/services/localized_text.h"

namespace {

// Holds one line only. A press on another line replaces it, and an answer meant for the earlier
// one is then dropped unless publisher and game are the same.
engine::Ref<ChatViewMatch> gAsked;

VKR_MainChat* Chat() {
  ChatInstance* chat = ChatInstance::Existing();
  return chat ? chat->chatHandler.Get() : nullptr;
}

}  // namespace

ChatViewMatch* ChatViewMatch::Instance() { return gAsked.Get(); }

std::string ChatViewMatch::CreateMessage(const ChallengeContent& content) {
  return "Let's play on <color=red>" + engine::ui::EscapeRichText(content.amount) + "</color>";
}

void ChatViewMatch::Show(const std::string& sender, const std::string& message, float fontSize, engine::ui::TextAlign alignment) {
  const ChatData record = ChatData::Parse(message);
  const auto content = record.Type() == ChatType::PublicChallenge ? record.GetContent<ChallengeContent>() : std::nullopt;
  // Comes before both branches, so that a line reused for plain text stops reporting PlayOpen.
  window_.Cancel();
  if (!content) {
    offer_ = false;
    if (_playButton) _playButton->Owner().SetActive(false);
    return ChatViewItem::Show(sender, message, fontSize, alignment);
  }
  offer_ = true;
  publisher_ = sender;
  content_ = *content;
  const bool mine = sender == PlayerSettings::LocalPlayerID();
  Init(sender, CreateMessage(*content), fontSize, alignment);
  if (mine && _playerText) _playerText->SetText("<color=red><b>" + Localize("Ui.You") + "</b></color>");
  if (_playButton) {
    _playButton->Owner().SetActive(!mine);
    _playButton->SetInteractable(true);
    // Show can run many times on one line, and a second listener would ask twice per press. One is
    // enough, since the handler reads publisher_ and content_ when pressed.
    if (!listening_) {
      listening_ = true;
      engine::Ref<ChatViewMatch> self(this);
      _playButton->onClick.AddListener([self] {
        if (self) self->OnPlayButtonClicked();
      });
    }
  }
  // The timer may outlast the line, so its callback goes through a reference that is checked
  // first.
  engine::Ref<ChatViewMatch> self(this);
  VKR_Timer::In(kOpenSeconds, VKR_Timer::Named("ClosePlay", [self] {
                  if (ChatViewMatch* line = self.Get()) line->ClosePlay();
                }),
                &window_);
  // The chat window outlives a scene load, and so does the minute.
  window_.SetCancelOnLoad(false);
}

void ChatViewMatch::ClosePlay() {
  if (_playButton) _playButton->Owner().SetActive(false);
}

void ChatViewMatch::OnPlayButtonClicked() {
  VKR_MainChat* chat = Chat();
  if (!offer_ || !chat) return;
  // One press asks once: the button stays locked until Show makes it interactable again.
  if (_playButton) _playButton->SetInteractable(false);
  // Set before the question goes out, so an answer arriving during the call already finds its
  // line.
  gAsked = this;
  chat->CheckPublicMatch(publisher_, content_.game);
}

void ChatViewMatch::OnPublicMatchAvailable(bool available) {
  if (!available) {
    SSTools::ShowMessage("Widget.Message.MatchIsNotAvailable", SSTools::Position::bottom, SSTools::Time::threeSecond);
    return;
  }
  ChallengeData offer;
  // The publisher stands as the challenger and the local player as the one who accepts.
  offer.player1 = publisher_;
  offer.player2 = PlayerSettings::LocalPlayerID();
  offer.content = content_;
  if (!ChallengeController::TakeOffer(offer)) dflog::Warning("an offer of " + publisher_ + " could not be taken up now");
}

void ChatViewMatch::RemapReferences(const engine::CloneMap& map) {
  ChatViewItem::RemapReferences(map);
  // In a copied line the button reference has to point to the copy's own button, not the
  // template's.
  map.Remap(_playButton);
}

void ChatViewMatch::OnDestroy() {
  window_.Cancel();
  // Another line may have asked since; its claim to the answer must survive this one's end.
  if (gAsked.Get() == this) gAsked = nullptr;
}

void RegisterChatViewMatchType() {
  using engine::ui::Json;
  engine::ui::RegisterComponentType("ChatViewMatch", [](engine::GameObject& o, const Json& p, engine::ui::LayoutBinder& b) {
    auto* c = o.AddComponent<ChatViewMatch>();
    b.Bind(p, "_playerText", c->_playerText);
    b.Bind(p, "_contentText", c->_contentText);
    b.Bind(p, "_playerButton", c->_playerButton);
    b.Bind(p, "_playButton", c->_playButton);
  });
  // Only the line that asked takes the answer, and only from the player it asked about that game.
  VKR_MainChat::onOfferAnswer = [](const std::string& publisher, const std::string& gameID, bool available) {
    ChatViewMatch* line = ChatViewMatch::Instance();
    if (line && line->Publisher() == publisher && line->Game() == gameID) line->OnPublicMatchAvailable(available);
  };
}
