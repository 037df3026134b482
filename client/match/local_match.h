#pragma once
// A match on this phone: who plays its second side. The menus choose it before the
// match scene loads; the match scene reads it when the match starts.

enum class LocalOpponent { Bot = 0, SecondPlayer = 1 };

struct LocalMatch {
  static inline LocalOpponent NextOpponent = LocalOpponent::Bot;
};
