#include "servers/game/game_module.h"

#include "servers/game/accounts.h"
#include "servers/game/cashier.h"
#include "servers/game/email_activation.h"
#include "servers/game/league_members.h"
#include "servers/game/match_players.h"
#include "servers/game/routes.h"
#include "servers/game/settlement.h"
#include "servers/game/tournament_games.h"

namespace game {

void GameModule::Register(server::ModuleContext& context) {
  backend_ = std::make_shared<Backend>(context.DataFolder("game"), context.Config(), options_);
  backend_->SeedIfEmpty();
  context.SetIdentities(backend_);
  // Nothing settles what a previous run of the server left waiting: void, entries returned.
  auto ledger = std::make_shared<Ledger>(backend_);
  ledger->VoidUnsettled("the server stopped before the match was settled");
  context.SetMatchLedger(ledger);
  context.SetBackendMatches(std::make_shared<MatchPlayers>(backend_));
  context.SetPurse(std::make_shared<Cashier>(backend_));
  context.SetLeagueMembers(std::make_shared<LeagueMembers>(backend_));
  // /health answers for the store too: a read that needs the file to answer.
  context.AddHealthCheck([backend = backend_]() -> std::string {
    auto c = backend->Db().Acquire();
    Statement s = c->Prepare("SELECT COUNT(*) FROM (SELECT 1 FROM players LIMIT 1)");
    s.Step();
    return "";
  });
  server::Router& routes = context.Routes();
  AddAccountRoutes(routes, *backend_);
  AddCatalogRoutes(routes, *backend_, context);
  AddWalletRoutes(routes, *backend_, context);
  AddTournamentGameRoutes(routes, *backend_, context);
  AddPaymentRoutes(routes, *backend_);
  AddMatchRoutes(routes, *backend_, context);
  AddBoardRoutes(routes, *backend_, context);
  AddFriendRoutes(routes, *backend_);
  AddServiceRoutes(routes, *backend_);
  AddRecoveryRoutes(routes, *backend_);
  AddEmailRoutes(routes, *backend_);
}

void GameModule::Stop() {
  // Log-ins still hashing finish; queued ones are answered 500 by their dropped replies.
  if (backend_) backend_->StopHashing();
}

}  // namespace game
