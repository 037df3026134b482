#pragma once
// Widgets that tell the players where the match stands: the kick-off countdown, the
// rules of the mode, and the commentator's panel with its microphone switch.

#include <string>
#include <vector>

#include "client/match_presentation/match_feed.h"
#include "client/services/widget.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

// The whole seconds the countdown shows `elapsed` seconds into a countdown of `duration`.
int CountdownSeconds(float duration, float elapsed);
// "<b>1.</b> first<br><b>2.</b> second"; empty for no rules.
std::string RulesText(const std::vector<std::string>& rules);

class CountdownWidget : public Widget {
 public:
  engine::Ref<engine::ui::Text> time;
  bool startCountDownFromServer = false;

  void OnToggle(bool on, const StateData& state) override;
  void OnViewUpdate(const Frame& verified);

 protected:
  void OnStart() override;
  void OnDestroy() override { subs_.Clear(); }

 private:
  FeedSubscriptions subs_;
};

class RulesWidget : public Widget {
 public:
  struct Container {
    std::vector<std::string> rules;
  };
  engine::Ref<engine::ui::Button> _backButton;
  engine::Ref<engine::ui::Text> _rulesText;
  Container container;

  void OnToggle(bool on, const StateData& state) override;
  void RemoveWidget();

 protected:
  void OnStart() override;
};

class ComentatorWidget : public Widget {
 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void Close();
};

class CommentatorView : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> comentatorNameTxt;
  engine::Ref<engine::ui::Button> _micButton;
  engine::Ref<engine::GameObject> micIsOn, micIsOff;
  bool micOn = false;
  // The chat's microphone (mute when true); unset: nothing to switch.
  std::function<void(bool)> muteMic;

  std::string ComentatorName() const;
  void SetComentatorName(const std::string& name);
  void HandleButtonMic();
  void SetAudioListener(bool isOn);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ListenerId click_ = 0;
};
