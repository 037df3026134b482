#pragma once
// The one-to-one video call screen: a setup panel with the call's options (kept on
// the phone), and once joined the two pictures, a message list and its field, mute,
// loudspeaker, the peer's volume, full screen and an information overlay. It calls
// the pair's own room, which the relay opens to those two players alone; it joins
// only when the player presses Join, and the microphone starts muted.

#include <string>

#include "client/calls/call_app.h"
#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/stored_settings.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"

class QuickJoinVideoChat : public Widget {
 public:
  // The options as the controls hold them, and as the phone keeps them.
  struct Settings {
    bool audio = true, video = true;
    std::string videoDevice;
    std::string idealWidth = "320", idealHeight = "240", idealFps = "30";
    int format = 0;
    bool rejoin = false, localVideo = true;
    bool operator==(const Settings&) const = default;
  };
  // Keys are `prefix` followed by "audio", "video", "videodevice", ...
  static Settings LoadSettings(const engine::StoredSettings& store, const std::string& prefix);
  static void SaveSettings(engine::StoredSettings& store, const std::string& prefix, const Settings& settings);
  static void RemoveSettings(engine::StoredSettings& store, const std::string& prefix);
  // A field's whole number, else `fallback`.
  static int WholeOr(const std::string& text, int fallback);
  // "Local:" or "Remote:" and what the video is.
  static std::string OverlayLine(const std::string& who, bool hasVideo, int width, int height, rtc::PixelFormat format,
                                 int rotation, int fps);
  // Frames counted over `seconds`, to the nearest whole number (halves to even).
  static int FramesPerSecond(int frames, double seconds);
  static constexpr size_t kMaxRoomName = 256;
  static constexpr double kOverlaySeconds = 8, kRejoinDelaySeconds = 4, kFpsInterval = 1;

  // Opens the screen for a call with `peer`; false when there is no such call to make.
  static bool OpenFor(const std::string& peer);

  engine::Ref<engine::GameObject> uSetupPanel, uMainSetupPanel, uSettingsPanel, uInCallBase, uVideoPanel, uChatPanel,
      uVideoOverlay, uVideoBase, uChatBase, uFullscreenPanel, uVideoBaseFullscreen, uChatBaseFullscreen;
  engine::Ref<engine::ui::Button> uJoinButton, uSendMessageButton, uShutdownButton, uSettingsButton, uSettingsBackButton,
      uResetButton, uFullscreenButton, uFullscreenExitButton, uOverlayButton, uCloseButton;
  engine::Ref<engine::ui::Toggle> uAudioToggle, uVideoToggle, uRejoinToggle, uLocalVideoToggle, uMuteToggle, uLoudspeakerToggle;
  engine::Ref<engine::ui::Dropdown> uVideoDropdown, uFormatDropdown;
  engine::Ref<engine::ui::InputField> uIdealWidth, uIdealHeight, uIdealFps, uMessageInputField;
  engine::Ref<engine::ui::Text> uMessageOutput, uOverlayInfo, uPeerName, uLocalVideoState, uRemoteVideoState;
  engine::Ref<engine::ui::Slider> uVolumeSlider;
  engine::Ref<engine::ui::Image> uLocalVideoImage, uRemoteVideoImage;
  bool uLoadSettings = true;
  size_t linesShown = 8;  // of the message list

  std::string roomName;  // the pair's room; empty: nobody to call
  std::string peerName;

  void JoinButtonPressed();
  void ShutdownButtonPressed();
  void SendButtonPressed();
  void SendMsg(const std::string& text);
  void ToggleSettings();
  void ToggleSetup();
  void Fullscreen();
  void ShowOverlay();
  void OnVolumeChanged(float value);
  void OnLoudspeakerToggle();
  void OnMuteToggle();
  void OnAudioSettingsChanged();
  void OnVideoSettingsChanged();
  void ResetSettings();
  void SetGuiState(bool showSetup);
  void UpdateLocalTexture(rtc::Frame* frame);
  void UpdateRemoteTexture(rtc::Frame* frame);
  std::string GetRoomname() const;

  CallApp* App() const { return mApp; }
  bool IsFullscreen() const { return mFullscreen; }
  const std::string& Prefix() const { return mPrefix; }
  std::string OverlayText() const;

  void OnToggle(bool on, const StateData& state) override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void Update() override;

 private:
  // What each picture is, for the overlay.
  struct View {
    bool has = false;
    int width = -1, height = -1, rotation = 0, fps = 0, frames = 0;
    rtc::PixelFormat format = rtc::PixelFormat::Rgba;
  };

  Settings ReadControls() const;
  void ShowSettings(const Settings& s);
  void LoadSettings();
  void CheckPermissions();
  void Apply();
  void FillCameras();
  void SetFullscreen(bool on);
  void Append(const std::string& line);
  void Draw(View& view, engine::ui::Image* image, engine::ui::Text* state, rtc::Frame* frame, bool local);
  engine::Routine AskPermission(std::string permission, engine::Ref<engine::ui::Toggle> toggle);

  CallApp* mApp = nullptr;
  std::string mPrefix = "CallAppUI_";
  std::string mStoredVideoDevice;
  bool mFullscreen = false;
  double mVideoOverlayTimeout = 0;
  View local_, remote_;
  double mFpsTimer = 0;
  unsigned long long frames_ = 0;
  std::vector<std::string> lines_;
};
