#pragma once
// The goal animation at the end of each round: happy when the round ended in the
// viewer's favour, sad otherwise, shown while the round-end phase lasts. Variants
// switch plain objects, animators, or skeletal figures; they share the decision.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "client/match_presentation/match_feed.h"
#include "client/services/widget.h"
#include "platform/engine/animator.h"
#include "platform/engine/event.h"
#include "platform/engine/fx/particle_system.h"
#include "platform/engine/skeleton/skeleton_graphic.h"

// Happy (true) or sad (false) for a round that ended so; nullopt shows nothing (a foul,
// or no local player when not watching). `localSlots` lists the slots played here.
std::optional<bool> GoalAnimationDecision(const Match& match, const std::vector<int32_t>& localSlots, bool isSpectating);

// The burst of confetti over a celebrating figure.
engine::fx::ParticleSettings GoalConfetti();

class GoalAnimationWidgetBase : public Widget {
 public:
  // A bool state switches the animations; any other state (or none) leaves them.
  void OnToggle(bool on, const StateData& state) final;
  int Opened() const { return opened_; }

 protected:
  virtual void OnToogleOn(bool /*goal*/) {}
  virtual void OnToogleOff() {}
  void OnAwake() override;
  void OnStart() override;
  void OnDestroy() override { subs_.Clear(); }

 private:
  FeedSubscriptions subs_;
  int opened_ = 0;
};

class GoalAnimationWidget : public GoalAnimationWidgetBase {
 public:
  engine::Ref<engine::GameObject> _happyAnimator, _sadAnimator;

 protected:
  void OnToogleOn(bool goal) override;
  void OnToogleOff() override;
};

class GoalAnimationWidgetAnimator : public GoalAnimationWidgetBase {
 public:
  engine::Ref<engine::Animator> _happyAnimator, _sadAnimator;

 protected:
  void OnToogleOn(bool goal) override;
  void OnToogleOff() override;
};

// A skeletal graphic with the animations it may play and the effects that go with them.
struct SpineAnimationHolder {
  engine::Ref<engine::skeleton::SkeletonGraphic> graphic;
  std::vector<std::string> animations;
  std::vector<engine::Ref<engine::fx::ParticleSystem>> particles;

  // One of the animations, looping on track 0, and every effect started.
  void PlayRandom();
  std::string lastPlayed;
};

struct GoalAnimationHolder : SpineAnimationHolder {
  bool goal = false;  // happy (true) or sad (false)
};

class SpineAnimatorPlayer : public engine::Component {
 public:
  GoalAnimationHolder spineAnimationHolder;
  bool _playOnStart = false;
  int _animIndex = -1;

  // Plays at random when no fixed index is set.
  void Play();

 protected:
  void Start() override;
};

class SpineEventHandler : public engine::Component {
 public:
  std::string eventName = "default";
  engine::Event<const std::string&> _onEventCalled;
  engine::Event<int> _onAnimationEnd;

 protected:
  void Start() override;
};
