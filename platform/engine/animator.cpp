/*
 * Runs a state machine over a controller it only reads. The setters put checked values in values_,
 * Start enters the first state, and Update adds the frame's time and takes at most one ready
 * transition. Every change of state goes through Enter, which resets the clock before listeners
 * hear of it. A parameter that was never set reads as 0 or false.
 */
#include "platform/engine/animator.h"

#include "platform/engine/runtime.h"
#include "platform/log/log.h"

namespace engine {

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// Without a controller the value is dropped silently, so parameters can be set only once a
// controller is assigned.
bool Animator::Check(const std::string& name, AnimatorParameterType type) const {
  if (!controller) return false;
  auto it = controller->parameters.find(name);
  if (it == controller->parameters.end()) {
    dflog::Warning("Parameter '" + name + "' does not exist.");
    return false;
  }
  // Bool and Trigger are both stored as bool and may stand in for each other; Int and Float are
  // not converted.
  const bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  const bool declaredBoolish = it->second == AnimatorParameterType::Bool || it->second == AnimatorParameterType::Trigger;
  if (it->second != type && !(boolish && declaredBoolish)) {
    dflog::Warning("Parameter '" + name + "' has another type.");
    return false;
  }
  return true;
}

void Animator::SetInteger(const std::string& name, int value) {
  if (Check(name, AnimatorParameterType::Int)) values_[name] = value;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (Check(name, AnimatorParameterType::Float)) values_[name] = value;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Check(name, AnimatorParameterType::Bool)) values_[name] = value;
}
void Animator::SetTrigger(const std::string& name) {
  if (Check(name, AnimatorParameterType::Trigger)) values_[name] = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Check(name, AnimatorParameterType::Trigger)) values_[name] = false;
}

bool Animator::HasParameter(const std::string& name) const {
  return controller && controller->parameters.contains(name);
}

int Animator::GetInteger(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : 0;
}
float Animator::GetFloat(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && std::holds_alternative<bool>(it->second) && std::get<bool>(it->second);
}

// Brings each kind of value to float for comparison, true counting as 1. Large integers lose
// precision: 16777217 compares as 16777216.
float Animator::Number(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return 0;
  return std::visit([](auto v) { return static_cast<float>(v); }, it->second);
}

bool Animator::Holds(const AnimatorCondition& c) const {
  using Mode = AnimatorCondition::Mode;
  switch (c.mode) {
    // GetBool accepts only a stored bool, so on an Int parameter holding 5 If fails and IfNot
    // holds.
    case Mode::If: return GetBool(c.parameter);
    case Mode::IfNot: return !GetBool(c.parameter);
    case Mode::Greater: return Number(c.parameter) > c.threshold;
    case Mode::Less: return Number(c.parameter) < c.threshold;
    case Mode::Equals: return Number(c.parameter) == c.threshold;
    case Mode::NotEqual: return Number(c.parameter) != c.threshold;
  }
  return false;
}

bool Animator::Ready(const AnimatorTransition& t) const {
  if (t.from != AnimatorTransition::kAnyState && t.from != current_) return false;
  // From any state, never into the state it is in: it would restart every frame.
  if (t.from == AnimatorTransition::kAnyState && t.to == current_) return false;
  // With exitTime 0.5 and a duration of 2, this waits for 1 second. A duration of 0 lets the
  // transition through at once.
  if (t.exitTime >= 0 && stateTime_ < t.exitTime * stateDuration_) return false;
  for (const AnimatorCondition& c : t.conditions)
    if (!Holds(c)) return false;
  return true;
}

void Animator::Enter(const AnimatorState& state) {
  current_ = state.name;
  stateTime_ = 0;
  stateDuration_ = state.duration;
  // Invoked last, so a listener sees the new state and may call SetStateDuration without its value
  // being overwritten here.
  onStateEnter.Invoke(state);
}

bool Animator::Play(const std::string& name) {
  const AnimatorState* state = controller ? controller->FindState(name) : nullptr;
  if (!state) return false;
  Enter(*state);
  return true;
}

void Animator::Start() {
  // A state entered by Play before Start is kept.
  if (!controller || controller->states.empty() || !current_.empty()) return;
  const AnimatorState* first = controller->FindState(controller->defaultState);
  Enter(first ? *first : controller->states.front());
}

void Animator::Update() {
  if (!controller) return;
  stateTime_ += GetRuntime().Time().deltaTime;
  for (const AnimatorTransition& t : controller->transitions) {
    if (!Ready(t)) continue;
    const AnimatorState* next = controller->FindState(t.to);
    // A transition to an unknown state is passed over before its triggers are spent, and later
    // ones still get their turn.
    if (!next) continue;
    // Triggers are cleared before Enter, so one that a listener sets again in onStateEnter
    // survives. Tested Bool parameters keep their value.
    for (const AnimatorCondition& c : t.conditions) {
      auto p = controller->parameters.find(c.parameter);
      if (p != controller->parameters.end() && p->second == AnimatorParameterType::Trigger) values_[c.parameter] = false;
    }
    Enter(*next);
    return;
  }
}

}  // namespace engine
