#pragma once
// The prize pool label's sources in the client: the game server through the API
// manager, the logged-in player's currency and the game manager's match in hand.

#include "client/services/prize_pool_source.h"

class APIManager;

class ApiPrizePoolSource : public PrizePoolSource {
 public:
  // Null: the API manager's instance at the time of each request.
  explicit ApiPrizePoolSource(APIManager* api = nullptr) : api_(api) {}

  void RequestPrizePool(const std::string& leagueId, std::function<void(int amount)> onAmount) override;
  std::string CurrencyText() const override;
  bool CurrentMatchIsLeague() const override;

 private:
  APIManager* api_;
};
