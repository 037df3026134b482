#pragma once
// The challenge the local player is sending: the opponent chosen in a list, the
// state to return to once the offer went out through the chat, and the 60 seconds
// the lists show it as pending. One challenge is pending at a time.

#include <string>

#include "client/services/client_context.h"
#include "client/services/game_state.h"

class ChallengeSender {
 public:
  static constexpr double kPendingSeconds = 60;

  // Chooses `opponent` and opens the offer selection (the play-with-friends tables).
  static void Challenge(const std::string& opponent, GAME_STATE returnTo);
  // The offer went out (the game state CHALLENGING): back to the list, pending.
  static void Sent();
  static bool Pending() { return pendingLeft_ > 0; }
  // The whole seconds left, as the lists show them ("59 sec").
  static std::string PendingText();
  static void Tick(double deltaSeconds);
  static void Clear();
  static const std::string& Opponent() { return opponent_; }

 private:
  struct State {
    std::string opponent_;
    GAME_STATE returnTo_ = GAME_STATE::MAIN_MENU;
    double pendingLeft_ = 0;
  };
  static inline std::string& opponent_ = ClientContext::Part<State>().opponent_;
  static inline GAME_STATE& returnTo_ = ClientContext::Part<State>().returnTo_;
  static inline double& pendingLeft_ = ClientContext::Part<State>().pendingLeft_;
};
