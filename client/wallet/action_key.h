#pragma once
// The idempotency key of one player action. The same action pressed again while
// its answer has not come (a lost answer, a retry) gets the same key, so the
// server answers the first outcome instead of moving money again; any answer
// ends the action, and the next press is a new one.

#include <string>

#include "client/api/idempotency_key.h"

class ActionKey {
 public:
  // The key for the action described by `what` (the amount, the number, the brand).
  const std::string& For(const std::string& what) {
    if (key_.empty() || what != what_) {
      key_ = NewIdempotencyKey();
      what_ = what;
    }
    return key_;
  }
  void Answered() {
    key_.clear();
    what_.clear();
  }
  bool Pending() const { return !key_.empty(); }
  // True while `key` is this action's key and no answer came: a later answer to the
  // same action (a retry's, a late one) finds it answered.
  bool Awaits(const std::string& key) const { return !key_.empty() && key == key_; }

 private:
  std::string key_, what_;
};
