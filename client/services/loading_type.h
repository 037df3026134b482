#pragma once
// What a loading overlay waits for: a connection, or the opponent.

enum class LoadingType { Connection = 0, WaitingOpponent = 1 };
