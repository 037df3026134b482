/*
 * Fills the match's information panels and takes them off the screen again. The countdown works
 * out its number from the verified frame at view updates while it is toggled on, the rules text is
 * built when its widget opens, and the commentator's panel leaves when the match finishes. Closing
 * goes through UI_Manager by WidgetID and does nothing when there is no manager.
 */
#include "client/match_presentation/info_widgets.h"

#include <cmath>

#include "client/match_presentation/overlay.h"
#include "client/services/game_states.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"

int CountdownSeconds(float duration, float elapsed) {
  const float t = duration + 1 - elapsed;
  return static_cast<int>(std::floor(std::fmod(t, 60.0f)));
}

std::string RulesText(const std::vector<std::string>& rules) {
  std::string out;
  for (size_t i = 0; i < rules.size(); ++i)
    out += (i == 0 ? "" : "<br>") + std::string("<b>") + std::to_string(i + 1) + ".</b> " + rules[i];
  return out;
}

// ---------------------------------------------------------------- countdown

void CountdownWidget::OnStart() {
  subs_.OnView([this](const Frame&, const Frame& verified) { OnViewUpdate(verified); });
  subs_.OnDisconnected([this] {
    if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(WidgetID);
  });
}

void CountdownWidget::OnToggle(bool on, const StateData&) {
  LetPressesThrough(*this);
  startCountDownFromServer = on;
}

void CountdownWidget::OnViewUpdate(const Frame& verified) {
  if (!startCountDownFromServer) return;
  const RuntimeConfig* config = GetRuntimeConfig(verified);
  const Match* m = MatchOf(verified);
  auto* label = time.Get();
  if (!config || !m || !label || verified.UpdateRate() <= 0) return;
  // StartCountdownTicks holds the ticks still to go, so the total minus it is the time passed: 180
  // in total with 120 left at 60 per second gives 1 second.
  const float elapsed = static_cast<float>(config->GetStartCountdownDurationTicks(verified) - m->StartCountdownTicks) /
                        static_cast<float>(verified.UpdateRate());
  // Raw is fixed point with 16 fractional bits: 196608 becomes 3.0.
  const float duration = static_cast<float>(config->StartCountdownDuration.Raw) / 65536.0f;
  label->SetText(std::to_string(CountdownSeconds(duration, elapsed)));
}

// ---------------------------------------------------------------- rules

void RulesWidget::OnStart() {
  // The lambda holds its own copy of the token and tests it before touching this, so a press that
  // arrives after the widget is gone does nothing.
  if (auto* b = _backButton.Get()) b->onClick.AddListener([this, alive = Token()] {
      if (*alive) RemoveWidget();
    });
}

void RulesWidget::OnToggle(bool on, const StateData& state) {
  if (!on) return;
  // Any other state keeps the rules of the last opening, and the text is written from those.
  if (const auto* c = std::any_cast<Container>(&state)) container = *c;
  if (auto* t = _rulesText.Get()) t->SetText(RulesText(container.rules));
}

void RulesWidget::RemoveWidget() {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(WidgetID);
}

// ---------------------------------------------------------------- commentator

void ComentatorWidget::OnStart() { GameStates::RegisterStates(GAME_STATE::MATCHFINISH, CurrentState(this, &ComentatorWidget::Close)); }

void ComentatorWidget::OnDestroy() {
  GameStates::UnregisterStates(GAME_STATE::MATCHFINISH, CurrentState(this, &ComentatorWidget::Close));
}

void ComentatorWidget::Close() {
  if (UI_Manager* ui = UI_Manager::Instance()) ui->RemoveWidget(WidgetID);
}

std::string CommentatorView::ComentatorName() const {
  const auto* t = comentatorNameTxt.Get();
  return t ? t->GetText() : std::string();
}

void CommentatorView::SetComentatorName(const std::string& name) {
  if (auto* t = comentatorNameTxt.Get()) t->SetText(name);
}

void CommentatorView::OnEnable() {
  if (auto* b = _micButton.Get()) click_ = b->onClick.AddListener([this] { HandleButtonMic(); });
  SetAudioListener(false);
}

void CommentatorView::OnDisable() {
  // Pairs with OnEnable, so a panel switched off and on again does not answer one press twice.
  if (auto* b = _micButton.Get(); b && click_) b->onClick.RemoveListener(click_);
  click_ = 0;
}

void CommentatorView::HandleButtonMic() {
  SetAudioListener(!micOn);
  micOn = !micOn;
}

void CommentatorView::SetAudioListener(bool isOn) {
  if (auto* o = micIsOn.Get()) o->SetActive(isOn);
  if (auto* o = micIsOff.Get()) o->SetActive(!isOn);
  // muteMic takes the opposite sense: true silences, so the flag is inverted.
  if (muteMic) muteMic(!isOn);
}
