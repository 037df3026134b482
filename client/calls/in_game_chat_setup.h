#pragma once
// The match screen's call panel of an online match: each of the two players has a
// side with a camera button, a microphone button and its last chat lines; the
// local player is nudged to switch the camera on once play has started. Lines and
// emojis travel as texts of the match's call, each shown on the side of the
// player the relay says sent it (a spectator's never reach a side). Inactive in
// pass-and-play; a spectator sees no camera or microphone buttons.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"

class MainChatApp;
class EmojiManager;

class InGameChatSetup : public engine::Component {
 public:
  static inline InGameChatSetup* Instance = nullptr;

  int _maxChatView = 2;
  size_t _maxTextLength = 20;
  double _delayNextChat = 1;
  engine::Ref<engine::GameObject> _panel;  // shown in an online match only
  engine::Ref<EmojiManager> _emojiManager;
  engine::Ref<engine::ui::InputField> _chatInputField;
  engine::Ref<engine::ui::Button> _sendButton;
  engine::Ref<engine::GameObject> _player1ChatItemPrefab, _player2ChatItemPrefab;
  engine::Ref<engine::GameObject> _player1ChatContainer, _player2ChatContainer;
  engine::Ref<engine::ui::Button> _player1CameraButton, _player2CameraButton, _player1MicButton, _player2MicButton;
  engine::Ref<engine::GameObject> _player1ScreenShareUtilContainer, _player2ScreenShareUtilContainer;
  // The other player's shared screen, and its place on each side.
  engine::Ref<engine::GameObject> _screenShareImage, _player1ScreenShareContainer, _player2ScreenShareContainer;
  engine::Ref<engine::ui::Button> _shareButton;  // sharing on and off (its label says which it does)
  engine::Ref<engine::GameObject> _notifyObject, _notifyContainer;
  bool _repeatNotify = false;
  double _notifyInterval = 10, _notifyPointerDuration = 6, _notifyDuration = 6;
  bool _useNotifyKey = true;
  std::string _notifyKey;
  engine::Ref<engine::GameObject> _player1VideoPointerContainer, _player2VideoPointerContainer, _pointerTransform;

  void SetPlayerName(const std::string& player1, const std::string& player2);
  void SendChat();
  // A text of the call from `sender` (the relay's name for it).
  void ReceiveChat(const std::string& sender, const std::string& message);
  void ToggleScreenShare();
  // The shared screen shows on the opponent's side.
  void SetScreenShare();
  static bool IsChatValid(const std::string& text);
  void AddMessageItem(const std::string& playerName, const std::string& chat);
  // A line as it is sent: trimmed, then cut to the longest line.
  static std::string Trimmed(const std::string& text, size_t maxLength);

  bool CanSendChat() const { return _canSendChat; }
  double CurrentTime() const { return _currentTime; }
  bool NotifyFired() const { return _isNotifyFire; }
  // The lines each side shows, oldest first.
  std::vector<std::string> Lines(int player) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool PassAndPlay() const;
  bool Spectating() const;
  bool LocalIsPlayer1() const;
  std::string LocalName() const;
  void Notify();
  engine::Routine PointerFor(double seconds);

  bool _isNotifyFire = false, _startNotify = false, _canSendChat = true;
  double _currentTime = 0, _currentTimerNextChat = 0;
  std::string _player1Name, _player2Name;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, engine::ListenerId>> listeners_;
};

// The microphone button's two faces: on while the call's audio is on.
class InGameMicUi : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _micOff, _micOn;

 protected:
  void FixedUpdate() override;
  void Update() override { FixedUpdate(); }
};
