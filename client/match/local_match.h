#pragma once
// A match on this phone: who plays its second side, the rules it is played by and
// the stadium it is played in. The menus choose them before the match scene loads;
// the match scene reads them when the match starts.

#include <array>
#include <string_view>

#include "client/services/client_context.h"
#include "simulation/state/enums.h"

enum class LocalOpponent { Bot = 0, SecondPlayer = 1 };

// The rules a local match may be played by, with the keys of the names the menus show.
struct LocalMode {
  std::string_view nameKey;
  Gameplay gameplay;
};
inline constexpr std::array<LocalMode, 2> kLocalModes{{
    {"Ui.GoalsToWin", Gameplay::GoalToWin},
    {"Ui.AgainstTheClock", Gameplay::RegularTime},
}};

struct LocalMatch {
  struct State {
    LocalOpponent NextOpponent = LocalOpponent::Bot;
    Gameplay NextMode = Gameplay::GoalToWin;
    int NextStadium = 0;  // index into the stadium choices
  };
  static inline LocalOpponent& NextOpponent = ClientContext::Part<State>().NextOpponent;
  static inline Gameplay& NextMode = ClientContext::Part<State>().NextMode;
  static inline int& NextStadium = ClientContext::Part<State>().NextStadium;
};
