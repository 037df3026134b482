#pragma once
// A service of the server (game backend, rooms, chat, ...). Each module
// registers its routes and WebSocket endpoints once at start; the server owns
// the sockets, threads, limits and shutdown.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "servers/core/chat_blocks.h"
#include "servers/core/config.h"
#include "servers/core/http_message.h"
#include "servers/core/match_services.h"
#include "servers/core/purse.h"
#include "servers/core/room_members.h"
#include "servers/core/router.h"

namespace server {

// Who a session token belongs to. The game backend implements it; the other
// modules only ask.
struct Identity {
  std::int64_t playerId = 0;
  std::string userName;
  std::string privileges = {};  // what the operator granted the account beyond playing
};
// The privileges an account may hold: this one lets it comment watched matches.
inline constexpr std::string_view kCommentatorPrivilege = "play";

class IdentityProvider {
 public:
  virtual ~IdentityProvider() = default;
  // The player of a live (issued, not expired, not revoked) token. Thread-safe.
  virtual std::optional<Identity> Verify(std::string_view token) = 0;
};

// What a module gets at registration.
class ModuleContext {
 public:
  ModuleContext(const ServerConfig& config, Router& router) : config_(config), router_(router) {}

  const ServerConfig& Config() const { return config_; }
  Router& Routes() { return router_; }
  // This module's own folder under the data folder (made on first use).
  std::string DataFolder(std::string_view moduleName) const;

  // The game backend sets the provider; any module may ask, at request time.
  void SetIdentities(std::shared_ptr<IdentityProvider> provider) { identities_ = std::move(provider); }
  std::shared_ptr<IdentityProvider> Identities() const { return identities_; }
  // The room service sets who holds its rooms' places; the game backend sets where settled
  // matches go. Asked at request time (either may be missing in a test's server).
  void SetMatchRooms(std::shared_ptr<MatchRooms> rooms) { matchRooms_ = std::move(rooms); }
  std::shared_ptr<MatchRooms> GetMatchRooms() const { return matchRooms_; }
  // The tournament service sets its games' deadlines (after the rooms registered: they ask as matches begin).
  void SetMatchDeadlines(std::shared_ptr<MatchDeadlines> deadlines) { matchDeadlines_ = std::move(deadlines); }
  std::shared_ptr<MatchDeadlines> GetMatchDeadlines() const { return matchDeadlines_; }
  // The game backend sets who plays its matches.
  void SetBackendMatches(std::shared_ptr<BackendMatches> matches) { backendMatches_ = std::move(matches); }
  std::shared_ptr<BackendMatches> GetBackendMatches() const { return backendMatches_; }
  void SetMatchLedger(std::shared_ptr<MatchLedger> ledger) { ledger_ = std::move(ledger); }
  std::shared_ptr<MatchLedger> GetMatchLedger() const { return ledger_; }
  // The game backend's wallet, for modules that take or pay money (none in a test's server without it).
  void SetPurse(std::shared_ptr<Purse> purse) { purse_ = std::move(purse); }
  std::shared_ptr<Purse> GetPurse() const { return purse_; }
  // The chat service sets its block lists (none in a server without it).
  void SetChatBlocks(std::shared_ptr<ChatBlocks> blocks) { chatBlocks_ = std::move(blocks); }
  std::shared_ptr<ChatBlocks> GetChatBlocks() const { return chatBlocks_; }
  // The game backend sets who belongs to its leagues, the tournament service who is registered
  // for its tournaments (either may be missing; asked at request time).
  void SetLeagueMembers(std::shared_ptr<RoomMembers> members) { leagueMembers_ = std::move(members); }
  std::shared_ptr<RoomMembers> GetLeagueMembers() const { return leagueMembers_; }
  void SetTournamentEntrants(std::shared_ptr<RoomMembers> entrants) { tournamentEntrants_ = std::move(entrants); }
  std::shared_ptr<RoomMembers> GetTournamentEntrants() const { return tournamentEntrants_; }
  // The tournament service sets where its played matches' figures are read (asked at request time).
  void SetTournamentFigures(std::shared_ptr<TournamentFigures> figures) { tournamentFigures_ = std::move(figures); }
  std::shared_ptr<TournamentFigures> GetTournamentFigures() const { return tournamentFigures_; }
  // A check /health runs on each call (a module's store answering, say): it returns
  // what is wrong, or "" when all is well. Any wrong answer makes /health a 503.
  using HealthCheck = std::function<std::string()>;
  void AddHealthCheck(HealthCheck check) { healthChecks_.push_back(std::move(check)); }
  const std::vector<HealthCheck>& HealthChecks() const { return healthChecks_; }

  // The identity of a request's "Authorization" token (or of a "token" query
  // value, which is how a WebSocket client without headers sends it).
  std::optional<Identity> Authenticate(const Request& request) const;

 private:
  const ServerConfig& config_;
  Router& router_;
  std::shared_ptr<IdentityProvider> identities_;
  std::shared_ptr<MatchRooms> matchRooms_;
  std::shared_ptr<MatchDeadlines> matchDeadlines_;
  std::shared_ptr<BackendMatches> backendMatches_;
  std::shared_ptr<MatchLedger> ledger_;
  std::shared_ptr<Purse> purse_;
  std::shared_ptr<ChatBlocks> chatBlocks_;
  std::shared_ptr<RoomMembers> leagueMembers_, tournamentEntrants_;
  std::shared_ptr<TournamentFigures> tournamentFigures_;
  std::vector<HealthCheck> healthChecks_;
};

class Module {
 public:
  virtual ~Module() = default;
  virtual std::string_view Name() const = 0;
  // Called once, before the listener opens, in the order of the module list.
  // Throwing stops the start with that message.
  virtual void Register(ModuleContext& context) = 0;
  // Called once at shutdown, after the listener closed and before the threads
  // stop: close files, end background work.
  virtual void Stop() {}
};

}  // namespace server
