#pragma once
// Blocking loopback clients for tests of server modules: one HTTP call per
// connection, and a WebSocket client that reads with a bounded wait.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace server::testing {

struct HttpReply {
  int status = 0;  // 0: no answer (connection refused or closed)
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Sends `method target` to 127.0.0.1:port with the headers and body as given
// (nothing added but Host, Content-Length and Connection: close).
HttpReply Call(std::uint16_t port, const std::string& method, const std::string& target, const std::string& body = "",
               const std::vector<std::pair<std::string, std::string>>& headers = {});
// The same from another loopback address ("127.0.0.2"): another machine, as the server sees it.
HttpReply CallFrom(const std::string& source, std::uint16_t port, const std::string& method, const std::string& target,
                   const std::string& body = "", const std::vector<std::pair<std::string, std::string>>& headers = {});
// Writes raw bytes and reads the answer, for requests no HTTP library would send.
HttpReply RawCall(std::uint16_t port, const std::string& bytes);

class WebSocketClient {
 public:
  // Connects and upgrades at `target` ("/rooms?token=..."); Connected() tells
  // whether the upgrade was accepted, RefusedStatus() the HTTP status if not.
  WebSocketClient(std::uint16_t port, const std::string& target,
                  const std::vector<std::pair<std::string, std::string>>& headers = {});
  ~WebSocketClient();
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  bool Connected() const;
  int RefusedStatus() const;
  bool Send(const std::string& message, bool binary);
  // A WebSocket ping; the pongs that came back are counted as later reads pass them.
  bool Ping(const std::string& payload = {});
  int Pongs() const;
  struct Message {
    std::string data;
    bool binary = false;
  };
  // The next message, or nullopt when the connection closed or `wait` passed.
  std::optional<Message> Receive(std::chrono::milliseconds wait = std::chrono::milliseconds(5000));
  // The close code once the server closed the connection (0 before).
  int CloseCode() const;
  void Close();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace server::testing
