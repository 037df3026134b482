#pragma once
// The request and answer a route handler sees: plain values, no socket, so that
// handlers stay short and can be tested without a network.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct Request {
  std::string method;  // "GET", "POST", ...
  std::string target;  // path and query as sent
  std::string path;    // without the query, still encoded
  std::string query;   // after "?", still encoded
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string remoteAddress;  // "127.0.0.1"
  // Values of the "{name}" segments of the matched route, decoded.
  std::map<std::string, std::string, std::less<>> params;

  std::optional<std::string> Header(std::string_view name) const;  // case-insensitive
  std::optional<std::string> QueryValue(std::string_view name) const;  // decoded
  std::optional<std::string> Param(std::string_view name) const;
  // The session token of an "Authorization: b <token>" header (or a bare token);
  // empty when there is none.
  std::string BearerToken() const;
};

struct Response {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // How the body goes out, for slow or broken networks: at most this many bytes
  // a second (0: at once); and when set, the connection is closed after this many
  // bytes of the body, though the header announced all of it.
  std::size_t paceBytesPerSecond = 0;
  std::optional<std::size_t> cutAfterBytes;
  // A body read from a file as it goes out (a large asset), in place of `body`:
  // `fileLength` bytes from `fileOffset`, never the whole file in memory.
  std::string file;
  std::uint64_t fileOffset = 0, fileLength = 0;

  static Response Json(int status, std::string body);
  static Response Text(int status, std::string body);
  // {"status":false,"message":<message>} with the given status.
  static Response Error(int status, std::string_view message);
  // An Error that says when to come back (a 429 or 503): "Retry-After" in seconds.
  static Response TryLater(int status, std::string_view message, int retryAfterSeconds);
};

// Percent-decoding of a path segment or a query value ("+" is a space in queries only).
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);
// The decoded pairs of an "a=1&b=2" text (query or URL-encoded form body);
// nullopt when an escape is malformed.
std::optional<std::vector<std::pair<std::string, std::string>>> ParseUrlEncoded(std::string_view text);
bool IsValidUtf8(std::string_view text);

}  // namespace server
