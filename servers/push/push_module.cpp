/*
 * Turns HTTP requests under "/push/" into calls on one shared PushBook. The operator key is read
 * before the routes are added, so a bad key file throws out of Register with no route in place.
 * The handlers turn away malformed JSON and missing fields themselves and map the book's own
 * answers, such as an unknown device, to status codes. Only sending needs the operator key; the
 * other device routes rely on the token the book gave out.
 */
#include "servers/push/push_module.h"

#include <openssl/crypto.h>

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/log/log.h"
#include "servers/core/rate_limiter.h"

namespace pushsrv {

namespace {

using server::Request;
using server::Response;

// The string members of a JSON object body, or nothing when it is not one.
std::optional<nlohmann::json> ObjectBody(const Request& request) {
  // The false turns parse exceptions off: bad JSON, an empty body included, comes back as a
  // discarded value.
  nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

std::optional<std::string> Text(const nlohmann::json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

bool SameKey(const std::string& given, const std::string& key) {
  // The sizes must match first, since CRYPTO_memcmp reads key.size() bytes of both. Its time does
  // not depend on where they differ, so a reply's delay does not tell how much of a guess was
  // right.
  return given.size() == key.size() && CRYPTO_memcmp(given.data(), key.data(), key.size()) == 0;
}

bool Printable(const std::string& text) {
  // Unsigned on purpose: where char is signed, UTF-8 bytes from 0x80 up would be negative and
  // count as control characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

std::string ReadOperatorKey(const std::string& file) {
  std::ifstream in(file);
  std::string key;
  if (!in || !std::getline(in, key)) throw std::runtime_error("the push operator key cannot be read from " + file);
  // getline leaves the '\r' of a CRLF line end in place, so it is trimmed like a blank.
  const auto first = key.find_first_not_of(" \t\r");
  const auto last = key.find_last_not_of(" \t\r");
  // A line of blanks only gives npos and becomes an empty key, which the length check then
  // refuses.
  key = first == std::string::npos ? std::string() : key.substr(first, last - first + 1);
  if (key.size() < 16) throw std::runtime_error("the push operator key in " + file + " is shorter than 16 characters");
  return key;
}

PushModule::PushModule(PushLimits limits) : book_(std::make_shared<PushBook>(limits)) {}

void PushModule::Register(server::ModuleContext& context) {
  // The handlers capture this pointer and not the module, so the book lives as long as any of
  // them.
  auto book = book_;
  std::string key;
  if (!context.Config().pushOperatorKeyFile.empty()) {
    key = ReadOperatorKey(context.Config().pushOperatorKeyFile);
    dflog::AddSecret(key);
  }
  // A device registers once a start; a burst covers a family's phones behind one address.
  auto registrations = std::make_shared<server::RateLimiter>(30, 10);
  auto& routes = context.Routes();

  routes.Add("POST", "/push/devices", [book, registrations](const Request& r) {
    const auto body = ObjectBody(r);
    const auto appId = body ? Text(*body, "appId") : std::nullopt;
    if (!appId || appId->empty() || appId->size() > book->Limits().MaxAppId || !Printable(*appId))
      return Response::Error(400, "an app id is needed");
    const std::string address = "address:" + r.remoteAddress;
    // Asked after the app id has passed, so a malformed request gets its 400 without reaching the
    // limiter.
    if (!registrations->Allow(address))
      return Response::TryLater(429, "too many devices registered from this address", registrations->RetryAfterSeconds(address));
    return Response::Json(200, nlohmann::json{{"token", book->Register(*appId)}}.dump());
  });

  routes.Add("POST", "/push/subscriptions", [book](const Request& r) {
    // A missing header becomes an empty token, which is never a registered one, so the book
    // answers UnknownDevice.
    const std::string token = r.Header("Push-Token").value_or("");
    const auto body = ObjectBody(r);
    const auto topic = body ? Text(*body, "topic") : std::nullopt;
    if (!topic) return Response::Error(400, "a topic is needed");
    // The book judges the topic before the token: a bad topic from an unknown device is a 400, not
    // a 401.
    switch (book->Subscribe(token, *topic)) {
      case PushOutcome::Done:
        dflog::Info("push: a device subscribed to " + *topic);
        return Response::Json(200, R"({"status":true})");
      case PushOutcome::UnknownDevice: return Response::Error(401, "unknown device");
      case PushOutcome::BadTopic: return Response::Error(400, "not a topic path");
      case PushOutcome::TooManyTopics: return Response::Error(409, "too many topics for this device");
    }
    return Response::Error(500, "unknown outcome");
  });

  routes.Add("GET", "/push/messages", [book](const Request& r) {
    const std::string token = r.Header("Push-Token").value_or("");
    std::uint64_t after = 0;
    if (const auto given = r.QueryValue("after")) {
      // For an unsigned type from_chars takes no minus sign and reports overflow; comparing the
      // end refuses a tail, as in "12x".
      const auto [end, ec] = std::from_chars(given->data(), given->data() + given->size(), after);
      if (ec != std::errc() || end != given->data() + given->size()) return Response::Error(400, "after is a number");
    }
    const auto notes = book->Fetch(token, after);
    if (!notes) return Response::Error(401, "unknown device");
    // Made an array explicitly, so a device with no messages gets [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const PushNote& n : *notes)
      list.push_back({{"seq", n.seq}, {"from", n.from}, {"to", n.to}, {"data", {{"title", n.title}, {"body", n.body}}}});
    return Response::Json(200, nlohmann::json{{"messages", std::move(list)}}.dump());
  });

  routes.Add("POST", "/push/send", [book, key](const Request& r) {
    // Must come before SameKey: with no key set, a request without the header would compare empty
    // with empty and match.
    if (key.empty()) return Response::Error(403, "sending is not set up on this server");
    if (!SameKey(r.Header("Operator-Key").value_or(""), key)) return Response::Error(403, "not the operator");
    const auto body = ObjectBody(r);
    const auto topic = body ? Text(*body, "topic") : std::nullopt;
    const auto title = body ? Text(*body, "title") : std::nullopt;
    const auto text = body ? Text(*body, "body") : std::nullopt;
    // Checked here because the book's Send returns 0 for a malformed path, just as for a topic
    // without subscribers.
    if (!topic || !IsTopic(*topic)) return Response::Error(400, "a topic path is needed");
    if (!title || !text || title->empty() || text->empty()) return Response::Error(400, "a title and a body are needed");
    if (title->size() > book->Limits().MaxTitle || text->size() > book->Limits().MaxBody)
      return Response::Error(413, "the title or body is too long");
    const std::size_t reached = book->Send(*topic, *title, *text);
    dflog::Info("push: sent to " + *topic + " (" + std::to_string(reached) + " devices)");
    return Response::Json(200, nlohmann::json{{"devices", reached}}.dump());
  });
}

}  // namespace pushsrv
