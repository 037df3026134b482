#include "servers/game/backend.h"

#include <filesystem>

#include "platform/log/log.h"
#include "servers/game/input.h"
#include "servers/game/schema.h"
#include "servers/game/secrets.h"

namespace game {

Backend::Backend(const std::string& dataFolder, bool durable, GameOptions options)
    : options_(std::move(options)),
      db_((std::filesystem::path(dataFolder) / "game.sqlite").string(), durable, Migrations(), options_.connections) {}

std::string Backend::OpenSession(Connection& c, std::int64_t playerId) {
  const std::string token = NewToken();
  const std::int64_t now = Now();
  c.Prepare("UPDATE sessions SET revoked = 1 WHERE player_id = ?1 AND revoked = 0").Bind(1, playerId).Run();
  c.Prepare("INSERT INTO sessions (token_digest, player_id, created_at, expires_at) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, TokenDigest(token))
      .Bind(2, playerId)
      .Bind(3, now)
      .Bind(4, now + options_.sessionLifetime.count())
      .Run();
  return token;
}

std::optional<server::Identity> Backend::Verify(std::string_view token) {
  if (token.empty() || token.size() > 128) return std::nullopt;
  auto c = db_.Acquire();
  Statement s = c->Prepare(
      "SELECT p.id, p.user_name FROM sessions s JOIN players p ON p.id = s.player_id "
      "WHERE s.token_digest = ?1 AND s.revoked = 0 AND s.expires_at > ?2");
  s.Bind(1, TokenDigest(token)).Bind(2, Now());
  if (!s.Step()) return std::nullopt;
  return server::Identity{s.Int(0), s.Text(1)};
}

void Backend::Revoke(std::string_view token) {
  auto c = db_.Acquire();
  c->Prepare("UPDATE sessions SET revoked = 1 WHERE token_digest = ?1").Bind(1, TokenDigest(token)).Run();
}

server::Response Envelope(const Json& data, std::string_view message) {
  Json body;
  body["status"] = true;
  body["message"] = std::string(message);
  body["data"] = data;
  return server::Response::Json(200, body.dump());
}

server::Response Refusal(std::string_view message, int status) {
  return server::Response::Error(status, message);
}

server::Response Plain(const Json& body, int status) { return server::Response::Json(status, body.dump()); }

server::RouteHandler Open(std::function<server::Response(const server::Request&)> handler) {
  return [handler = std::move(handler)](const server::Request& request) {
    try {
      return handler(request);
    } catch (const BadRequest& e) {
      return Refusal(e.what(), e.Status());
    } catch (const StorageError& e) {
      dflog::Error(std::string("game storage: ") + e.what());
      return Refusal("the server could not store this; try again", 503);
    } catch (const nlohmann::json::exception& e) {
      return Refusal("malformed data", 400);
    }
  };
}

server::RouteHandler ForPlayer(Backend& backend, PlayerHandler handler) {
  return Open([&backend, handler = std::move(handler)](const server::Request& request) {
    const std::string token = request.BearerToken();
    const auto who = backend.Verify(token);
    if (!who) return Refusal(kSessionEnded, 401);
    return handler(request, Player{who->playerId, who->userName});
  });
}

}  // namespace game
