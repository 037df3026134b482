#pragma once
// Small widgets of the match: a button that locks itself for a few seconds after
// each press, and the countdown of a match with a time limit, read from the room's
// start time on the room's clock.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

class CooldownUi : public engine::Component {
 public:
  // The button is listened to from the first frame (after the layout has bound it).
  float _cooldown = 3;
  engine::Ref<engine::ui::Button> _button;
  bool IsCooling() const { return _isCooldown; }
  void EnableButton();
  void DisableButton();

 protected:
  void Start() override;
  void Update() override;

 private:
  bool _isCooldown = false;
  float _currentTimer = 0;
};

class TimeBasedGameplay : public engine::Component {
 public:
  static constexpr const char* timeKey = "MatchStart";
  engine::Ref<engine::ui::Text> _timerText;
  double cd = 60;
  double remaining = 0;
  double startTime = 0;
  bool IsPlaying = false;

  // What the room gives: its server time in milliseconds, and a room property by name.
  std::function<int32_t()> serverTimestamp;
  std::function<std::optional<double>(const std::string&)> roomProperty;
  // Online, the seconds left of the room's shared count-down instead (its start fixed in
  // the room by the first member to ask, read against the room service's clock).
  std::function<double()> remainingInRoom;
  // What makes that count-down for a key and its length (empty without a room); the room client sets it.
  static inline std::function<std::function<double()>(const std::string& key, double countDown)> roomCountDown;

  bool IsEnable() const { return _enable; }
  void SetEnable(bool on) { _enable = on; }
  double StartTime();
  void Initialize();
  void UpdateGame();
  // countDown - (server time - startTime) / 1000, over the wrap of the room's 32-bit clock.
  double TimeRemaining(double countDown, double startTime) const;
  void StartMatch() {}

 private:
  bool _enable = false;
};

// "Match end in " and the whole seconds left with group separators, then "s".
std::string MatchEndText(double remaining);
