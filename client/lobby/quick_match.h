#pragma once
// The quick match: a one-on-one on the house's fixed offer, started from the menu
// without choosing a table. The game server is asked whether the player holds a
// ticket for the offer; without one a ticket is bought once, and the answer asked
// again decides. The search itself is the network session's random search.

#include <string>

#include "client/match/match_records.h"
#include "platform/engine/component.h"

namespace quickmatch {

inline constexpr const char* kGameId = "60a7574367d57d67e4e2cbeb";
inline constexpr const char* kAmount = "KES";
inline constexpr const char* kPaymentMode = "wallet";
inline constexpr const char* kFailedTitle = "Lobby.CouldNotStartMatch";

// The offer's rules: the gameplay of the quick match, three goals to win, no clock.
GameplayConfig Rules();

enum class Step { Search, Buy, GiveUp };
// What an availability answer leads to: a ticket or a free entry searches; none buys,
// unless a ticket was already bought for this quick match (then the server's answer
// is not taken as a reason to pay again).
Step AfterAvailability(const MatchInfo& answer, bool alreadyBought);

}  // namespace quickmatch

class QuickMatch : public engine::Component {
 public:
  // The game state QUICKMATCH: the check, a purchase when needed, then the search.
  void Run();
  bool Running() const { return running_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CheckAvailability();
  void OnAvailability(const MatchInfo& answer);
  void Buy();
  void Search(const MatchInfo& answer);
  void Fail(const std::string& reason);

  bool running_ = false;
  bool bought_ = false;
};

// The layout type "QuickMatch".
void RegisterQuickMatchType();
