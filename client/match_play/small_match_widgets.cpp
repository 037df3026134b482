/*
 * Locks a button for _cooldown seconds after a press, and shows the time left in a timed match.
 * CooldownUi adds up frame time in Update until EnableButton ends the lock. TimeBasedGameplay
 * needs Initialize before UpdateGame, since the start time is read once there, unless
 * remainingInRoom supplies the seconds left.
 */
#include "client/match_play/small_match_widgets.h"

#include <cmath>

#include "platform/engine/runtime.h"
#include "platform/log/log.h"

void CooldownUi::Start() {
  if (engine::ui::Button* b = _button.Get()) b->onClick.AddListener([this] { DisableButton(); });
}

void CooldownUi::DisableButton() {
  if (engine::ui::Button* b = _button.Get()) b->SetInteractable(false);
  _currentTimer = 0;
  _isCooldown = true;
}

void CooldownUi::EnableButton() {
  if (engine::ui::Button* b = _button.Get()) b->SetInteractable(true);
  _isCooldown = false;
}

void CooldownUi::Update() {
  if (!_isCooldown) return;
  _currentTimer += static_cast<float>(engine::Time::DeltaTime());
  if (_currentTimer > _cooldown) EnableButton();
}

std::string MatchEndText(double remaining) {
  std::string digits = std::to_string(static_cast<long long>(std::nearbyint(remaining)));
  const bool negative = !digits.empty() && digits[0] == '-';
  const size_t first = negative ? 1 : 0;
  // Working from the right keeps the positions still to come valid after each insert; counting
  // from first stops a comma landing behind the minus sign: -123456 becomes -123,456.
  for (size_t at = digits.size(); at > first + 3; at -= 3) digits.insert(at - 3, ",");
  return "Match end in " + digits + "s";
}

double TimeBasedGameplay::StartTime() {
  std::optional<double> value = roomProperty ? roomProperty(timeKey) : std::nullopt;
  if (!value) {
    dflog::Error(std::string("the room has no ") + timeKey + " time");
    return 0;
  }
  return *value;
}

void TimeBasedGameplay::Initialize() {
  if (!remainingInRoom) startTime = StartTime();
  if (engine::ui::Text* t = _timerText.Get())
    if (engine::GameObject* parent = t->Owner().Parent()) parent->SetActive(true);
}

double TimeBasedGameplay::TimeRemaining(double countDown, double start) const {
  const int32_t now = serverTimestamp ? serverTimestamp() : 0;
  // The room's clock is a wrapping 32-bit millisecond count: the elapsed time is the
  // difference taken in that arithmetic, so a wrap during the match costs nothing.
  const int32_t begun = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(start)));
  // For example, begun 2147483000 and now -2147483000 give 1296 ms, so 58.704 of 60 seconds
  // remain.
  const int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(begun));
  return countDown - elapsed / 1000.0;
}

void TimeBasedGameplay::UpdateGame() {
  remaining = remainingInRoom ? remainingInRoom() : TimeRemaining(cd, startTime);
  // At zero or below the label keeps its last text, while remaining still goes on changing.
  if (remaining > 0)
    if (engine::ui::Text* t = _timerText.Get()) t->SetText(MatchEndText(remaining));
}
