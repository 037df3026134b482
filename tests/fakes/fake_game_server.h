#pragma once
// A real HTTP/1.1 server on 127.0.0.1 (random port) that stands in for the game
// server in tests. It records every request and answers from a script: a status
// and body, after a delay, or not at all (the connection is dropped, or held
// open until the client gives up). It can also go down and come back.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fakes {

struct RecordedRequest {
  std::string method;  // "GET", "POST", ...
  std::string target;  // path and query as sent
  std::string path;    // before "?", still encoded
  std::string query;   // after "?", still encoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  std::optional<std::string> Header(std::string_view name) const;  // case-insensitive
  // Decoded value of a query field or of an URL-encoded form field of the body.
  std::optional<std::string> QueryValue(std::string_view name) const;
  std::optional<std::string> FormValue(std::string_view name) const;
};

struct ScriptedReply {
  enum class Kind { Answer, Drop, Hang, Raw };
  Kind kind = Kind::Answer;
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  std::chrono::milliseconds delay{0};
  // Raw: bytes written as they stand (status line and headers included), one
  // piece after another with `delay` before each, then the connection closes.
  std::vector<std::string> pieces;

  static ScriptedReply Json(std::string body, int status = 200) {
    ScriptedReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
  static ScriptedReply Text(std::string body, int status = 200) {
    ScriptedReply r = Json(std::move(body), status);
    r.contentType = "text/plain";
    return r;
  }
  static ScriptedReply Dropped() {
    ScriptedReply r;
    r.kind = Kind::Drop;
    return r;
  }
  static ScriptedReply RawBytes(std::vector<std::string> pieces, std::chrono::milliseconds pause = {}) {
    ScriptedReply r;
    r.kind = Kind::Raw;
    r.pieces = std::move(pieces);
    r.delay = pause;
    return r;
  }
  static ScriptedReply NoAnswer() {
    ScriptedReply r;
    r.kind = Kind::Hang;
    return r;
  }
};

class FakeGameServer {
 public:
  using Handler = std::function<ScriptedReply(const RecordedRequest&)>;

  FakeGameServer();
  ~FakeGameServer();
  FakeGameServer(const FakeGameServer&) = delete;
  FakeGameServer& operator=(const FakeGameServer&) = delete;

  std::uint16_t Port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

  // Answers requests whose method and path (without query) match; later routes
  // for the same pair replace earlier ones. Anything else gets the fallback
  // (404 "Not Found" unless set).
  void Route(std::string method, std::string path, ScriptedReply reply);
  void Route(std::string method, std::string path, Handler handler);
  void SetFallback(Handler handler);

  // Down: the port refuses connections. Up again: the same port listens again.
  void SetAvailable(bool available);

  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> RequestsTo(std::string_view path) const;
  void ClearRequests();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace fakes
