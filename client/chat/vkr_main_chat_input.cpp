/*
 * Draws chat lines into their windows and turns the buttons and the input field into messages,
 * challenges and offers. Enabling the component rebuilds the global list from the history the chat
 * client holds and then attaches the listeners, which OnDisable takes off again. A line passes
 * first through the AddChatMessage that maps its channel to a window and template, then through
 * the one that filters, trims and instantiates. Challenges and offers send nothing here: they
 * leave the chosen player and match type in shared state and switch the game state.
 */
#include "client/chat/vkr_main_chat_input.h"

#include <algorithm>

#include "client/chat/challenge_player_data.h"
#include "client/chat/chat_block_list.h"
#include "client/chat/chat_instance.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "client/chat/vkr_main_chat.h"
#include "client/services/player_settings.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/layout_loader.h"

namespace {

// The window that Existing() hands out, taken on Awake and again on each enable; callers must
// expect null.
engine::Ref<VKR_MainChatInput> gInput;

}  // namespace

VKR_MainChatInput* VKR_MainChatInput::Existing() { return gInput.Get(); }

void VKR_MainChatInput::Awake() { gInput = this; }

void VKR_MainChatInput::OnDestroy() {
  // Another window may have registered itself since, so only the current holder clears the
  // reference.
  if (gInput.Get() == this) gInput = nullptr;
}

void VKR_MainChatInput::OnEnable() {
  gInput = this;
  // The lines said while the window was closed: the client keeps each channel's newest.
  for (const auto& line : messageListGlobal)
    if (line) GetRuntime().Destroy(&line->Owner());
  // The replay below fills the list again; without this clear, stale references would stay beside
  // the new lines.
  messageListGlobal.clear();
  // The typed-into channel first, then the other channels this window shows (open offers).
  std::vector<std::string> shown{chattingChannel};
  // The typed-into channel is already in the list, so it is skipped here; otherwise its history
  // would be drawn twice.
  for (const ChatWindowUI& w : _chatWindowUI)
    if (w.chatWindow == ChatWindow::Global && w.channelName != chattingChannel) shown.push_back(w.channelName);
  if (ChatInstance* chat = ChatInstance::Existing(); chat && chat->Client())
    for (const std::string& channel : shown)
      if (const chat::ChatChannel* ch = chat->Client()->TryGetChannel(channel)) {
        // Senders and texts are parallel lists, and the shorter length keeps the index valid in
        // both.
        const size_t n = std::min(ch->Messages.size(), ch->Senders.size());
        // Starts at the newest kLinesPerWindow lines: with n = 25 it runs from 5 to 24, with n = 8
        // from 0. Each channel gets its own 20, and the window's own limit then trims the sum.
        for (size_t i = n > kLinesPerWindow ? n - kLinesPerWindow : 0; i < n; ++i) AddChatMessage(ch->Senders[i], ch->Messages[i], channel);
      }
  // The callbacks hold this reference and test it, so a click that arrives after the component is
  // gone does nothing.
  engine::Ref<VKR_MainChatInput> self(this);
  const auto send = [self] {
    if (self && self->m_InputField) self->Send(self->m_InputField->GetText());
  };
  if (m_sendButton) sendListener_ = m_sendButton->onClick.AddListener(send);
  if (m_InputField) submitListener_ = m_InputField->onSubmit.AddListener([send](const std::string&) { send(); });
  if (challengeButton) challengeListener_ = challengeButton->onClick.AddListener([self] { if (self) self->Challenge(); });
  if (offerButton) offerListener_ = offerButton->onClick.AddListener([] { OfferMatch(); });
  if (closeButton)
    closeListener_ = closeButton->onClick.AddListener([] {
      if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::ChatMenu);
    });
}

void VKR_MainChatInput::Challenge() { ChallengePlayer(challengeField ? challengeField->GetText() : std::string()); }

void VKR_MainChatInput::ChallengePlayer(const std::string& name) {
  // An empty name or the player's own leaves the window open and the state unchanged.
  if (name.empty() || name == PlayerSettings::LocalPlayerID()) return;
  ChallegePlayerData::selectedPlayer = name;
  if (GameManager* gm = GameManager::Existing()) gm->recentMatch.gameData.matchType = MatchType::pwf;
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::ChatMenu);
  GameStates::SetCurrent_State_TO(GAME_STATE::CHALLENGEPLAY);
}

void VKR_MainChatInput::OfferMatch() {
  // An empty selection marks an offer to anyone; a name left from an earlier challenge must not
  // stay.
  ChallegePlayerData::selectedPlayer.clear();
  if (GameManager* gm = GameManager::Existing()) gm->recentMatch.gameData.matchType = MatchType::pwf;
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(Widget_ID::ChatMenu);
  GameStates::SetCurrent_State_TO(GAME_STATE::CHALLENGEGLOBAL);
}

void VKR_MainChatInput::OnDisable() {
  if (offerButton) offerButton->onClick.RemoveListener(offerListener_);
  if (m_sendButton) m_sendButton->onClick.RemoveListener(sendListener_);
  if (m_InputField) m_InputField->onSubmit.RemoveListener(submitListener_);
  if (challengeButton) challengeButton->onClick.RemoveListener(challengeListener_);
  if (closeButton) closeButton->onClick.RemoveListener(closeListener_);
}

void VKR_MainChatInput::Send(const std::string& mssg) {
  if (mssg.empty()) return;
  if (GlobalChatContent && GlobalChatContent->ActiveInHierarchy()) {
    ChatInstance* chat = ChatInstance::Existing();
    if (chat && chat->chatHandler) chat->chatHandler->SendPublicMessage(mssg, chattingChannel);
  }
  if (m_InputField) m_InputField->SetTextWithoutNotify("");
}

void VKR_MainChatInput::AddChatMessage(const std::string& sender, const std::string& mssg, const std::string& channelName) {
  ChatWindow window = _defaultWindowUI;
  std::string lineObject;
  // A channel without an entry keeps the default window and an empty template name. "PublicMatch"
  // gives Global with "ChatOfferLine", while "Global" has no entry by default and falls back to
  // "ChatLine". With two entries for one channel the last wins.
  for (const ChatWindowUI& w : _chatWindowUI)
    if (w.channelName == channelName) window = w.chatWindow, lineObject = w.lineObject;
  AddChatMessage(sender, mssg, sender == PlayerSettings::LocalPlayerID() ? MessageType::player : MessageType::remote, window,
                 lineObject);
}

void VKR_MainChatInput::AddChatMessage(const std::string& sender, const std::string& mssg, MessageType, ChatWindow chatWindow,
                                       const std::string& lineObject) {
  // Checked at this last step, so replayed history is filtered like live lines.
  if (chat_block::IsBlocked(PlayerSettings::LocalPlayerID(), sender)) return;
  std::vector<engine::Ref<ChatViewItem>>* list = nullptr;
  engine::GameObject* parent = nullptr;
  const std::string* line = nullptr;
  switch (chatWindow) {
    case ChatWindow::Global: list = &messageListGlobal, parent = GlobalChatContent.Get(), line = &globalChatObject; break;
    case ChatWindow::Private: list = &messageListPM, parent = PrivateChatContent.Get(), line = &privateChatObject; break;
    case ChatWindow::Game: list = &messageListGame, parent = GameChatContent.Get(), line = &gameChatObject; break;
    case ChatWindow::None: return;
  }
  if (!parent) return;
  // Lines already gone (destroyed with their window) are forgotten, not used.
  std::erase_if(*list, [](const engine::Ref<ChatViewItem>& r) { return !r; });
  // Makes room before the new line is added: at 20 lines the front one, the oldest, goes, both its
  // object and its reference.
  if (list->size() >= kLinesPerWindow) {
    if (ChatViewItem* oldest = list->front().Get()) GetRuntime().Destroy(&oldest->Owner());
    list->erase(list->begin());
  }
  engine::GameObject* object = engine::ui::InstantiateTemplate(lineObject.empty() ? *line : lineObject, parent, GetRuntime());
  ChatViewItem* item = object ? object->GetComponent<ChatViewItem>() : nullptr;
  if (!item) return;
  item->Show(sender, mssg, static_cast<float>(globalTextSize), engine::ui::TextAlign::TopLeft);
  list->push_back(item);
}
