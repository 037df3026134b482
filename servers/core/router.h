#pragma once
// The routing table: every HTTP route and WebSocket endpoint of every module,
// declared once at start. Patterns are exact paths with "{name}" segments
// ("/api/playableTable/{id}"); a path that matches no pattern is 404, a known
// path with another method is 405.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "servers/core/http_message.h"
#include "servers/core/websocket.h"

namespace server {

// Runs on a worker thread; may block (storage, password hashing). Throwing is a
// 500 with a generic message - the exception text is logged, never sent.
using RouteHandler = std::function<Response(const Request&)>;
// Answers a deferred request: call it once, from any thread. A reply dropped
// uncalled answers 500, so a lost answer never leaves the client hanging.
using Reply = std::function<void(Response)>;
// Starts on a worker like a RouteHandler but may hand its slow part (password
// hashing) to a pool of its own and answer from there, so that it never holds
// a worker while it waits. Throwing before replying is a 500.
using DeferredHandler = std::function<void(const Request&, Reply)>;
using WebSocketFactory = std::function<WebSocketAccept(const Request&)>;

class Router {
 public:
  // Later calls for the same method and pattern are refused (two modules
  // claiming one route is a start-up fault), by throwing std::logic_error.
  // `largeBody`: the route takes bodies up to the server's large limit (for a live
  // session only); every other route takes bodies up to the small one.
  void Add(std::string method, std::string pattern, RouteHandler handler, bool largeBody = false);
  void AddDeferred(std::string method, std::string pattern, DeferredHandler handler);
  void AddWebSocket(std::string pattern, WebSocketFactory factory);

  struct Match {
    const RouteHandler* handler = nullptr;      // a plain route ...
    const DeferredHandler* deferred = nullptr;  // ... or a deferred one
    const WebSocketFactory* webSocket = nullptr;
    bool largeBody = false;
    int status = 404;  // 200 when found, 404 or 405 otherwise
    std::string pattern;
    std::map<std::string, std::string, std::less<>> params;
  };
  // The route for a request (params filled into the match).
  Match Find(std::string_view method, std::string_view path) const;
  Match FindWebSocket(std::string_view path) const;

  std::vector<std::string> Describe() const;  // "GET /health", for the start-up log

 private:
  struct Route {
    std::string method;
    std::string pattern;
    std::vector<std::string> segments;
    RouteHandler handler;
    WebSocketFactory webSocket;
    DeferredHandler deferred;
    bool largeBody = false;
  };
  void CheckNew(const std::string& method, const std::string& pattern) const;
  static bool Matches(const Route& route, std::string_view path, std::map<std::string, std::string, std::less<>>& params);
  std::vector<Route> routes_;
  std::vector<Route> webSockets_;
};

}  // namespace server
