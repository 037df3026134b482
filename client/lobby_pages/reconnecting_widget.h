#pragma once
// The reconnection widget over an online match. When the local player is cut off it
// shows a countdown and a retry button; when the opponent is away it asks the player
// to wait and shows the simulation's own disconnect countdown. When the local
// countdown runs out, rejoining counts as failed ("Timer run out").

#include <string>

#include "client/services/timer.h"
#include "client/services/widget.h"
#include "platform/engine/event.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class ReconnectingWidget : public Widget {
 public:
  static constexpr const char* kLocalLost = "Widget.Reconnecting.LocalLost";
  static constexpr const char* kOpponentAway = "Widget.Reconnecting.OpponentAway";
  static constexpr const char* kTimerRunOut = "Widget.Reconnecting.TimerRunOut";
  static constexpr const char* kNoConnectionKey = "Widget.Message.NoConnection";
  static constexpr int kRetriesBeforeLeaving = 4;

  enum class Mode { Closed, LocalLost, OpponentAway };

  engine::Ref<engine::ui::Button> _retryButton;
  engine::Ref<engine::ui::Text> _reconnectionMessage, _timerText;
  Timer countdownTimer;
  float CountDownDuration = 70;
  bool startCountDownFromServer = false;
  int _retryCount = 0;

  Mode CurrentMode() const;
  void ShowReconnectUI();
  void TryReconnect();
  void HandleRetryButton();
  void HandlePlayOfflineButton();
  void PlayerNotReadyEvent();
  void PlayerReadyEvent();
  // The simulation's disconnect countdown, while the opponent is away.
  void HandleUpdateView();
  void GetCountDownTimeDuration();
  // "01:05"
  static std::string MinutesSeconds(double seconds);

 protected:
  void OnAwake() override;
  void OnStart() override;
  void OnToggle(bool on, const StateData& state) override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Open();
  void Close();
  void OnTimerEnd();
  void ResetCountdown();
  void ShowTimerText(bool on);
  engine::ListenerId disconnected_ = 0, failed_ = 0, backend_ = 0;
  bool open_ = false;
};
