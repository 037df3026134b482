/*
 * Runs the call panel inside an online match: chat lines on each player's side, the mic, camera
 * and share buttons, and the reminder shown while video is off. Start decides whether the panel is
 * used at all, wires the buttons and hooks the panel into MainChatApp, which passes incoming texts
 * to ReceiveChat. Sent and received lines meet in AddMessageItem, which chooses the side by player
 * name, so SetPlayerName has to come before any line can show. A pass-and-play match leaves the
 * panel hidden and unwired. InGameMicUi, at the end, mirrors the call's audio setting in two
 * icons.
 */
#include "client/calls/in_game_chat_setup.h"

#include "client/calls/emoji_manager.h"
#include "client/calls/main_chat_app.h"
#include "client/chat/chat_record.h"
#include "client/chat/chat_view_item.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui/rich_text.h"
#include "platform/log/log.h"

// An online match is known by its room name. No game manager counts as pass and play too, so the
// panel stays off outside a match.
bool InGameChatSetup::PassAndPlay() const {
  const GameManager* gm = GameManager::Existing();
  return !gm || gm->recentMatch.roomName.empty();
}

bool InGameChatSetup::Spectating() const {
  const GameManager* gm = GameManager::Existing();
  return gm && gm->recentMatch.isSpectating;
}

std::string InGameChatSetup::LocalName() const {
  const GameManager* gm = GameManager::Existing();
  const PlayerMatchData* me = gm ? gm->recentMatch.LocalPlayer() : nullptr;
  return me ? me->userName : std::string();
}

// Sides are told apart by name alone, so the answer means something only after SetPlayerName has
// run.
bool InGameChatSetup::LocalIsPlayer1() const { return _player1Name == LocalName(); }

void InGameChatSetup::Awake() {
  // Instance stays unset for pass and play, so it never points at a panel that is not in use.
  if (PassAndPlay()) return;
  Instance = this;
}

void InGameChatSetup::Start() {
  // Decided once the scene stands: the panel is a child, and the match is known by then.
  if (_panel) _panel->SetActive(!PassAndPlay());
  if (PassAndPlay()) return;
  engine::Ref<InGameChatSetup> self(this);
  // Keeps each button with its listener's id so that OnDestroy can take the listener off again. A
  // button the layout did not bind is skipped.
  const auto on = [&](engine::Ref<engine::ui::Button>& b, std::function<void()> f) {
    if (b) listeners_.push_back({b, b->onClick.AddListener(std::move(f))});
  };
  on(_sendButton, [self] { if (self) self->SendChat(); });
  on(_shareButton, [self] { if (self) self->ToggleScreenShare(); });
  if (_shareButton) _shareButton->Owner().SetActive(!Spectating());
  // Both sides' buttons do the same thing, as they act on this phone's own audio or video;
  // SetPlayerName shows only the pair on the local side.
  for (auto* b : {&_player1MicButton, &_player2MicButton})
    on(*b, [] { if (MainChatApp::Instance) MainChatApp::Instance->ToggleAudio(); });
  for (auto* b : {&_player1CameraButton, &_player2CameraButton})
    on(*b, [] { if (MainChatApp::Instance) MainChatApp::Instance->ToggleVideo(); });
  if (_chatInputField) _chatInputField->onSubmit.AddListener([self](const std::string&) { if (self) self->SendChat(); });
  // The hook is static and holds one receiver, so the last panel to start gets the texts. The self
  // check covers a call made after the panel is gone.
  MainChatApp::forwardToPanel = [self](const std::string& sender, const std::string& text) {
    if (self) self->ReceiveChat(sender, text);
  };
  // Both sides' buttons lie in one place: none shows until the sides are named (a spectator's never).
  for (auto* b : {&_player1CameraButton, &_player2CameraButton, &_player1MicButton, &_player2MicButton})
    if (*b) (*b)->Owner().SetActive(false);
  // The match page names the two sides; until it does, the recent match does.
  if (const GameManager* gm = GameManager::Existing(); gm && gm->recentMatch.GetPlayerMatchData().size() >= 2)
    SetPlayerName(gm->recentMatch.GetPlayerMatchData()[0].userName, gm->recentMatch.GetPlayerMatchData()[1].userName);
}

void InGameChatSetup::OnDestroy() {
  // A button may be destroyed before the panel, hence the check.
  for (auto& [b, id] : listeners_)
    if (b) b->onClick.RemoveListener(id);
  // Only the current panel clears the shared pointers. If a newer panel has already taken
  // Instance, an older one being destroyed must not cut it off.
  if (Instance == this) {
    Instance = nullptr;
    MainChatApp::forwardToPanel = nullptr;
  }
}

void InGameChatSetup::SetPlayerName(const std::string& player1, const std::string& player2) {
  if (PassAndPlay()) return;
  _player1Name = player1;
  _player2Name = player2;
  // Done before the spectator return below: a spectator has no buttons, but still sees both
  // players' emojis on the right sides.
  if (_emojiManager) _emojiManager->SetPlayerName(player1, player2);
  if (Spectating()) return;
  const bool mine1 = LocalIsPlayer1();
  if (_player1CameraButton) _player1CameraButton->Owner().SetActive(mine1);
  if (_player1MicButton) _player1MicButton->Owner().SetActive(mine1);
  if (_player2CameraButton) _player2CameraButton->Owner().SetActive(!mine1);
  if (_player2MicButton) _player2MicButton->Owner().SetActive(!mine1);
  // The pointer moves to the local player's side, where the visible camera button is.
  engine::GameObject* place = (mine1 ? _player1VideoPointerContainer : _player2VideoPointerContainer).Get();
  if (_pointerTransform && place) _pointerTransform->SetParent(place);
}

void InGameChatSetup::Update() {
  const double dt = engine::Time::DeltaTime();
  _currentTime += dt;
  if (PassAndPlay()) return;
  // A latch: once the match has been seen starting, the reminder stays allowed whatever state
  // follows.
  if (GameStates::currentState == GAME_STATE::STARTMATCH && !_startNotify) _startNotify = true;
  // Counts only while sending is blocked. SendChat sets the timer back to zero, and the block ends
  // when it reaches _delayNextChat.
  if (!_canSendChat) {
    _currentTimerNextChat += dt;
    if (_delayNextChat <= _currentTimerNextChat) _canSendChat = true;
  }
  const MainChatApp* app = MainChatApp::Instance;
  // Having no call app counts as video being off.
  const bool videoOff = !app || !app->mMediaConfig.Video;
  if (_startNotify && videoOff && !_isNotifyFire) {
    _currentTime += dt;
    if (_currentTime > _notifyInterval) Notify();
  }
}

void InGameChatSetup::Notify() {
  if (_notifyObject && _notifyContainer) {
    engine::GameObject* n = GetRuntime().Instantiate(*_notifyObject, _notifyContainer.Get());
    n->SetActive(true);
    if (auto* text = n->GetComponentInChildren<engine::ui::Text>(true))
      text->SetText(_useNotifyKey ? Localize(_notifyKey) : _notifyKey);
    GetRuntime().Destroy(n, _notifyDuration);
  }
  // The pointer is shown even when the notice object or its container is not bound.
  StartRoutine(PointerFor(_notifyPointerDuration));
  _currentTime = 0;
  // Without repeat, the first reminder is also the last, since Update checks this flag.
  if (!_repeatNotify) _isNotifyFire = true;
}

// Suspends between showing and hiding, so the game goes on meanwhile. The pointer is checked again
// after the wait because it may have been destroyed in that time.
engine::Routine InGameChatSetup::PointerFor(double seconds) {
  if (_pointerTransform) _pointerTransform->SetActive(true);
  co_await engine::WaitForSeconds(seconds);
  if (_pointerTransform) _pointerTransform->SetActive(false);
}

std::string InGameChatSetup::Trimmed(const std::string& text, size_t maxLength) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t from = 0, to = text.size();
  while (from < to && space(text[from])) ++from;
  while (to > from && space(text[to - 1])) --to;
  // Characters, not bytes: the cut never splits one.
  size_t at = from, count = 0;
  // Each round takes one lead byte and then its UTF-8 continuation bytes, which have the form
  // 10xxxxxx. For " héllo " with a limit of 2, from is 1 and to is 7; h takes one byte and é two,
  // so at ends at 4 and the result is "hé".
  while (at < to && count < maxLength) {
    ++at;
    while (at < to && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    ++count;
  }
  // Trimming comes before the cut, so a cut can leave a space at the end: "ab cd" with a limit of
  // 3 gives "ab ".
  return text.substr(from, at - from);
}

// A leading space is refused even when text follows, so callers trim first.
bool InGameChatSetup::IsChatValid(const std::string& text) {
  if (text.empty() || text[0] == ' ') return false;
  return text.find_first_not_of(" \t\r\n") != std::string::npos;
}

void InGameChatSetup::SendChat() {
  // During the delay the typed text stays in the field and can be sent later.
  if (!_canSendChat || !_chatInputField) return;
  const std::string line = Trimmed(_chatInputField->GetText(), _maxTextLength);
  if (!IsChatValid(line)) {
    _chatInputField->SetTextWithoutNotify("");
    return;
  }
  // Out of the call the line reaches nobody: it is not shown as said, and stays in the field.
  if (!MainChatApp::Instance || !MainChatApp::Instance->SendChat(ChatData::CreateMessage(ChatType::PM, line))) {
    dflog::Info("call line not sent: not in the call");
    return;
  }
  _chatInputField->SetTextWithoutNotify("");
  // The sender's own line is added here because ReceiveChat drops lines under the local name;
  // otherwise it could appear twice.
  AddMessageItem(LocalName(), line);
  // Reached only after a successful send, so a failed one costs no delay.
  _canSendChat = false;
  _currentTimerNextChat = 0;
}

void InGameChatSetup::ReceiveChat(const std::string& sender, const std::string& message) {
  if (sender.empty() || sender == LocalName()) return;
  const ChatData r = ChatData::Parse(message);
  if (!r.content) return;
  if (r.Type() == ChatType::Emoji) {
    if (_emojiManager) _emojiManager->ShowEmoji(sender, r.GetMessage());
  } else if (r.Type() == ChatType::PM) {
    // Trimmed again on arrival, so the length limit holds whatever the other phone sent.
    AddMessageItem(sender, Trimmed(r.GetMessage(), _maxTextLength));
  }
}

void InGameChatSetup::AddMessageItem(const std::string& playerName, const std::string& chat) {
  engine::GameObject* container = nullptr;
  engine::GameObject* prefab = nullptr;
  // A name that matches neither side adds nothing. If both players had the same name, the line
  // would go to player 1.
  if (!playerName.empty() && playerName == _player1Name) container = _player1ChatContainer.Get(), prefab = _player1ChatItemPrefab.Get();
  else if (!playerName.empty() && playerName == _player2Name) container = _player2ChatContainer.Get(), prefab = _player2ChatItemPrefab.Get();
  if (!container || !prefab) return;
  std::vector<engine::GameObject*> lines;
  for (engine::GameObject* c : container->Children())
    if (!c->IsDestroyed()) lines.push_back(c);
  // One line goes for each one added: with _maxChatView at 5, the sixth line removes the oldest.
  // The limit must be at least 1, because front() needs a line to be there.
  if (static_cast<int>(lines.size()) >= _maxChatView) {
    GetRuntime().DestroyImmediate(lines.front());
  }
  engine::GameObject* line = GetRuntime().Instantiate(*prefab, container);
  line->SetActive(true);
  // The text is escaped so that markup typed by a player shows as plain characters.
  if (auto* item = line->GetComponent<ChatViewItem>())
    item->Init(playerName, engine::ui::EscapeRichText(chat), 21, engine::ui::TextAlign::TopLeft);
}

std::vector<std::string> InGameChatSetup::Lines(int player) const {
  std::vector<std::string> out;
  const engine::GameObject* container = (player == 1 ? _player1ChatContainer : _player2ChatContainer).Get();
  if (!container) return out;
  for (engine::GameObject* c : container->Children())
    if (auto* item = c->GetComponent<ChatViewItem>(); item && !c->IsDestroyed() && item->_contentText)
      out.push_back(item->_contentText->GetText());
  return out;
}

void InGameChatSetup::ToggleScreenShare() {
  MainChatApp* app = MainChatApp::Instance;
  if (!app || Spectating()) return;
  // Only the flag on the call app is flipped here; the label and the side's share tools then
  // follow its new value.
  app->ScreenShare = !app->ScreenShare;
  if (_shareButton)
    if (auto* label = _shareButton->Owner().GetComponentInChildren<engine::ui::Text>(true))
      label->SetText(Localize(app->ScreenShare ? "Ui.StopSharing" : "Ui.ShareScreen"));
  dflog::Info(std::string("Enable screen share : ") + (app->ScreenShare ? "True" : "False"));
  engine::GameObject* util = (LocalIsPlayer1() ? _player1ScreenShareUtilContainer : _player2ScreenShareUtilContainer).Get();
  // The first child of the side's container is the one switched, so the order of children in the
  // layout matters.
  if (util && util->ChildCount() > 0) util->Child(0)->SetActive(app->ScreenShare);
}

void InGameChatSetup::SetScreenShare() {
  if (!_screenShareImage) return;
  // The picture goes to the side opposite the local player: on player 1's phone it lies in player
  // 2's container.
  engine::GameObject* place = (LocalIsPlayer1() ? _player2ScreenShareContainer : _player1ScreenShareContainer).Get();
  if (place) _screenShareImage->SetParent(place);
}

// Reads the setting at every fixed step, so the icons follow a change from any source. With no
// call app they keep their last state.
void InGameMicUi::FixedUpdate() {
  const MainChatApp* app = MainChatApp::Instance;
  if (!app) return;
  const bool on = app->mMediaConfig.Audio;
  if (_micOff) _micOff->SetActive(!on);
  if (_micOn) _micOn->SetActive(on);
}
