/*
 * Keeps routes in declaration order and looks them up by a linear scan. Declaring splits a pattern
 * into segments once; a lookup splits the path the same way and compares segment by segment,
 * collecting parameters. A match points at the handler inside the route vectors, so declaring
 * another route may leave earlier matches dangling.
 */
#include "servers/core/router.h"

#include <stdexcept>

namespace server {

namespace {

// Empty segments are dropped, so "/a//b/" gives "a", "b" and matches the pattern "/a/b"; "/" gives
// no segments.
std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

bool IsParam(std::string_view segment) {
  return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

}  // namespace

void Router::CheckNew(const std::string& method, const std::string& pattern) const {
  // Compares the pattern's text only: "/x/{id}" and "/x/{name}" are both accepted, and the one
  // declared first wins in Find.
  for (const Route& r : routes_) {
    if (r.method == method && r.pattern == pattern) throw std::logic_error("route declared twice: " + method + " " + pattern);
  }
}

void Router::Add(std::string method, std::string pattern, RouteHandler handler, bool largeBody) {
  CheckNew(method, pattern);
  routes_.push_back(Route{std::move(method), pattern, SplitPath(pattern), std::move(handler), {}, {}, largeBody});
}

void Router::AddDeferred(std::string method, std::string pattern, DeferredHandler handler) {
  CheckNew(method, pattern);
  routes_.push_back(Route{std::move(method), pattern, SplitPath(pattern), {}, {}, std::move(handler), false});
}

void Router::AddWebSocket(std::string pattern, WebSocketFactory factory) {
  for (const Route& r : webSockets_) {
    if (r.pattern == pattern) throw std::logic_error("websocket endpoint declared twice: " + pattern);
  }
  webSockets_.push_back(Route{"GET", pattern, SplitPath(pattern), {}, std::move(factory), {}, false});
}

bool Router::Matches(const Route& route, std::string_view path, std::map<std::string, std::string, std::less<>>& params) {
  const std::vector<std::string> parts = SplitPath(path);
  if (parts.size() != route.segments.size()) return false;
  std::map<std::string, std::string, std::less<>> found;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& want = route.segments[i];
    if (IsParam(want)) {
      // Decoded after the split, so an encoded slash stays inside its value. A value that cannot
      // be decoded makes the route not match, while fixed segments are compared undecoded.
      auto value = PercentDecode(parts[i], false);
      if (!value) return false;
      found[want.substr(1, want.size() - 2)] = std::move(*value);
    } else if (want != parts[i]) {
      return false;
    }
  }
  // Handed over only on a full match, so a failed one leaves the caller's map untouched.
  params = std::move(found);
  return true;
}

Router::Match Router::Find(std::string_view method, std::string_view path) const {
  Match match;
  // Exact segments win over "{name}" segments: try the routes without params first.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Route& r : routes_) {
      const bool hasParams = r.pattern.find('{') != std::string::npos;
      if (hasParams != (pass == 1)) continue;
      std::map<std::string, std::string, std::less<>> params;
      if (!Matches(r, path, params)) continue;
      // A GET route answers HEAD too: the same header, no body.
      if (r.method == method || (method == "HEAD" && r.method == "GET")) {
        if (r.deferred) match.deferred = &r.deferred;
        else match.handler = &r.handler;
        match.pattern = r.pattern;
        match.largeBody = r.largeBody;
        match.status = 200;
        match.params = std::move(params);
        return match;
      }
      // Remembered, but the search goes on: with GET "/x/top" and POST "/x/{id}", a POST to
      // "/x/top" sets 405 in the first pass and finds its route in the second.
      match.status = 405;
    }
  }
  return match;
}

Router::Match Router::FindWebSocket(std::string_view path) const {
  Match match;
  // One pass only: unlike in Find, an exact endpoint has to be declared before a "{name}" one that
  // also fits the path.
  for (const Route& r : webSockets_) {
    std::map<std::string, std::string, std::less<>> params;
    if (Matches(r, path, params)) {
      match.webSocket = &r.webSocket;
      match.pattern = r.pattern;
      match.status = 200;
      match.params = std::move(params);
      return match;
    }
  }
  return match;
}

std::vector<std::string> Router::Describe() const {
  std::vector<std::string> lines;
  for (const Route& r : routes_) lines.push_back(r.method + " " + r.pattern);
  for (const Route& r : webSockets_) lines.push_back("WS " + r.pattern);
  return lines;
}

}  // namespace server
