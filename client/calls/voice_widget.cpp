#include "client/calls/voice_widget.h"

#include "client/calls/main_chat_app.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"

void VoiceWidget::OnStart() {
  GameStates::RegisterStates(GAME_STATE::MATCHFINISH, CurrentState(this, &VoiceWidget::HandleButtonConfirm));
  engine::Ref<VoiceWidget> self(this);
  if (button_ok) button_ok->onClick.AddListener([self] { if (self) self->HandleButtonConfirm(); });
  if (button_onAll) button_onAll->onClick.AddListener([self] { if (self) self->HandleAllVoice(false); });
  if (button_offAll) button_offAll->onClick.AddListener([self] { if (self) self->HandleAllVoice(true); });
}

void VoiceWidget::OnDestroy() {
  GameStates::UnregisterStates(GAME_STATE::MATCHFINISH, CurrentState(this, &VoiceWidget::HandleButtonConfirm));
}

void VoiceWidget::OnToggle(bool on, const StateData&) {
  if (!_voiceChat || on == joined_) return;
  joined_ = on;
  if (on) _voiceChat->ConnectPV();
  else _voiceChat->DisconnectPV();
}

void VoiceWidget::HandleAllVoice(bool mute) {
  MainChatApp* app = MainChatApp::Instance;
  if (!app) return;
  // A scene with no microphone button of its own: "All on" switches the microphone on
  // (asking for it the first time), not only unmutes one that was never on.
  if (!mute && !app->MicOn()) app->ToggleAudio();
  app->MuteMic(mute);
}

void VoiceWidget::HandleButtonConfirm() {
  if (!IsOn()) return;
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(WidgetID);
}
