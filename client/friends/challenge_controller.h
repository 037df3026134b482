#pragma once
// Accepting or declining a challenge received through the chat. One challenge is
// accepted at a time. The accepting side plays only on terms the game server holds:
// the offer is looked up by its game id, a challenge whose fee or rules differ from
// the table's is refused, the ticket is checked, and a ticket is bought (at the
// server's price) only when the server answered that none is held. A failed check
// buys nothing.

#include <functional>
#include <string>

#include "client/match/match_records.h"
#include "client/services/client_context.h"

class ChallengeController {
 public:
  // False when another challenge is being accepted.
  static bool PlayNow(const ChallengeData& challenge);
  static void RejectChallenge(const std::string& challenger);
  static bool Accepting() { return accepting_; }
  // The search or the menu came: the next challenge can be accepted.
  static void Reset() { accepting_ = false; }
  // Whether the client is in a room now (then the answer is "play later").
  static std::function<bool()> inRoom;

 private:
  static void Check(const ChallengeData& challenge);
  static void Start(const ChallengeData& challenge);
  static void Fail(const ChallengeData& challenge, const std::string& reason);
  struct State {
    bool accepting_ = false;
  };
  static inline bool& accepting_ = ClientContext::Part<State>().accepting_;
};
