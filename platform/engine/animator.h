#pragma once
// An animator: named states, parameters (int, float, bool, trigger) and transitions
// between states whose conditions read the parameters. Transitions are checked each
// frame in the order they are declared, those from the current state and those from
// any state ("*") alike; the first whose conditions all hold is taken, and the
// triggers it tested are used up. What a state shows is up to whoever listens to
// `onStateEnter` (a skeletal graphic plays the state's animation).

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace engine {

enum class AnimatorParameterType { Int, Float, Bool, Trigger };

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  static constexpr const char* kAnyState = "*";
  std::string from;  // a state's name, or kAnyState
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // Fraction of the state's duration that must have played first; below 0: none.
  float exitTime = -1;
};

struct AnimatorState {
  std::string name;
  std::string animation;  // what the state plays; empty: nothing
  bool loop = true;
  double duration = 0;  // seconds, for exit times (0: taken from the animation by its player)
};

struct AnimatorController {
  std::map<std::string, AnimatorParameterType> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  const AnimatorState* FindState(const std::string& name) const;
};

class Animator : public Component {
 public:
  std::shared_ptr<const AnimatorController> controller;

  // Unknown names, or a value of the wrong type, are refused with a warning.
  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  bool GetBool(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Enters a state at once (no transition); false for an unknown state.
  bool Play(const std::string& state);
  const std::string& CurrentState() const { return current_; }
  double StateTime() const { return stateTime_; }
  // The state's length for exit times when the state gives none (its animation's).
  void SetStateDuration(double seconds) { stateDuration_ = seconds; }

  // The state just entered.
  Event<const AnimatorState&> onStateEnter;

 protected:
  void Start() override;
  void Update() override;

 private:
  using Value = std::variant<int, float, bool>;
  bool Holds(const AnimatorCondition& c) const;
  bool Ready(const AnimatorTransition& t) const;
  bool Check(const std::string& name, AnimatorParameterType type) const;
  void Enter(const AnimatorState& state);
  float Number(const std::string& name) const;

  std::map<std::string, Value> values_;
  std::string current_;
  double stateTime_ = 0;
  double stateDuration_ = 0;
};

}  // namespace engine
