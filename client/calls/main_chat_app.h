#pragma once
// The voice and video call of a match (and, outside a match, a call screen with a
// message list): a conference in which every peer listens on one address. Besides
// media the call carries short texts (names, in-match chat lines, emojis) and data
// messages (screen-sharing frames). Peers are named by the player the relay
// verified, never by what they say of themselves; a spectator (a listener to the
// relay) makes no video views and cannot switch its microphone or camera on.

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/call_audio/call_audio.h"
#include "platform/engine/component.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/text.h"
#include "platform/phone/permissions.h"
#include "platform/rtc/call.h"

class MainChatApp : public engine::Component {
 public:
  static inline MainChatApp* Instance = nullptr;
  static constexpr size_t kMaxAddressLength = 256;
  // Tries to make a call, then waits, doubling from 3 s, before the next.
  static constexpr int kMaxCallAttempts = 4;
  static constexpr double kFirstRetrySeconds = 3;

  bool isInGame = false;
  bool setupAtStart = true;  // outside a match: made at once, or only when a room is asked for
  std::string defaultRoom;
  bool useVideo = false, useAudio = false;
  bool ScreenShare = false;
  bool isLeft = true;
  bool useFullScreen = false;
  std::string mOwnUserName = "user";
  size_t linesShown = 6;  // of the message list
  engine::Ref<engine::ui::Text> uOutput;  // the message list
  // One short line of where the call stands, for the player ("In the call with bob").
  engine::Ref<engine::ui::Text> uState;
  engine::Ref<engine::ui::InputField> uMessageField;
  engine::Ref<engine::ui::Button> uJoin, uSend, uShutdown;
  engine::Ref<engine::GameObject> uSetupPanel;
  // The match screen's two video places, and the local and remote views in them.
  engine::Ref<engine::GameObject> parentLeft, parentRight, parentLocal, parentRemote;
  engine::Ref<engine::ui::Text> localVideoState, remoteVideoState;
  // The pictures of the views: hidden until a frame comes, so the place shows "no video".
  engine::Ref<engine::ui::Image> uLocalVideoImage, uRemoteVideoImage;
  // The other player's shared screen: hidden until a frame comes, and again once they stop.
  engine::Ref<engine::GameObject> uScreenShareView;
  engine::Ref<engine::ui::Image> uScreenSharePicture;
  static constexpr double kShareGoneSeconds = 3;
  // A share comes every half second; a flood of frames past this is dropped undecoded, so
  // the other player cannot stall this phone with pictures to decode.
  static constexpr double kSharedDecodesPerSecond = 4;

  rtc::MediaConfig mMediaConfig;
  rtc::NetConfig mNetConfig;

  static inline engine::Event<const std::string&, const std::string&> onReceivedChat;  // name, text
  static inline engine::Event<const std::string&> onPlayerOnline;
  // What every text the call receives is also handed to (the in-match chat panel).
  static inline std::function<void(const std::string& sender, const std::string& text)> forwardToPanel;

  // Where calls and permissions come from; tests put their own.
  static inline std::function<std::unique_ptr<rtc::CallFactory>()> makeFactory;
  static inline std::shared_ptr<phone::Permissions> permissions;
  static inline bool playThroughSpeaker = true;
  // The calls of this machine (`makeFactory` where a test put one), and how they reach the relay.
  static std::unique_ptr<rtc::CallFactory> MakeFactory();
  static rtc::NetConfig CallNetConfig();

  void Init();
  void ListenRoom(const std::string& address);
  void JoinButtonPressed() { ListenRoom(""); }
  void ShutdownButtonPressed() { ResetCall(); }
  void MuteMic(bool mute);
  bool MicOn() const { return mMediaConfig.Audio; }
  void CustomSetting(bool video, bool audio);
  void ToggleAudio();
  void ToggleVideo();
  void AudioToggle(bool on) { mMediaConfig.Audio = on; }
  void VideoToggle(bool on) { mMediaConfig.Video = on; }
  void RefreshMediaConfig();
  // False when the call is not in its conference (the text went nowhere).
  bool SendChat(const std::string& text);
  void SendMsg(const std::string& text);
  void SendButtonPressed();
  // False when nothing went (no call, sharing off).
  bool SendData(std::span<const uint8_t> bytes);
  // A data message from a peer: a screen-share frame, checked before it is drawn.
  void ProcessByte(rtc::ConnectionId peer, std::span<const uint8_t> bytes);
  // Frames drawn from peers' shares, and frames refused (a flood's dropped ones too).
  size_t SharedFramesShown() const { return sharedShown_; }
  size_t SharedFramesRefused() const { return sharedRefused_; }
  void SetLocalToLeft(bool left) { isLeft = left; }

  rtc::Call* GetCall() const { return mCall.get(); }
  bool InConference() const { return listening_; }
  // Peers with a video view (the local view not counted).
  size_t ConnectionCount() const { return mVideoUiElements.empty() ? 0 : mVideoUiElements.size() - 1; }
  const std::vector<std::string>& Messages() const { return messages_; }
  // The peers by call id, as the relay named them.
  const std::map<rtc::ConnectionId, std::string>& OnlineList() const { return _onlineList; }
  // An address cut to what a call listens on.
  static std::string ListenAddress(const std::string& address, const std::string& fallback);
  // Where the call stands, in the player's language (what `uState` shows).
  std::string StateLine() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Setup(bool audio, bool video);
  void ResetCall();
  void CleanupCall();
  void SetGuiState(bool showSetup);
  void Event(rtc::CallEvent& e);
  void OnNewCall(const rtc::CallEvent& e);
  void OnCallEnded(rtc::ConnectionId id);
  void OnText(const rtc::CallEvent& e);
  void SetupVideoUi(rtc::ConnectionId id);
  void UpdateFrame(rtc::CallEvent& e);
  void ClearPicture(engine::ui::Image* image);
  void HideShare();
  void Append(const std::string& line, bool shown = true);
  void ShowState();
  bool Spectating() const;
  engine::Routine AskPermission(std::string permission, bool audio);
  engine::Routine RetryLater(double seconds);

  std::unique_ptr<rtc::CallFactory> factory_;
  std::unique_ptr<rtc::Call> mCall;
  std::unique_ptr<callaudio::Speaker> speaker_;
  std::map<rtc::ConnectionId, bool> mVideoUiElements;  // the views (the local one under kLocalPeer)
  std::map<rtc::ConnectionId, std::string> _onlineList;
  std::map<rtc::ConnectionId, bool> announced_;  // a peer's own name text came (and was not a chat line)
  std::map<rtc::ConnectionId, std::string> present_;  // the players in the call now (no listeners)
  std::string lastLeft_;  // the player who left last, while nobody else is in
  bool failed_ = false, ended_ = false;
  std::vector<std::string> messages_, shownLines_;
  std::string pending_;  // the address a listen waits for a call to go on
  std::string listened_;  // the address the call listens on (a second ask for it changes nothing)
  int attempts_ = 0;
  double sinceShared_ = 0;
  double decodes_ = kSharedDecodesPerSecond;  // shared frames that may be decoded now
  size_t sharedShown_ = 0, sharedRefused_ = 0;
  bool retrying_ = false, listening_ = false;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, engine::ListenerId>> listeners_;
};
