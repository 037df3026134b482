#pragma once
// The voice pop-up of a match: opening it joins the scene's call, closing it (Ok, or
// the match finishing) leaves it; "All on" and "All off" unmute and mute this phone's
// microphone in the call.

#include "client/calls/voice_chat.h"
#include "client/services/widget.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"

class VoiceWidget : public Widget {
 public:
  engine::Ref<engine::ui::Button> button_ok, button_onAll, button_offAll;
  engine::Ref<VoiceChat> _voiceChat;

  void OnToggle(bool on, const StateData& state) override;
  void HandleAllVoice(bool mute);
  void HandleButtonConfirm();

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool joined_ = false;  // a widget may be hidden that was never shown: only a change joins or leaves
};
