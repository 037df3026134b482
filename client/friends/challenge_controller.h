#pragma once
// Accepting or declining a challenge received through the chat. One challenge is
// accepted at a time. The accepting side plays only on terms the game server holds:
// the offer is looked up by its game id, a challenge whose fee or rules differ from
// the table's is refused, the ticket is checked, and a ticket is bought (at the
// server's price) only when the server answered that none is held. A failed check
// buys nothing.

#include <functional>
#include <string>

#include "client/api/api_records.h"
#include "client/match/match_records.h"
#include "client/services/client_context.h"

class ChallengeController {
 public:
  // False when another challenge is being accepted.
  static bool PlayNow(const ChallengeData& challenge);
  // Takes up an open offer its publisher said is still open: the same checks on the
  // server's table, a ticket bought only after the player said yes to the table's
  // price, then the start record that makes the publisher play this player.
  static bool TakeOffer(const ChallengeData& offer);
  static void RejectChallenge(const std::string& challenger);
  static bool Accepting() { return accepting_; }
  // The search or the menu came: the next challenge can be accepted.
  static void Reset() { accepting_ = false; }
  // Whether the client is in a room now (then the answer is "play later").
  static std::function<bool()> inRoom;

 private:
  static void Check(const ChallengeData& challenge, ChallengeSource source);
  static void Buy(const ChallengeData& challenge, const CardInfo& table, ChallengeSource source);
  static void Start(const ChallengeData& challenge, ChallengeSource source);
  static void Fail(const ChallengeData& challenge, const std::string& reason, ChallengeSource source);
  struct State {
    bool accepting_ = false;
  };
  static inline bool& accepting_ = ClientContext::Part<State>().accepting_;
};
