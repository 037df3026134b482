/*
 * Maps tournament ids to game ids and back, and answers ticket questions from the tournament
 * service's figures without storing a ticket. The calls share one three-way answer: no such
 * tournament, a match to play, or none. An id is parsed first and looked up afterwards, so a
 * well-formed id may still name no tournament.
 */
#include "servers/game/tournament_games.h"

#include <charconv>

#include "servers/core/match_services.h"
#include "servers/game/input.h"

namespace game {

namespace {

constexpr std::string_view kPrefix = "tournament-";

// Whether the player has a match of the tournament to play; nothing for no such tournament.
std::optional<bool> MatchToPlay(const server::ModuleContext& context, std::int64_t tournamentId, const Player& p) {
  const auto source = context.GetTournamentFigures();
  // Without a source of figures each tournament is reported as unknown, which callers answer with
  // 404.
  return source ? source->HasMatchToPlay(tournamentId, p.id) : std::nullopt;
}

}  // namespace

std::string TournamentGameId(std::int64_t tournamentId) { return std::string(kPrefix) + std::to_string(tournamentId); }

std::optional<std::int64_t> TournamentOfGame(std::string_view gameId) {
  if (!gameId.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = gameId.substr(kPrefix.size());
  std::int64_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // The whole rest must be one positive number in its plain form, so each tournament has a single
  // game id: "tournament-12" gives 12, while "tournament-012", "tournament-12x" and
  // "tournament--5" give nothing. Emptiness is tested first because digits[0] is read last.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || id <= 0 || digits[0] == '0')
    return std::nullopt;
  return id;
}

server::Response TournamentAvailability(const server::ModuleContext& context, std::int64_t tournamentId, const Player& p) {
  const auto toPlay = MatchToPlay(context, tournamentId, p);
  // This tests whether there is an answer at all; the answer itself is read in the next step.
  if (!toPlay) return Refusal("No such game " + TournamentGameId(tournamentId), 404);
  const int held = *toPlay ? 1 : 0;
  return Envelope({{"round", 1},
                   {"remaining", held},
                   {"totalAllowed", held},
                   {"userRank", 0},
                   {"totalRankCount", 0},
                   {"maxAllowedMatch", 1},
                   {"freeBets", 0}});
}

server::Response TournamentPurchase(const server::ModuleContext& context, std::int64_t tournamentId, const Player& p) {
  const auto toPlay = MatchToPlay(context, tournamentId, p);
  if (!toPlay) return Refusal("No such game " + TournamentGameId(tournamentId), 404);
  if (!*toPlay) return Refusal("You have no match to play in this tournament", 403);
  // The sign-up's fee is the ticket: it is never taken again.
  return Envelope({{"win", "0"}, {"loss", "0"}, {"amount", 0}}, "Entry held");
}

void AddTournamentGameRoutes(server::Router& routes, Backend& backend, const server::ModuleContext& context) {
  // The handler keeps a reference to the context, which must outlive the routes.
  routes.Add("GET", "/api/tournament/sdk/gameId/{id}", ForPlayer(backend, [&context](const server::Request& r, const Player& p) {
               const std::optional<std::string> text = r.Param("id");
               // Putting the prefix back lets the path's id go through the same strict parse, so
               // "012" is refused here too.
               const auto id = text ? TournamentOfGame(std::string(kPrefix) + *text) : std::nullopt;
               if (!id) throw BadRequest("the tournament id is not a number");
               // Only an unknown tournament is refused; a player with no match left still gets the
               // game id.
               if (!MatchToPlay(context, *id, p)) return Refusal("No such tournament", 404);
               return Envelope({{"_id", TournamentGameId(*id)}});
             }));
}

}  // namespace game
