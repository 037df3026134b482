/*
 * Runs the video call screen between the player's controls and the CallApp on the same object.
 * OnStart wires the controls, fills them from the stored settings and switches off what lacks
 * permission. The options reach CallApp only on Join, which saves and applies them, sets up the
 * call and joins the room. From then on CallApp hands back message lines and frames through
 * callbacks, and Draw shows each picture and notes its data for the overlay. SetGuiState switches
 * between the setup and in-call views and clears both pictures on the way.
 */
#include "client/calls/quick_join_video_chat.h"

#include <charconv>
#include <cmath>

#include "client/api/player_data.h"
#include "client/calls/main_chat_app.h"
#include "client/calls/video_view.h"
#include "client/services/localized_text.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "platform/rtc_protocol/private_call_room.h"

namespace {

bool Flag(const engine::StoredSettings& store, const std::string& key, int fallback) { return store.GetInt(key, fallback) == 1; }

// Shows a picture (and the image with it), or none; false when the frame's pixels are not its size.
void Show(engine::ui::Image* image, rtc::Frame* frame, bool mirrored) {
  if (!image) return;
  // The pixels are moved into the image, so the frame has none left to use afterwards. Any format
  // but Rgba is turned down before that, and a refused picture hides the image instead of leaving
  // the last one up.
  if (!frame || frame->Format != rtc::PixelFormat::Rgba ||
      !image->SetPicture(frame->Width, frame->Height, std::move(frame->Pixels), mirrored)) {
    image->ClearPicture();
    image->Owner().SetActive(false);
    return;
  }
  image->Owner().SetActive(true);
}

}  // namespace

// The fallbacks repeat the defaults of Settings: change one without the other and a fresh phone no
// longer loads Settings{}. Width, height and rate stay text here and are judged only in Apply.
QuickJoinVideoChat::Settings QuickJoinVideoChat::LoadSettings(const engine::StoredSettings& store, const std::string& p) {
  Settings s;
  s.audio = Flag(store, p + "audio", 1);
  s.video = Flag(store, p + "video", 1);
  s.videoDevice = store.GetString(p + "videodevice");
  s.idealWidth = store.GetString(p + "idealwidth", "320");
  s.idealHeight = store.GetString(p + "idealheight", "240");
  s.idealFps = store.GetString(p + "idealfps", "30");
  s.format = store.GetInt(p + "format", 0);
  s.rejoin = Flag(store, p + "rejoin", 0);
  s.localVideo = Flag(store, p + "localvideo", 1);
  return s;
}

void QuickJoinVideoChat::SaveSettings(engine::StoredSettings& store, const std::string& p, const Settings& s) {
  store.SetInt(p + "audio", s.audio ? 1 : 0);
  store.SetInt(p + "video", s.video ? 1 : 0);
  store.SetString(p + "videodevice", s.videoDevice);
  store.SetString(p + "idealwidth", s.idealWidth);
  store.SetString(p + "idealheight", s.idealHeight);
  store.SetString(p + "idealfps", s.idealFps);
  store.SetInt(p + "format", s.format);
  store.SetInt(p + "rejoin", s.rejoin ? 1 : 0);
  store.SetInt(p + "localvideo", s.localVideo ? 1 : 0);
  store.Save();
}

void QuickJoinVideoChat::RemoveSettings(engine::StoredSettings& store, const std::string& p) {
  // A new option needs its key here as well as in the two methods above, or a reset would load its
  // old value again.
  for (const char* key : {"audio", "video", "videodevice", "roomname", "idealwidth", "idealheight", "idealfps", "format", "rejoin", "localvideo"})
    store.DeleteKey(p + key);
  store.Save();
}

// from_chars skips no leading spaces and stops at the first character that does not fit, so "30 "
// parses as 30 but ends before the space and gives the fallback. A value too large for an int sets
// the error. Sign and range are left to the caller.
int QuickJoinVideoChat::WholeOr(const std::string& text, int fallback) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end && !text.empty() ? value : fallback;
}

std::string QuickJoinVideoChat::OverlayLine(const std::string& who, bool has, int w, int h, rtc::PixelFormat f, int rotation, int fps) {
  if (!has) return who + Localize("Ui.NoVideo");
  return who + std::to_string(w) + "x" + std::to_string(h) + " " + std::string(rtc::PixelFormatName(f)) + " r:" +
         std::to_string(rotation) + " FPS:" + std::to_string(fps);
}

int QuickJoinVideoChat::FramesPerSecond(int frames, double seconds) {
  if (seconds <= 0) return 0;
  return static_cast<int>(std::nearbyint(frames / seconds));
}

bool QuickJoinVideoChat::OpenFor(const std::string& peer) {
  const PlayerData* me = MainUser::GetPlayerData();
  const std::string room = me ? rtc::proto::PrivateCallRoom(me->userName, peer) : std::string();
  UI_Manager* ui = UI_Manager::Instance();
  auto* screen = ui ? dynamic_cast<QuickJoinVideoChat*>(ui->GetWidget(Widget_ID::VideoCall)) : nullptr;
  // room.empty() stands first because it also covers a missing me: the next test reads
  // me->userName and would otherwise go through a null pointer.
  if (room.empty() || peer == me->userName || !screen) return false;
  if (screen->roomName != room) screen->ShutdownButtonPressed();
  screen->roomName = room;
  screen->peerName = peer;
  if (screen->uPeerName) screen->uPeerName->SetText(peer);
  ui->AddWidget(Widget_ID::VideoCall);
  return true;
}

void QuickJoinVideoChat::OnAwake() {
  mApp = Owner().GetComponent<CallApp>();
  if (!MainChatApp::permissions) MainChatApp::permissions = std::make_shared<phone::DesktopPermissions>();
  // An object named VideoCall gets the prefix CallAppUI_VideoCall_, so screens with different
  // names keep separate settings, and renaming the object loses sight of those already saved.
  mPrefix += Owner().Name() + "_";
}

void QuickJoinVideoChat::OnStart() {
  // The listeners capture this Ref and test it before each use, as a control or CallApp may still
  // call them once the screen is gone.
  engine::Ref<QuickJoinVideoChat> self(this);
  const auto press = [&](engine::Ref<engine::ui::Button>& b, void (QuickJoinVideoChat::*f)()) {
    if (b) b->onClick.AddListener([self, f] { if (self) (self.Get()->*f)(); });
  };
  press(uJoinButton, &QuickJoinVideoChat::JoinButtonPressed);
  press(uShutdownButton, &QuickJoinVideoChat::ShutdownButtonPressed);
  press(uSendMessageButton, &QuickJoinVideoChat::SendButtonPressed);
  press(uSettingsButton, &QuickJoinVideoChat::ToggleSettings);
  press(uSettingsBackButton, &QuickJoinVideoChat::ToggleSettings);
  press(uResetButton, &QuickJoinVideoChat::ResetSettings);
  press(uFullscreenButton, &QuickJoinVideoChat::Fullscreen);
  press(uFullscreenExitButton, &QuickJoinVideoChat::Fullscreen);
  press(uOverlayButton, &QuickJoinVideoChat::ShowOverlay);
  if (uCloseButton)
    uCloseButton->onClick.AddListener([self] {
      if (UI_Manager* ui = UI_Manager::Instance(); ui && self) ui->RemoveWidget(self->WidgetID);
    });
  if (uMessageInputField) uMessageInputField->onSubmit.AddListener([self](const std::string&) { if (self) self->SendButtonPressed(); });
  if (uAudioToggle) uAudioToggle->onValueChanged.AddListener([self](bool) { if (self) self->OnAudioSettingsChanged(); });
  if (uVideoToggle) uVideoToggle->onValueChanged.AddListener([self](bool) { if (self) self->OnVideoSettingsChanged(); });
  if (uMuteToggle) uMuteToggle->onValueChanged.AddListener([self](bool) { if (self) self->OnMuteToggle(); });
  if (uLoudspeakerToggle) {
    uLoudspeakerToggle->onValueChanged.AddListener([self](bool) { if (self) self->OnLoudspeakerToggle(); });
    // A desktop has one speaker: there is no loudspeaker to choose.
    uLoudspeakerToggle->Owner().SetActive(false);
  }
  if (uVolumeSlider) {
    uVolumeSlider->SetValueWithoutNotify(1);
    uVolumeSlider->onValueChanged.AddListener([self](float v) { if (self) self->OnVolumeChanged(v); });
  }
  if (uFormatDropdown) {
    uFormatDropdown->ClearOptions();
    std::vector<std::string> names;
    // The options follow the order of kPixelFormats, because Apply uses the dropdown's index
    // directly as an index into that array.
    for (rtc::PixelFormat f : rtc::kPixelFormats) names.emplace_back(rtc::PixelFormatName(f));
    uFormatDropdown->AddOptions(names);
  }
  if (mApp) {
    mApp->onLine = [self](const std::string& line) { if (self) self->Append(line); };
    mApp->onLocalFrame = [self](rtc::Frame* f) { if (self) self->UpdateLocalTexture(f); };
    mApp->onRemoteFrame = [self](rtc::Frame* f) { if (self) self->UpdateRemoteTexture(f); };
  }
  FillCameras();
  if (uLoadSettings) LoadSettings();
  // Has to come after loading, which may switch audio and video on; this takes back what is not
  // allowed.
  CheckPermissions();
  if (uVideoOverlay) uVideoOverlay->SetActive(false);
  SetGuiState(true);
}

void QuickJoinVideoChat::OnToggle(bool on, const StateData&) {
  // Leaving the screen ends its call; opening it shows the options first, and nothing joins by itself.
  if (on) SetGuiState(true);
  else ShutdownButtonPressed();
}

void QuickJoinVideoChat::FillCameras() {
  if (!uVideoDropdown) return;
  uVideoDropdown->ClearOptions();
  std::vector<std::string> names{Localize("Ui.DefaultCamera")};
  if (mApp)
    for (const std::string& d : mApp->GetVideoDevices()) names.push_back(d);
  uVideoDropdown->AddOptions(names);
  // Entry 0 is the default camera and stays chosen when the stored one is not in the list.
  // mStoredVideoDevice is left as it is, so the camera is picked again if a later refill finds it.
  // The search starts at 1 so that the default entry's label is not taken for a device name.
  int chosen = 0;
  for (size_t i = 1; i < names.size(); ++i)
    if (names[i] == mStoredVideoDevice) chosen = static_cast<int>(i);
  uVideoDropdown->SetValueWithoutNotify(chosen);
  uVideoDropdown->SetInteractable(mApp && mApp->CanSelectVideoDevice());
}

QuickJoinVideoChat::Settings QuickJoinVideoChat::ReadControls() const {
  Settings s;
  s.audio = uAudioToggle && uAudioToggle->IsOn();
  s.video = uVideoToggle && uVideoToggle->IsOn();
  if (uVideoDropdown) {
    const int i = uVideoDropdown->Value();
    // Entry 0 is no device name, so videoDevice stays empty for it; saving its localized label
    // would tie the setting to one language.
    if (i > 0 && static_cast<size_t>(i) < uVideoDropdown->options.size()) s.videoDevice = uVideoDropdown->options[static_cast<size_t>(i)].text;
  }
  if (uIdealWidth) s.idealWidth = uIdealWidth->GetText();
  if (uIdealHeight) s.idealHeight = uIdealHeight->GetText();
  if (uIdealFps) s.idealFps = uIdealFps->GetText();
  s.format = uFormatDropdown ? uFormatDropdown->Value() : 0;
  s.rejoin = uRejoinToggle && uRejoinToggle->IsOn();
  s.localVideo = !uLocalVideoToggle || uLocalVideoToggle->IsOn();
  return s;
}

// Uses the setters that do not notify: the listeners from OnStart would otherwise ask for a
// permission merely because a saved toggle is on. The camera's name is set before FillCameras,
// which selects by it.
void QuickJoinVideoChat::ShowSettings(const Settings& s) {
  if (uAudioToggle) uAudioToggle->SetIsOnWithoutNotify(s.audio);
  if (uVideoToggle) uVideoToggle->SetIsOnWithoutNotify(s.video);
  mStoredVideoDevice = s.videoDevice;
  FillCameras();
  if (uIdealWidth) uIdealWidth->SetTextWithoutNotify(s.idealWidth);
  if (uIdealHeight) uIdealHeight->SetTextWithoutNotify(s.idealHeight);
  if (uIdealFps) uIdealFps->SetTextWithoutNotify(s.idealFps);
  if (uFormatDropdown) uFormatDropdown->SetValueWithoutNotify(s.format);
  if (uRejoinToggle) uRejoinToggle->SetIsOnWithoutNotify(s.rejoin);
  if (uLocalVideoToggle) uLocalVideoToggle->SetIsOnWithoutNotify(s.localVideo);
}

void QuickJoinVideoChat::LoadSettings() { ShowSettings(LoadSettings(engine::StoredSettings::Default(), mPrefix)); }

void QuickJoinVideoChat::CheckPermissions() {
  const auto lacks = [](std::string_view p) {
    return MainChatApp::permissions && MainChatApp::permissions->Check(p) != phone::PermissionStatus::Allowed;
  };
  if (uAudioToggle && lacks(phone::kRecordAudioPermission)) uAudioToggle->SetIsOnWithoutNotify(false);
  if (uVideoToggle && lacks(phone::kCameraPermission)) uVideoToggle->SetIsOnWithoutNotify(false);
}

// Saving comes before the check for mApp, so the options are kept even without one.
// JoinButtonPressed runs this ahead of SetupCall, so that the new call is made with these values.
void QuickJoinVideoChat::Apply() {
  const Settings s = ReadControls();
  mStoredVideoDevice = s.videoDevice;
  SaveSettings(engine::StoredSettings::Default(), mPrefix, s);
  if (!mApp) return;
  mApp->SetVideoDevice(s.videoDevice);
  mApp->SetAudio(s.audio);
  mApp->SetVideo(s.video);
  // The index may come from an older stored value, so one below 0 or past the array's end becomes
  // 0.
  const int format = s.format >= 0 && static_cast<size_t>(s.format) < std::size(rtc::kPixelFormats) ? s.format : 0;
  mApp->SetVideoFormat(rtc::kPixelFormats[format]);
  // Fields are converted one by one: a width of "640" with an empty height asks for 640 x 240,
  // while the saved text keeps the empty height.
  mApp->SetIdealResolution(WholeOr(s.idealWidth, 320), WholeOr(s.idealHeight, 240));
  mApp->SetIdealFps(WholeOr(s.idealFps, 30));
  mApp->SetAutoRejoin(s.rejoin, kRejoinDelaySeconds);
  mApp->SetShowLocalVideo(s.localVideo);
}

std::string QuickJoinVideoChat::GetRoomname() const {
  std::string room = roomName;
  if (room.size() > kMaxRoomName) {
    dflog::Warning("room name to long, max: " + std::to_string(kMaxRoomName));
    room.resize(kMaxRoomName);
  }
  return room;
}

void QuickJoinVideoChat::JoinButtonPressed() {
  const std::string room = GetRoomname();
  if (!mApp || room.empty()) return;
  Apply();
  // The microphone starts muted: the player unmutes when ready to be heard.
  mApp->SetMute(true);
  if (uMuteToggle) uMuteToggle->SetIsOnWithoutNotify(true);
  mApp->SetupCall();
  // Without a call the setup panel stays up and no connecting line is shown.
  if (!mApp->HasCall()) return;
  dflog::Info("Trying to listen on address " + room);
  Append(Localize("Ui.CallConnecting"));
  mApp->Join(room);
  SetGuiState(false);
}

// Also runs with no call up, as on leaving the screen or when OpenFor changes the room. ResetCall
// calls off a rejoin that is still waiting, so a lost call does not come back after the player
// hangs up.
void QuickJoinVideoChat::ShutdownButtonPressed() {
  if (mApp) mApp->ResetCall();
  SetGuiState(true);
}

void QuickJoinVideoChat::SendButtonPressed() {
  if (uMessageInputField) SendMsg(uMessageInputField->GetText());
}

void QuickJoinVideoChat::SendMsg(const std::string& text) {
  if (text.empty()) return;
  Append(text);
  if (mApp) mApp->Send(text);
  if (uMessageInputField) {
    uMessageInputField->SetTextWithoutNotify("");
    uMessageInputField->ActivateInputField();
  }
}

// Keeps the newest linesShown lines: with 8, the ninth pushes out the first. Lines are kept even
// with no text control to show them in.
void QuickJoinVideoChat::Append(const std::string& line) {
  lines_.push_back(line);
  while (lines_.size() > linesShown) lines_.erase(lines_.begin());
  if (!uMessageOutput) return;
  std::string text;
  for (const std::string& l : lines_) text += (text.empty() ? "" : "\n") + l;
  uMessageOutput->SetText(text);
}

// Flips each panel by itself, so it swaps them only because SetGuiState(true) puts them in
// opposite states, the main panel on and the settings off.
void QuickJoinVideoChat::ToggleSettings() {
  if (uMainSetupPanel) uMainSetupPanel->SetActive(!uMainSetupPanel->ActiveSelf());
  if (uSettingsPanel) uSettingsPanel->SetActive(!uSettingsPanel->ActiveSelf());
}

void QuickJoinVideoChat::ToggleSetup() {
  if (uSetupPanel) uSetupPanel->SetActive(!uSetupPanel->ActiveSelf());
}

void QuickJoinVideoChat::SetGuiState(bool showSetup) {
  if (showSetup) FillCameras();
  if (uSetupPanel) uSetupPanel->SetActive(showSetup);
  if (uInCallBase) uInCallBase->SetActive(!showSetup);
  if (showSetup && uMainSetupPanel) uMainSetupPanel->SetActive(true);
  if (showSetup && uSettingsPanel) uSettingsPanel->SetActive(false);
  if (uSendMessageButton) uSendMessageButton->SetInteractable(!showSetup);
  if (uShutdownButton) uShutdownButton->SetInteractable(!showSetup);
  if (uMessageInputField) uMessageInputField->SetInteractable(!showSetup);
  // Cleared in both directions, so a new call does not open on the last picture of the previous
  // one.
  UpdateLocalTexture(nullptr);
  UpdateRemoteTexture(nullptr);
  SetFullscreen(false);
}

void QuickJoinVideoChat::Draw(View& view, engine::ui::Image* image, engine::ui::Text* state, rtc::Frame* frame, bool local) {
  view.has = frame != nullptr;
  if (state) state->SetText(frame ? "" : Localize("Ui.NoVideo"));
  // The view's sizes stay as they were, but has is now false and OverlayLine leaves them out.
  if (!frame) {
    Show(image, nullptr, local);
    TurnView(image, 0);
    return;
  }
  view.width = frame->Width;
  view.height = frame->Height;
  view.format = frame->Format;
  view.rotation = frame->Rotation;
  // Counted before Show can refuse the picture, so the overlay describes what the call delivers.
  // Update sets the count back to 0.
  ++view.frames;
  // One's own picture is turned as the camera is; the peer's turn is undone, so it stands upright.
  TurnView(image, local ? frame->Rotation : -frame->Rotation);
  Show(image, frame, local);
}

void QuickJoinVideoChat::UpdateLocalTexture(rtc::Frame* frame) { Draw(local_, uLocalVideoImage.Get(), uLocalVideoState.Get(), frame, true); }

void QuickJoinVideoChat::UpdateRemoteTexture(rtc::Frame* frame) { Draw(remote_, uRemoteVideoImage.Get(), uRemoteVideoState.Get(), frame, false); }

std::string QuickJoinVideoChat::OverlayText() const {
  const auto line = [](const std::string& who, const View& v) { return OverlayLine(who, v.has, v.width, v.height, v.format, v.rotation, v.fps); };
  return line("Local:", local_) + "\n" + line("Remote:", remote_);
}

void QuickJoinVideoChat::Update() {
  const double dt = engine::Time::UnscaledDeltaTime();
  if (mVideoOverlayTimeout > 0) {
    if (uOverlayInfo) uOverlayInfo->SetText(OverlayText());
    mVideoOverlayTimeout -= dt;
    if (mVideoOverlayTimeout <= 0 && uVideoOverlay) uVideoOverlay->SetActive(false);
  }
  const double now = engine::Time::UnscaledTime();
  // Divides by the time that really passed, not by one second: 31 frames in 1.03 s give 30. Both
  // views share the timer, so it is reset after the loop; resetting it inside would give the
  // second view zero seconds and a rate of 0.
  if (now - mFpsTimer > kFpsInterval) {
    for (View* v : {&local_, &remote_}) {
      v->fps = FramesPerSecond(v->frames, now - mFpsTimer);
      v->frames = 0;
    }
    mFpsTimer = now;
  }
  if (++frames_ % 30 == 0 && mApp && uLoudspeakerToggle && uLoudspeakerToggle->Owner().ActiveSelf())
    uLoudspeakerToggle->SetIsOnWithoutNotify(!mApp->GetLoudspeakerStatus());
}

void QuickJoinVideoChat::ShowOverlay() {
  if (!uVideoOverlay) {
    dflog::Info("VideoOverlay transform is missing.");
    return;
  }
  if (uVideoOverlay->ActiveSelf()) {
    uVideoOverlay->SetActive(false);
    // Stops the countdown, so Update no longer renews the text of a hidden overlay.
    mVideoOverlayTimeout = 0;
    return;
  }
  uVideoOverlay->SetActive(true);
  mVideoOverlayTimeout = kOverlaySeconds;
  if (uOverlayInfo) uOverlayInfo->SetText(OverlayText());
}

void QuickJoinVideoChat::Fullscreen() {
  // The setup panel blocks only the way in; full screen can still be left while it is up.
  if (!mFullscreen && uSetupPanel && uSetupPanel->ActiveSelf()) return;
  SetFullscreen(!mFullscreen);
}

void QuickJoinVideoChat::SetFullscreen(bool on) {
  if (on == mFullscreen) return;
  mFullscreen = on;
  if (uVideoPanel) uVideoPanel->SetParent((on ? uVideoBaseFullscreen : uVideoBase).Get());
  if (uChatPanel) uChatPanel->SetParent((on ? uChatBaseFullscreen : uChatBase).Get());
  if (uInCallBase) uInCallBase->SetActive(!on);
  if (uFullscreenPanel) uFullscreenPanel->SetActive(on);
}

void QuickJoinVideoChat::OnVolumeChanged(float value) {
  if (mApp) mApp->SetRemoteVolume(value);
}

// Reads the state back from CallApp, so the toggle shows what is in force. It is set without
// notifying, or the change would call this method again.
void QuickJoinVideoChat::OnMuteToggle() {
  if (!mApp || !uMuteToggle) return;
  mApp->SetMute(uMuteToggle->IsOn());
  uMuteToggle->SetIsOnWithoutNotify(mApp->IsMute());
}

// The toggle runs the other way round: on means the loudspeaker is off, here and in Update, so
// both negations have to change together.
void QuickJoinVideoChat::OnLoudspeakerToggle() {
  if (!mApp || !uLoudspeakerToggle) return;
  mApp->SetLoudspeakerStatus(!uLoudspeakerToggle->IsOn());
  uLoudspeakerToggle->SetIsOnWithoutNotify(!mApp->GetLoudspeakerStatus());
}

void QuickJoinVideoChat::OnAudioSettingsChanged() {
  if (uAudioToggle && uAudioToggle->IsOn() && MainChatApp::permissions &&
      MainChatApp::permissions->Check(phone::kRecordAudioPermission) != phone::PermissionStatus::Allowed)
    StartRoutine(AskPermission(std::string(phone::kRecordAudioPermission), uAudioToggle));
}

void QuickJoinVideoChat::OnVideoSettingsChanged() {
  if (uVideoToggle && uVideoToggle->IsOn() && MainChatApp::permissions &&
      MainChatApp::permissions->Check(phone::kCameraPermission) != phone::PermissionStatus::Allowed)
    StartRoutine(AskPermission(std::string(phone::kCameraPermission), uVideoToggle));
}

// Both arguments are taken by value because the routine can go on after its caller has returned,
// and a reference to the caller's temporary string would not outlive that call. The callers have
// checked that permissions is set.
engine::Routine QuickJoinVideoChat::AskPermission(std::string permission, engine::Ref<engine::ui::Toggle> toggle) {
  const std::shared_ptr<const phone::PermissionRequest> request = MainChatApp::permissions->Request(permission);
  while (request->Pending()) co_await engine::WaitForSeconds(0.1);
  if (toggle) toggle->SetIsOnWithoutNotify(request->Status() == phone::PermissionStatus::Allowed);
}

// With the keys gone, LoadSettings falls back to the defaults, which have audio and video on, so
// CheckPermissions must follow. The stored camera is emptied too, and the list returns to its
// default entry.
void QuickJoinVideoChat::ResetSettings() {
  RemoveSettings(engine::StoredSettings::Default(), mPrefix);
  LoadSettings();
  CheckPermissions();
}
