#pragma once
// The referee figure and the weather over the stadium, animated in the scene and
// driven through one small channel (AnimaEvent) that carries a kind and a value.
// Referee values: 0 closed, 1 round start, 2 foul, 3 end of match. Weather values:
// 0..3 a weather layer, 5 none.

#include <any>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "client/match_presentation/match_feed.h"
#include "client/services/widget.h"
#include "platform/engine/animator.h"

class AnimationManager : public engine::Component {
 public:
  enum class Type { Referee = 0, Weather = 1 };
  using Listener = std::function<void(Type, const std::any&)>;

  // One list for the whole client; emptied when a manager goes with its scene.
  class AnimaEvent {
   public:
    static int Register(Listener callback);
    static void Unregister(int token);
    static void Trigger(Type type, const std::any& parameter);
    static void Clear();
    static size_t Count();
  };

 protected:
  void OnDestroy() override { AnimaEvent::Clear(); }
};

// Writes channel values of its kind into an animator: an int or a float into
// `param`, a text fires the trigger of that name.
class AnimationHandler : public engine::Component {
 public:
  AnimationManager::Type type = AnimationManager::Type::Referee;
  engine::Ref<engine::Animator> animator;
  std::string param;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int token_ = 0;
};

class InGameAnimationManager : public AnimationManager {
 public:
  // Opens the referee widget with the index and closes it after `duration` seconds.
  void ShowAnimation(int index, float duration);
  void HideReferee();
  // Asked at the end of the match before the referee's animation (the chat of the match).
  std::function<void()> shutdownChat;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  FeedSubscriptions subs_;
  engine::RoutineId pendingHide_ = 0;
};

class InGameWeatherManager : public AnimationManager {
 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  FeedSubscriptions subs_;
};

class RefereeWidget : public Widget {
 public:
  void OnToggle(bool on, const StateData& state) override;
  // Opened again while open (a foul during the kick-off whistle): the new index plays.
  void OnWidgetExistAlready(const StateData& state) override;

 private:
  static void Send(const StateData& state);
};

class FoulWidget : public Widget {
 public:
  float showSeconds = 2;
  void Hide();
  void OnToggle(bool on, const StateData& state) override;
  int Fouls() const { return fouls_; }

 protected:
  void OnStart() override;
  void OnDestroy() override { subs_.Clear(); }

 private:
  engine::Routine HideLater(float seconds);
  FeedSubscriptions subs_;
  engine::RoutineId pendingHide_ = 0;
  int fouls_ = 0;
};

// A developer's (a script's) weather in place of the room's or the local pick, shown at
// once: "rain", "snow", "fog", "wind" or "none"; "" gives the choice back. False for
// another word. The match on screen changes to it too.
bool ChooseWeather(const std::string& name);

// The weather layers are the handler's direct children, in order.
class WeatherHandler : public engine::Component {
 public:
  AnimationManager::Type type = AnimationManager::Type::Weather;
  std::vector<engine::Ref<engine::GameObject>> weathers;
  float maxDelaySeconds = 15;

  void OnWeatherChanges(AnimationManager::Type type, const std::any& param);
  size_t PendingShows() const { return pending_.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowLater(int index, float delay);
  int token_ = 0;
  std::vector<engine::RoutineId> pending_;
  std::minstd_rand rng_{std::random_device{}()};
};
