#pragma once
// The match runner's online mode: a throwaway player on the server's game
// backend, the room joined or created by name (or rejoined after a restart),
// and the match played through it to the end.

#include <string>

#include "app/online_match/online_match.h"

struct OnlineRunOptions {
  std::string Host;
  uint16_t Port = 0;
  std::string Room;
  std::string CaFile;  // with it, TLS verified against this authority
  bool Quiet = false;
  online::Options Match;
};

// The process exit code; prints the result line, or the reason on stderr.
int RunOnline(const OnlineRunOptions& options);
