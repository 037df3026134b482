/*
 * Turns match events into referee poses, the foul banner and weather layers. Phase changes and
 * fouls from the feed open RefereeWidget through UI_Manager with an index; the widget puts that
 * index on the AnimaEvent channel, and AnimationHandler writes it into an animator. Weather values
 * take the same channel to WeatherHandler, which shows a layer after a random delay, or at once
 * when a developer chose it, and clears them all on 5. The listener list and the chosen weather
 * are statics that outlive a scene, so handlers register in Awake and unregister in OnDestroy.
 */
#include "client/match_presentation/referee_weather.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>

#include "client/match_presentation/overlay.h"
#include "client/services/ui_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace {

// Tokens start at 1, so a handler's initial 0 matches no listener. Clear leaves next as it is: a
// token from before it cannot remove a listener added later.
struct Channel {
  struct Entry {
    int token;
    AnimationManager::Listener fn;
  };
  std::vector<Entry> listeners;
  int next = 1;
};

Channel& TheChannel() {
  static Channel channel;
  return channel;
}

UI_Manager* Ui() { return UI_Manager::Instance(); }

}  // namespace

int AnimationManager::AnimaEvent::Register(Listener callback) {
  Channel& c = TheChannel();
  c.listeners.push_back({c.next, std::move(callback)});
  return c.next++;
}

void AnimationManager::AnimaEvent::Unregister(int token) {
  std::erase_if(TheChannel().listeners, [token](const Channel::Entry& e) { return e.token == token; });
}

void AnimationManager::AnimaEvent::Trigger(Type type, const std::any& parameter) {
  // The copy lets a listener register or unregister while it is being called without upsetting the
  // loop. A listener removed during the loop is still called from the copy, which is why the
  // handlers test their alive token first.
  const auto snapshot = TheChannel().listeners;
  for (const auto& e : snapshot) e.fn(type, parameter);
}

void AnimationManager::AnimaEvent::Clear() { TheChannel().listeners.clear(); }
size_t AnimationManager::AnimaEvent::Count() { return TheChannel().listeners.size(); }

// ---------------------------------------------------------------- handler

void AnimationHandler::Awake() {
  if (!animator) animator = GetComponent<engine::Animator>();
  token_ = AnimationManager::AnimaEvent::Register([this, alive = Token()](AnimationManager::Type t, const std::any& p) {
    if (!*alive || t != type || !p.has_value()) return;
    engine::Animator* a = animator.Get();
    if (!a) return;
    // The casts match exact types and convert nothing: a double or a const char* falls through all
    // three, and the animator stays as it was.
    if (const int* i = std::any_cast<int>(&p)) a->SetInteger(param, *i);
    else if (const float* f = std::any_cast<float>(&p)) a->SetFloat(param, *f);
    else if (const std::string* s = std::any_cast<std::string>(&p)) a->SetTrigger(*s);
  });
}

void AnimationHandler::OnDestroy() { AnimationManager::AnimaEvent::Unregister(token_); }

// ---------------------------------------------------------------- referee

void InGameAnimationManager::Start() {
  subs_.Add<EventMatchPhaseEnter>([this](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase == MatchPhase::RoundStart) {
      ShowAnimation(1, 1.5f);
    } else if (e.Match.Phase == MatchPhase::MatchEnd) {
      if (shutdownChat) shutdownChat();
      ShowAnimation(3, 2);
    }
  });
}

void InGameAnimationManager::OnDestroy() {
  subs_.Clear();
  // The base call empties the whole channel, including listeners that other components registered.
  AnimationManager::OnDestroy();
}

void InGameAnimationManager::ShowAnimation(int index, float duration) {
  if (UI_Manager* ui = Ui()) ui->AddWidget(Widget_ID::RefereeWidget, index);
  // A later animation keeps the widget for its own time, not the earlier one's.
  if (pendingHide_ != 0) StopRoutine(pendingHide_);
  // The routine gets this and the seconds as arguments, not captures: the lambda is a temporary
  // gone after this statement, while arguments live in the coroutine's own frame across the wait.
  pendingHide_ = StartRoutine([](InGameAnimationManager* self, float seconds) -> engine::Routine {
    co_await engine::WaitForSeconds(seconds);
    // Zeroed before hiding, so a later show does not try to stop a routine that has done its
    // waiting.
    self->pendingHide_ = 0;
    self->HideReferee();
  }(this, duration));
}

void InGameAnimationManager::HideReferee() {
  if (UI_Manager* ui = Ui()) ui->RemoveWidget(Widget_ID::RefereeWidget);
}

void InGameWeatherManager::Start() {
  subs_.Add<EventMatchPhaseEnter>([](const EventMatchPhaseEnter& e) {
    if (e.Match.Phase == MatchPhase::MatchEnd) AnimaEvent::Trigger(Type::Weather, 5);
  });
}

void InGameWeatherManager::OnDestroy() {
  subs_.Clear();
  AnimationManager::OnDestroy();
}

void RefereeWidget::Send(const StateData& state) {
  if (const int* index = std::any_cast<int>(&state))
    AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Referee, *index);
}

void RefereeWidget::OnToggle(bool on, const StateData& state) {
  LetPressesThrough(*this);
  if (on) {
    if (UI_Manager* ui = Ui(); ui && ui->OpenWidgets.count(Widget_ID::ConfirmExitGame))
      ui->RemoveWidget(Widget_ID::ConfirmExitGame);
    Send(state);
  } else {
    AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Referee, 0);
  }
}

void RefereeWidget::OnWidgetExistAlready(const StateData& state) { Send(state); }

// ---------------------------------------------------------------- foul

void FoulWidget::OnStart() {
  subs_.Add<EventOnFoul>([this](const EventOnFoul&) {
    dflog::Error("FOUL");
    ++fouls_;
    if (UI_Manager* ui = Ui()) {
      ui->AddWidget(WidgetID, true);
      ui->AddWidget(Widget_ID::RefereeWidget, 2);
    }
    // Each foul keeps the banner for its own two seconds: the first foul's timer
    // must not close the second one's banner early.
    if (pendingHide_ != 0) StopRoutine(pendingHide_);
    pendingHide_ = StartRoutine(HideLater(showSeconds));
  });
}

engine::Routine FoulWidget::HideLater(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  pendingHide_ = 0;
  Hide();
}

void FoulWidget::OnToggle(bool, const StateData&) { LetPressesThrough(*this); }

void FoulWidget::Hide() {
  if (UI_Manager* ui = Ui()) {
    ui->RemoveWidget(Widget_ID::RefereeWidget);
    ui->RemoveWidget(WidgetID);
  }
}

// ---------------------------------------------------------------- weather

namespace {

// Set only by a developer's choice; no player's road leads here.
std::optional<int>& ChosenWeather() {
  static std::optional<int> chosen;
  return chosen;
}

}  // namespace

bool ChooseWeather(const std::string& name) {
  // The position of a name is the layer index, so this order must follow the order of the
  // handler's children: fog is 2, the third child.
  static constexpr std::string_view kNames[] = {"rain", "snow", "fog", "wind"};
  std::optional<int> index;
  if (name == "none") {
    index = 5;
  } else if (!name.empty()) {
    const auto* at = std::find(std::begin(kNames), std::end(kNames), name);
    if (at == std::end(kNames)) return false;
    index = static_cast<int>(at - std::begin(kNames));
  }
  // The choice is stored before the triggers because OnWeatherChanges reads it. The 5 removes the
  // old layer and stops waiting shows; then the index shows the new one at once. After an empty
  // name only the 5 is sent, and the layers stay off until the next weather value comes.
  ChosenWeather() = index;
  AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, 5);
  if (index) AnimationManager::AnimaEvent::Trigger(AnimationManager::Type::Weather, *index);
  return true;
}

void WeatherHandler::Awake() {
  token_ = AnimationManager::AnimaEvent::Register(
      [this, alive = Token()](AnimationManager::Type t, const std::any& p) {
        if (*alive) OnWeatherChanges(t, p);
      });
  weathers.clear();
  for (engine::GameObject* child : Owner().Children()) {
    weathers.push_back(child);
    child->SetActive(false);
  }
}

void WeatherHandler::OnDestroy() { AnimationManager::AnimaEvent::Unregister(token_); }

void WeatherHandler::OnWeatherChanges(AnimationManager::Type t, const std::any& param) {
  if (t != type) return;
  const int* value = std::any_cast<int>(&param);
  if (!value) return;
  // This test comes before the choice is looked at, so 5 clears even while a weather is chosen.
  if (*value == 5) {
    for (auto& w : weathers)
      if (auto* o = w.Get()) o->SetActive(false);
    for (auto id : pending_) StopRoutine(id);
    pending_.clear();
    return;
  }
  const std::optional<int> chosen = ChosenWeather();
  if (chosen && *chosen == 5) return;
  if (chosen) {
    if (auto* o = static_cast<size_t>(*chosen) < weathers.size() ? weathers[static_cast<size_t>(*chosen)].Get() : nullptr)
      o->SetActive(true);
    return;
  }
  // The index comes from the room, written by another player: only a layer that exists is shown.
  if (*value < 0 || static_cast<size_t>(*value) >= weathers.size()) {
    dflog::Warning("weather " + std::to_string(*value) + " is not one of the " + std::to_string(weathers.size()) +
                   " layers; none shown");
    return;
  }
  // The distribution needs maxDelaySeconds to be 0 or more.
  const float delay = std::uniform_real_distribution<float>(0, maxDelaySeconds)(rng_);
  pending_.push_back(StartRoutine(ShowLater(*value, delay)));
}

engine::Routine WeatherHandler::ShowLater(int index, float delay) {
  co_await engine::WaitForSeconds(delay);
  // The index was checked before the wait, and nothing in this class resizes the list after Awake.
  // The null test covers a layer that is gone by now.
  if (auto* o = weathers[static_cast<size_t>(index)].Get()) o->SetActive(true);
}
