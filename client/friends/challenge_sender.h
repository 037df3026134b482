#pragma once
// The challenge the local player is sending: the opponent chosen in a list, the
// state to return to once the offer went out through the chat, and the 60 seconds
// of game time the lists show it as pending (a timer of its own, so however many
// lists show it, it counts once). One challenge is pending at a time.

#include <string>

#include "client/services/client_context.h"
#include "client/services/game_state.h"
#include "client/services/vkr_timer.h"

class ChallengeSender {
 public:
  static constexpr double kPendingSeconds = 60;

  // Chooses `opponent` and opens the offer selection (the play-with-friends tables).
  static void Challenge(const std::string& opponent, GAME_STATE returnTo);
  // The offer went out (the game state CHALLENGING): back to the list, pending.
  static void Sent();
  static bool Pending() { return pending_.Active(); }
  // The whole seconds left, as the lists show them ("59 sec").
  static std::string PendingText();
  static void Clear();
  static const std::string& Opponent() { return opponent_; }

 private:
  struct State {
    std::string opponent_;
    GAME_STATE returnTo_ = GAME_STATE::MAIN_MENU;
    VKR_Timer::Handle pending_;
  };
  static inline std::string& opponent_ = ClientContext::Part<State>().opponent_;
  static inline GAME_STATE& returnTo_ = ClientContext::Part<State>().returnTo_;
  static inline VKR_Timer::Handle& pending_ = ClientContext::Part<State>().pending_;
};
