/*
 * Captures, encodes and sends the game's screen on a timer driven by Update. The timer is kept
 * full while sharing is off or there is no conference, and sent_ counts just the frames that
 * SendData accepted.
 */
#include "client/calls/screen_sharing_manager.h"

#include <string>

#include "client/calls/main_chat_app.h"
#include "client/calls/screen_share_frame.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "platform/render/frame_capture.h"

MainChatApp* ScreenSharingManager::App() const { return _chatApp ? _chatApp.Get() : MainChatApp::Instance; }

void ScreenSharingManager::Encode(std::span<const uint8_t> bytes) {
  if (MainChatApp* app = App(); app && app->SendData(bytes)) ++sent_;
}

void ScreenSharingManager::Update() {
  const MainChatApp* app = App();
  if (!app || !app->ScreenShare || !app->InConference()) {
    since_ = kIntervalSeconds;  // the first frame goes as soon as sharing starts
    return;
  }
  since_ += engine::Time::UnscaledDeltaTime();
  if (since_ < kIntervalSeconds) return;
  // Reset before the capture, so a failed capture or encode waits a whole interval instead of
  // retrying on the next tick.
  since_ = 0;
  render::CapturedFrame frame;
  if (!render::CaptureFrame(kMaxSide, kMaxSide, frame)) return;
  std::string why;
  const std::vector<uint8_t> bytes = screenshare::Encode(frame, kQuality, &why);
  if (bytes.empty()) {
    dflog::Warning("screen share: the frame could not be encoded: " + why);
    return;
  }
  Encode(bytes);
}
