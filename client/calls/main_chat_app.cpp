/*
 * Runs a call from creation to disposal and turns its events into views, chat lines and a state
 * line. ListenRoom makes the call when there is none, by way of Init and Setup, then listens on
 * the room; after a failed try RetryLater asks again with the address kept in pending_. Update
 * pumps the call and hands its events to Event, which passes them on by type. present_ holds the
 * players now in the call, while _onlineList also keeps listeners and peers who have left, so that
 * texts and departures can be named. ResetCall and OnDestroy both end in CleanupCall, which drops
 * the state tied to that one call.
 */
#include "client/calls/main_chat_app.h"

#include <algorithm>

#include "client/api/api_manager.h"
#include "client/api/global_settings.h"
#include "client/calls/in_game_chat_setup.h"
#include "client/calls/screen_share_frame.h"
#include "client/calls/video_view.h"
#include "client/lobby/photon_interface.h"
#include "client/match/game_manager.h"
#include "client/services/game_states.h"
#include "client/services/localized_text.h"
#include "client/services/player_settings.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

// The relay sits beside the game backend, on its host, over the same TLS and trust;
// the ICE (TURN) server is a setting and is never logged.
rtc::NetConfig MainChatApp::CallNetConfig() {
  const GlobalSettings& g = GlobalSettings::Instance();
  const bool prod = g.server == GlobalSettings::BACKEND::PROD;
  rtc::NetConfig c;
  if (auto endpoint = PhotonInterface::EndpointFor(prod ? g.PROD_SERVER_BASEURL : g.DEV_SERVER_BASEURL, g.trustFile)) c.Signalling = *endpoint;
  // Set after the endpoint is copied in, because that copy replaces the whole Signalling value,
  // path included.
  c.Signalling.Path = "/chatapp";
  c.Token = APIManager::BareToken();
  if (!g.iceServerUrl.empty()) c.IceServers.push_back({g.iceServerUrl, g.iceServerUsername, g.iceServerPassword});
  c.KeepSignalingAlive = true;
  c.MaxIceRestart = 5;
  c.IsConference = true;
  return c;
}

std::unique_ptr<rtc::CallFactory> MainChatApp::MakeFactory() {
  return makeFactory ? makeFactory() : rtc::MakeRelayCallFactory(callaudio::DefaultMediaSources());
}

// The fallback is cut too, and the cut counts bytes: a 300-byte name becomes its first 256. Peers
// given the same long name therefore still arrive at the same address.
std::string MainChatApp::ListenAddress(const std::string& address, const std::string& fallback) {
  std::string a = address.empty() ? fallback : address;
  if (a.size() > kMaxAddressLength) a.resize(kMaxAddressLength);
  return a;
}

// The first instance wins. A second one destroys its own object and leaves Instance alone, which
// is why Start and OnDestroy compare Instance with this before touching shared state.
void MainChatApp::Awake() {
  if (Instance && Instance != this) {
    GetRuntime().Destroy(&Owner());
    return;
  }
  Instance = this;
  if (!permissions) permissions = std::make_shared<phone::DesktopPermissions>();
}

void MainChatApp::Start() {
  if (Instance != this) return;
  engine::Ref<MainChatApp> self(this);
  const auto on = [&](engine::Ref<engine::ui::Button>& b, std::function<void()> f) {
    if (b) listeners_.push_back({b, b->onClick.AddListener(std::move(f))});
  };
  on(uJoin, [self] { if (self) self->JoinButtonPressed(); });
  on(uSend, [self] { if (self) self->SendButtonPressed(); });
  on(uShutdown, [self] { if (self) self->ShutdownButtonPressed(); });
  if (uMessageField) uMessageField->onSubmit.AddListener([self](const std::string&) { if (self) self->SendButtonPressed(); });
  // The match's end phase ends its call.
  if (isInGame) GameStates::RegisterStates(GAME_STATE::RESULT, CurrentState(this, &MainChatApp::ShutdownButtonPressed));
  // On the match screen no call is made here; the first ListenRoom makes it.
  if (!isInGame && setupAtStart) Init();
}

void MainChatApp::OnDestroy() {
  for (auto& [b, id] : listeners_)
    if (b) b->onClick.RemoveListener(id);
  CleanupCall();
  if (Instance == this) {
    GameStates::UnregisterStates(GAME_STATE::RESULT, CurrentState(this, &MainChatApp::ShutdownButtonPressed));
    Instance = nullptr;
  }
}

// The order matters: the factory names the default video device, and Setup reads both configs. The
// media config starts afresh, so earlier microphone and camera choices do not carry over into the
// new call.
void MainChatApp::Init() {
  dflog::Info("ExecuteName:Init");
  factory_ = MakeFactory();
  mMediaConfig = {};
  mMediaConfig.VideoDevice = factory_ ? factory_->DefaultVideoDevice() : std::string();
  mNetConfig = CallNetConfig();
  // Announced to peers that still take a first text for a name; the relay's name is the same.
  if (const std::string me = PlayerSettings::LocalPlayerID(); !me.empty()) mOwnUserName = me;
  // Emptied here and not in CleanupCall or OnCallEnded, so a peer who comes back under the same id
  // within one Init is not announced as new again.
  _onlineList.clear();
  Setup(false, true);
}

void MainChatApp::Setup(bool, bool video) {
  Append("Setting up ...");
  dflog::Info("Creating ICall with " + rtc::Describe(mNetConfig));
  // The old call goes before its replacement is made. This also clears listened_, so the new call
  // will accept the same room again.
  CleanupCall();
  mCall = factory_ ? factory_->CreateCall(mNetConfig) : nullptr;
  ended_ = false;
  failed_ = !mCall;
  ShowState();
  if (!mCall) {
    Append("Failed to create the call");
    return;
  }
  Append("Call created!");
  // A call that was made gives later failures the full set of retries again.
  attempts_ = 0;
  if (playThroughSpeaker) speaker_ = std::make_unique<callaudio::Speaker>();
  // Needs mCall to be set already, since SetupVideoUi asks Spectating, which also asks the call
  // whether it is a listener.
  if (video && useVideo) SetupVideoUi(rtc::kLocalPeer);
  mCall->Configure(mMediaConfig);
  SetGuiState(false);
}

void MainChatApp::SetGuiState(bool showSetup) {
  if (uSetupPanel) uSetupPanel->SetActive(showSetup);
  if (uSend) uSend->SetInteractable(!showSetup);
  if (uShutdown) uShutdown->SetInteractable(!showSetup);
  if (uMessageField) uMessageField->SetInteractable(!showSetup);
}

// Either source is enough: the match record, which can be known before a call exists, or the call
// itself once there is one.
bool MainChatApp::Spectating() const {
  const GameManager* gm = GameManager::Existing();
  return (gm && gm->recentMatch.isSpectating) || (mCall && mCall->Listener());
}

void MainChatApp::ListenRoom(const std::string& address) {
  // On the match screen the default is the match's room.
  const GameManager* gm = GameManager::Existing();
  const bool matchRoom = isInGame && gm && !gm->recentMatch.roomName.empty();
  // A copy, made before pending_ changes: RetryLater passes pending_ itself as the address.
  const std::string room = ListenAddress(address, matchRoom ? gm->recentMatch.roomName : defaultRoom);
  if (!mCall) {
    // One call is made for any number of asks; it listens on the last address asked.
    pending_ = room;
    if (!retrying_) {
      Init();
      // Failed tries 1, 2 and 3 are followed by waits of 3, 6 and 12 s; the fourth makes 4 < 4
      // false and ends the retries. The address stays in pending_ meanwhile.
      if (!mCall && ++attempts_ < kMaxCallAttempts) StartRoutine(RetryLater(kFirstRetrySeconds * (1 << (attempts_ - 1))));
    }
    if (!mCall) return;
  }
  pending_.clear();
  if (room == listened_) return;
  dflog::Info("ExecuteVoice Listening Room:" + room);
  // Done before Listen, so a spectator joins with microphone and camera already off, even if
  // AudioToggle or VideoToggle had set them.
  if (Spectating()) {
    mMediaConfig.Audio = false;
    mMediaConfig.Video = false;
    RefreshMediaConfig();
  }
  listened_ = room;
  mCall->Listen(room);
}

// While this waits, further asks just replace pending_, so waking up listens on the latest one.
// retrying_ must be false again before ListenRoom is called, or that would skip Init and make no
// new try.
engine::Routine MainChatApp::RetryLater(double seconds) {
  retrying_ = true;
  ShowState();
  co_await engine::WaitForSeconds(seconds);
  retrying_ = false;
  if (!mCall && !pending_.empty()) ListenRoom(pending_);
}

void MainChatApp::Update() {
  // A share that stopped coming is taken away.
  if (uScreenShareView && uScreenShareView->ActiveSelf() && (sinceShared_ += engine::Time::UnscaledDeltaTime()) > kShareGoneSeconds)
    HideShare();
  // An allowance for decoding shared frames: it refills by 4 a second and is capped at 4, so after
  // a quiet spell four frames may come at once, and from empty the next one is allowed after a
  // quarter of a second.
  decodes_ = std::min(kSharedDecodesPerSecond, decodes_ + kSharedDecodesPerSecond * engine::Time::UnscaledDeltaTime());
  if (!mCall) return;
  mCall->Update();
  // mCall is tested again on every pass and before the speaker is fed, because handling an event
  // can reset the call in the middle of the queue.
  rtc::CallEvent e;
  while (mCall && mCall->Dequeue(e)) Event(e);
  if (mCall && speaker_) speaker_->Feed(*mCall);
}

void MainChatApp::Event(rtc::CallEvent& e) {
  using T = rtc::CallEventType;
  switch (e.Type) {
    case T::WaitForIncomingCall:
      listening_ = true;
      ShowState();
      return Append("Waiting for incoming call address: " + e.Info);
    case T::CallAccepted:
      return OnNewCall(e);
    case T::CallEnded:
      return OnCallEnded(e.Peer);
    case T::FrameUpdate:
      return UpdateFrame(e);
    case T::Message:
      return OnText(e);
    case T::ConnectionFailed:
      Append("Error: " + e.Info);
      dflog::Warning("call: " + e.Info);
      // ResetCall marks the call as ended and shows that; failed_ is set afterwards and shown
      // again, since StateLine puts a failure before an ending. The next Setup sets failed_ anew.
      ResetCall();
      failed_ = true;
      return ShowState();
    case T::ListeningFailed:
      Append("Failed to listen for incoming calls! Server might be down!");
      ResetCall();
      failed_ = true;
      return ShowState();
    case T::DataMessage:
      dflog::Info("Received byte message");
      return ProcessByte(e.Peer, e.Bytes);
  }
}

// Takes the event by non-const reference because the pixels are moved out of it. Frames of peers
// without an entry in mVideoUiElements are dropped, which covers listeners and calls with useVideo
// off.
void MainChatApp::UpdateFrame(rtc::CallEvent& e) {
  if (Spectating() || !mVideoUiElements.count(e.Peer)) return;
  const bool local = e.Peer == rtc::kLocalPeer;
  const rtc::Frame& f = e.VideoFrame;
  if (engine::ui::Text* state = (local ? localVideoState : remoteVideoState).Get())
    state->SetText(std::to_string(f.Width) + "x" + std::to_string(f.Height));
  // The one remote view shows the peer that sent last; one's own picture is mirrored, as in a mirror.
  engine::ui::Image* image = (local ? uLocalVideoImage : uRemoteVideoImage).Get();
  if (!image || f.Format != rtc::PixelFormat::Rgba) return;
  // The view is turned back by the sender's turn of the picture.
  TurnView(image, -f.Rotation);
  // The pixels are gone from the event after this, so anything else needed from the frame must be
  // read earlier. A picture that is not accepted hides the view, and the place shows its text
  // again.
  if (image->SetPicture(f.Width, f.Height, std::move(e.VideoFrame.Pixels), local)) image->Owner().SetActive(true);
  else image->Owner().SetActive(false);
}

// Accepts null, so callers can pass a view that was not set. The turn is undone as well, so no
// rotation of the last sender is left on the view.
void MainChatApp::ClearPicture(engine::ui::Image* image) {
  if (!image) return;
  TurnView(image, 0);
  image->ClearPicture();
  image->Owner().SetActive(false);
}

// A listener gets no video view and is not counted as present, but it does enter _onlineList, so
// its texts still carry a name.
void MainChatApp::OnNewCall(const rtc::CallEvent& e) {
  if (useVideo && !e.PeerListener) SetupVideoUi(e.Peer);
  if (!e.PeerListener) {
    present_[e.Peer] = e.PeerName;
    lastLeft_.clear();
    ShowState();
  }
  if (!_onlineList.count(e.Peer)) {
    _onlineList[e.Peer] = e.PeerName;
    Append("New user discovered name: " + e.PeerName + " and connection id: " + std::to_string(e.Peer));
    if (onPlayerOnline.ListenerCount() > 0) onPlayerOnline.Invoke(e.PeerName);
  }
  // Peers that expect a name as the first text get it; it names nobody to this call.
  if (mCall) mCall->Send(mOwnUserName);
}

void MainChatApp::OnText(const rtc::CallEvent& e) {
  const auto it = _onlineList.find(e.Peer);
  // Texts from a connection that was not accepted first have no name to show and are dropped.
  if (it == _onlineList.end()) return;
  const std::string& name = it->second;
  // A peer's first text may be its name announcement: never a chat line, never its name.
  if (!announced_[e.Peer]) {
    // With a peer named bob, a first text "bob" is swallowed and a second "bob" is shown as
    // "bob:bob". A first text "hi" is passed on as a chat line and uses up the check just the
    // same. OnCallEnded forgets the mark, so a returning peer is checked again.
    announced_[e.Peer] = true;
    if (e.Text == name) return;
  }
  // On the match screen the panel shows chat lines; the call's list keeps them unshown.
  Append(name + ":" + e.Text, !isInGame);
  // The event leaves out texts under one's own name; forwardToPanel below gets those too.
  if (name != mOwnUserName && onReceivedChat.ListenerCount() > 0) onReceivedChat.Invoke(name, e.Text);
  dflog::Info("Forward message to module");
  if (forwardToPanel) forwardToPanel(name, e.Text);
}

void MainChatApp::OnCallEnded(rtc::ConnectionId id) {
  mVideoUiElements.erase(id);
  if (isInGame && id != rtc::kLocalPeer) {
    if (remoteVideoState) remoteVideoState->SetText(Localize("Ui.NoVideo"));
    ClearPicture(uRemoteVideoImage.Get());
    // Must come before the peer is erased from present_ below. A departing listener is not in it
    // and so leaves a player's share on screen.
    if (present_.count(id)) HideShare();
  }
  announced_.erase(id);
  if (const auto it = present_.find(id); it != present_.end()) {
    // Set even when others remain, but StateLine looks at it only once present_ is empty.
    lastLeft_ = it->second;
    present_.erase(it);
    ShowState();
  }
  if (const auto it = _onlineList.find(id); it != _onlineList.end())
    Append("User with name " + it->second + " and local ID " + std::to_string(id) + " got disconnected");
}

void MainChatApp::SetupVideoUi(rtc::ConnectionId id) {
  if (Spectating()) return;
  engine::GameObject* place = nullptr;
  if (isInGame) {
    const bool local = id == rtc::kLocalPeer;
    // With isLeft true the local view goes left (true == true) and a remote one right (false ==
    // true fails); with isLeft false the two swap.
    place = (local == isLeft ? parentLeft : parentRight).Get();
    if (place) place->SetActive(true);
    if (engine::GameObject* view = (local ? parentLocal : parentRemote).Get(); view && place) view->SetParent(place);
    if (engine::ui::Text* state = (local ? localVideoState : remoteVideoState).Get()) state->SetText(Localize("Ui.NoVideo"));
  }
  // This entry is what lets UpdateFrame draw the peer's frames and what ConnectionCount counts.
  mVideoUiElements[id] = true;
  dflog::Info("ExecuteVoice, SetupVideoUi:" + std::to_string(id));
}

void MainChatApp::ResetCall() {
  mVideoUiElements.clear();
  HideShare();
  if (localVideoState) localVideoState->SetText("");
  if (remoteVideoState) remoteVideoState->SetText("");
  ClearPicture(uLocalVideoImage.Get());
  ClearPicture(uRemoteVideoImage.Get());
  // Read before CleanupCall drops the call. A shutdown with no call made leaves ended_ as it was,
  // so the player is not told that a call ended.
  ended_ = ended_ || mCall != nullptr;
  CleanupCall();
  SetGuiState(true);
  ShowState();
}

// The state is cleared even when there is no call. The speaker goes first because Update feeds it
// from the call.
void MainChatApp::CleanupCall() {
  listening_ = false;
  listened_.clear();
  announced_.clear();
  present_.clear();
  lastLeft_.clear();
  speaker_.reset();
  if (!mCall) return;
  dflog::Info("Destroying call!");
  mCall->Dispose();
  mCall.reset();
  dflog::Info("Call destroyed");
}

// Leaves mMediaConfig alone, so MicOn still reports the microphone as on while it is muted.
void MainChatApp::MuteMic(bool mute) {
  if (mCall) mCall->SetMute(mute);
}

// useVideo is read when views are made, in Setup and OnNewCall; views already there and the
// running media config do not change.
void MainChatApp::CustomSetting(bool video, bool audio) {
  useVideo = video;
  useAudio = audio;
}

void MainChatApp::RefreshMediaConfig() {
  if (mCall) mCall->Configure(mMediaConfig);
}

void MainChatApp::ToggleAudio() {
  if (Spectating()) return;
  const std::string permission(phone::kRecordAudioPermission);
  if (permissions->Check(permission) != phone::PermissionStatus::Allowed) {
    // The answer sets the microphone directly, so a grant switches it on without a second press.
    StartRoutine(AskPermission(permission, true));
    return;
  }
  mMediaConfig.Audio = !mMediaConfig.Audio;
  RefreshMediaConfig();
}

// Switches the camera on and not off: a press while it is on does nothing.
void MainChatApp::ToggleVideo() {
  if (Spectating() || mMediaConfig.Video || !mCall) return;
  const std::string permission(phone::kCameraPermission);
  if (permissions->Check(permission) != phone::PermissionStatus::Allowed) {
    StartRoutine(AskPermission(permission, false));
    return;
  }
  mMediaConfig.Video = true;
  RefreshMediaConfig();
}

// The permission string is taken by value because the routine outlives the caller's local string
// across its waits. It polls every 0.1 s, and a refusal writes false into the chosen setting.
engine::Routine MainChatApp::AskPermission(std::string permission, bool audio) {
  const std::shared_ptr<const phone::PermissionRequest> request = permissions->Request(permission);
  while (request->Pending()) co_await engine::WaitForSeconds(0.1);
  const bool granted = request->Status() == phone::PermissionStatus::Allowed;
  (audio ? mMediaConfig.Audio : mMediaConfig.Video) = granted;
  RefreshMediaConfig();
}

bool MainChatApp::SendChat(const std::string& text) { return mCall && mCall->Send(text); }

// The line is listed and the field emptied even when there is no call to send it on. SendChat
// lists nothing and reports the result instead.
void MainChatApp::SendMsg(const std::string& text) {
  if (text.empty()) return;
  Append(text);
  if (mCall) mCall->Send(text);
  if (uMessageField) uMessageField->SetTextWithoutNotify("");
}

void MainChatApp::SendButtonPressed() {
  if (uMessageField) SendMsg(uMessageField->GetText());
}

bool MainChatApp::SendData(std::span<const uint8_t> bytes) {
  if (!mCall || !ScreenShare) return false;
  dflog::Info("Send Data");
  return mCall->Send(bytes, true);
}

void MainChatApp::ProcessByte(rtc::ConnectionId peer, std::span<const uint8_t> bytes) {
  if (!isInGame || !uScreenSharePicture || Spectating()) return;
  // Only the other player shares a screen; a listener's bytes are nobody's share.
  const auto from = present_.find(peer);
  if (from == present_.end()) {
    ++sharedRefused_;
    dflog::Warning("screen share: " + std::to_string(bytes.size()) + " bytes from connection " + std::to_string(peer) +
                   ", who is no player in the call, refused");
    return;
  }
  const auto refused = [&](const std::string& why) {
    ++sharedRefused_;
    // A flood's frames are dropped quietly: a line each would flood the log too.
    if (!why.empty()) dflog::Warning("screen share: a frame from " + from->second + " refused: " + why);
  };
  // The header is checked before the allowance is spent, so malformed frames do not use up decodes
  // meant for good ones. A frame that fails in Decode has already cost one.
  if (std::string why = screenshare::CheckHeader(bytes); !why.empty()) return refused(why);
  // Refill leaves fractions, and a frame needs a whole unit: at 0.9 it is dropped, though still
  // counted as refused.
  if (decodes_ < 1) return refused("");
  decodes_ -= 1;
  render::CapturedFrame frame;
  if (std::string why = screenshare::Decode(bytes, frame); !why.empty()) return refused(why);
  if (!uScreenSharePicture->SetPicture(frame.Width, frame.Height, std::move(frame.Rgba), false)) return;
  ++sharedShown_;
  // Restarts the 3 s after which Update hides the share. Refused frames do not get here, so they
  // cannot keep an old picture on screen.
  sinceShared_ = 0;
  uScreenSharePicture->Owner().SetActive(true);
  if (uScreenShareView && !uScreenShareView->ActiveSelf()) {
    // Runs when the share appears, not on each frame, and before the view is shown, so it is
    // already on the opponent's side when it becomes visible.
    if (InGameChatSetup::Instance) InGameChatSetup::Instance->SetScreenShare();
    uScreenShareView->SetActive(true);
  }
}

void MainChatApp::HideShare() {
  if (uScreenShareView) uScreenShareView->SetActive(false);
  if (uScreenSharePicture) uScreenSharePicture->ClearPicture();
}

// Keeps the last 100 lines in messages_, so the 101st pushes out the oldest, and logs every line.
// Lines that are not shown, or that come without an output text, do not enter shownLines_.
void MainChatApp::Append(const std::string& line, bool shown) {
  messages_.push_back(line);
  if (messages_.size() > 100) messages_.erase(messages_.begin());
  dflog::Info("Chat: " + line);
  if (!uOutput || !shown) return;
  shownLines_.push_back(line);
  while (shownLines_.size() > linesShown) shownLines_.erase(shownLines_.begin());
  std::string text;
  for (const std::string& l : shownLines_) text += (text.empty() ? "" : "\n") + l;
  uOutput->SetText(text);
}

// The order of the tests decides. A failed try sets failed_ as well, so retrying_ comes first and
// the player sees "connecting" between tries and the failure after the last one.
std::string MainChatApp::StateLine() const {
  if (retrying_) return Localize("Ui.CallConnecting");
  if (failed_) return Localize("Ui.CallFailed");
  if (!mCall) return ended_ ? Localize("Ui.CallEnded") : std::string();
  if (!listening_) return Localize("Ui.CallConnecting");
  if (!present_.empty()) {
    std::string names;
    // Names follow the order of connection ids, not of arrival in time: ids 2 for eve and 5 for
    // bob give "eve, bob".
    for (const auto& [id, name] : present_) names += (names.empty() ? "" : ", ") + name;
    return Localize("Ui.CallWith", names);
  }
  if (!lastLeft_.empty()) return Localize("Ui.CallLeft", lastLeft_);
  return Localize("Ui.CallWaiting");
}

void MainChatApp::ShowState() {
  if (uState) uState->SetText(StateLine());
}
