#pragma once
// What the prize pool label needs of the rest of the client: the game server's
// prize pool of a league, the player's currency text and whether the match in hand
// is a league match. The API client and the match client stand behind it.

#include <functional>
#include <string>

class PrizePoolSource {
 public:
  virtual ~PrizePoolSource() = default;
  // `onAmount` runs on the main loop when the server answered; failures are not reported.
  virtual void RequestPrizePool(const std::string& leagueId, std::function<void(int amount)> onAmount) = 0;
  // Put before money amounts ("KES ").
  virtual std::string CurrencyText() const = 0;
  virtual bool CurrentMatchIsLeague() const = 0;
};
