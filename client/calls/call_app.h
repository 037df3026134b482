#pragma once
// The engine of a one-to-one call screen: one call through the relay, the options
// it is made with, and the pictures and lines it yields. The media options apply
// from the next set-up; mute, loudspeaker and volume at once. The first peer of
// the conference is the one whose picture is shown; every peer's texts reach the
// message list under the name the relay verified. The list says where the call
// stands in the player's language; addresses and causes go only to the log.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/call_audio/call_audio.h"
#include "platform/engine/component.h"
#include "platform/rtc/call.h"

class CallApp : public engine::Component {
 public:
  // A lost line is joined again after the rejoin delay, doubled each time, this many times.
  static constexpr int kMaxRejoins = 4;

  void SetupCall();
  void Join(const std::string& address);
  bool Send(const std::string& text);
  void ResetCall();

  void SetAudio(bool on) { media_.Audio = on; }
  void SetVideo(bool on) { media_.Video = on; }
  void SetVideoDevice(const std::string& device) { media_.VideoDevice = device; }
  void SetVideoFormat(rtc::PixelFormat format) { media_.Format = format; }
  void SetIdealResolution(int width, int height) { media_.IdealWidth = width, media_.IdealHeight = height; }
  void SetIdealFps(int fps) { media_.IdealFps = fps; }
  void SetAutoRejoin(bool on, double delaySeconds) { rejoin_ = on, rejoinDelay_ = delaySeconds; }
  void SetShowLocalVideo(bool on) { showLocalVideo_ = on; }
  void SetMute(bool mute);
  bool IsMute() const { return muted_; }
  // A desktop plays through its one speaker; the choice is kept for phones.
  void SetLoudspeakerStatus(bool on) { loudspeaker_ = on; }
  bool GetLoudspeakerStatus() const { return loudspeaker_; }
  void SetRemoteVolume(float volume);
  float RemoteVolume() const { return volume_; }

  bool CanSelectVideoDevice() { return GetVideoDevices().size() > 1; }
  std::vector<std::string> GetVideoDevices();
  const rtc::MediaConfig& Media() const { return media_; }
  bool HasCall() const { return static_cast<bool>(call_); }
  bool InConference() const { return joined_; }
  const std::string& Address() const { return address_; }

  // What the screen shows: lines for its message list, and the pictures (none: the video stopped).
  std::function<void(const std::string& line)> onLine;
  std::function<void(rtc::Frame* frame)> onLocalFrame, onRemoteFrame;

 protected:
  void Update() override;
  void OnDestroy() override { Cleanup(); }

 private:
  void Event(rtc::CallEvent& e);
  // The log keeps the whole line (the address with it); the screen gets the player's line.
  void Line(const std::string& logged, const std::string& shown);
  void Cleanup();
  engine::Routine RejoinLater(std::string address, double seconds);

  std::unique_ptr<rtc::CallFactory> factory_;
  std::unique_ptr<rtc::Call> call_;
  std::unique_ptr<callaudio::Speaker> speaker_;
  rtc::MediaConfig media_;
  std::string address_;
  rtc::ConnectionId remote_ = rtc::kLocalPeer;  // the peer shown, none yet
  bool joined_ = false, muted_ = false, loudspeaker_ = true, showLocalVideo_ = true;
  bool rejoin_ = false, rejoining_ = false;
  double rejoinDelay_ = 4;
  int rejoins_ = 0, resets_ = 0;
  float volume_ = 1;
};
