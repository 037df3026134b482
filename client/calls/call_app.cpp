/*
 * Takes one call from set-up to disposal: SetupCall makes it, Join gives it an address, and Update
 * drains its events into lines and pictures for the screen's callbacks. Join does nothing without
 * a call, so SetupCall must come first. Reset, failure, destruction and a new set-up all end the
 * old call through Cleanup. A failed connection may start RejoinLater, which sets up and joins
 * again once its wait is over.
 */
#include "client/calls/call_app.h"

#include <algorithm>

#include "client/calls/main_chat_app.h"
#include "client/services/localized_text.h"
#include "platform/log/log.h"

void CallApp::SetupCall() {
  Cleanup();
  if (!factory_) factory_ = MainChatApp::MakeFactory();
  call_ = factory_ ? factory_->CreateCall(MainChatApp::CallNetConfig()) : nullptr;
  if (!call_) {
    Line("Failed to create the call", Localize("Ui.CallFailed"));
    return;
  }
  if (MainChatApp::playThroughSpeaker) speaker_ = std::make_unique<callaudio::Speaker>();
  call_->Configure(media_);
  call_->SetMute(muted_);
}

void CallApp::Join(const std::string& address) {
  if (!call_ || address.empty()) return;
  address_ = address;
  call_->Listen(address);
}

bool CallApp::Send(const std::string& text) { return call_ && call_->Send(text); }

void CallApp::SetMute(bool mute) {
  muted_ = mute;
  if (call_) call_->SetMute(mute);
}

void CallApp::SetRemoteVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (speaker_) speaker_->SetVolume(volume_);
}

std::vector<std::string> CallApp::GetVideoDevices() {
  if (!factory_) factory_ = MainChatApp::MakeFactory();
  return factory_ ? factory_->VideoDevices() : std::vector<std::string>{};
}

void CallApp::ResetCall() {
  rejoins_ = 0;
  ++resets_;  // a rejoin on its way is called off
  Cleanup();
}

// rejoins_ is left as it is: a rejoin comes through here again in SetupCall, and clearing the
// count would lift the limit on rejoins.
void CallApp::Cleanup() {
  const bool hadRemote = remote_ != rtc::kLocalPeer;
  joined_ = false;
  remote_ = rtc::kLocalPeer;
  speaker_.reset();
  if (call_) {
    call_->Dispose();
    call_.reset();
    if (onLocalFrame) onLocalFrame(nullptr);
    if (hadRemote && onRemoteFrame) onRemoteFrame(nullptr);
  }
}

void CallApp::Line(const std::string& logged, const std::string& shown) {
  dflog::Info("Chat output: " + logged);
  if (onLine && !shown.empty()) onLine(shown);
}

void CallApp::Update() {
  if (!call_) return;
  call_->Update();
  rtc::CallEvent e;
  while (call_ && call_->Dequeue(e)) Event(e);
  // A failure among the events runs Cleanup, which drops the call and the speaker, so both are
  // tested again after the loop.
  if (call_ && speaker_) speaker_->Feed(*call_);
}

void CallApp::Event(rtc::CallEvent& e) {
  using T = rtc::CallEventType;
  switch (e.Type) {
    case T::WaitForIncomingCall:
      joined_ = true;
      rejoins_ = 0;
      return Line("Waiting for incoming call address: " + e.Info, Localize("Ui.CallWaiting"));
    case T::CallAccepted:
      if (remote_ == rtc::kLocalPeer && !e.PeerListener) remote_ = e.Peer;
      return Line("New call from " + e.PeerName, e.PeerListener ? std::string() : Localize("Ui.CallWith", e.PeerName));
    case T::CallEnded:
      if (e.Peer == remote_) {
        remote_ = rtc::kLocalPeer;
        if (onRemoteFrame) onRemoteFrame(nullptr);
      }
      return Line("Call ended: " + e.PeerName, e.PeerListener ? std::string() : Localize("Ui.CallLeft", e.PeerName));
    case T::FrameUpdate:
      if (e.Peer == rtc::kLocalPeer) {
        if (showLocalVideo_ && onLocalFrame) onLocalFrame(&e.VideoFrame);
      } else if (e.Peer == remote_ && onRemoteFrame) {
        onRemoteFrame(&e.VideoFrame);
      }
      return;
    case T::Message:
      return Line(e.PeerName + ": " + e.Text, e.PeerName + ": " + e.Text);
    case T::DataMessage:
      return;
    // With the default delay of 4 s the waits are 4, 8, 16 and 32 s; a WaitForIncomingCall sets
    // the count back to 0.
    case T::ConnectionFailed: {
      Line("Error: " + e.Info, Localize("Ui.CallFailed"));
      const std::string address = address_;
      Cleanup();
      // Only a lost line is joined again, and not for ever.
      if (rejoin_ && !rejoining_ && !address.empty() && rejoins_ < kMaxRejoins)
        StartRoutine(RejoinLater(address, rejoinDelay_ * (1 << rejoins_++)));
      return;
    }
    case T::ListeningFailed:
      Line("Failed to listen on address " + address_ + ": " + e.Info, Localize("Ui.CallFailed"));
      return Cleanup();
  }
}

engine::Routine CallApp::RejoinLater(std::string address, double seconds) {
  // The count is kept from before the wait. If ResetCall raised it meanwhile, or another call was
  // set up, the routine ends without joining, so a player who hung up is not put back into the
  // call.
  const int resets = resets_;
  rejoining_ = true;
  co_await engine::WaitForSeconds(seconds);
  rejoining_ = false;
  if (call_ || resets != resets_) co_return;
  Line("Joining " + address + " again", Localize("Ui.CallConnecting"));
  SetupCall();
  Join(address);
}
