#pragma once
// WebSocket endpoints for modules. The server does the upgrade, the reads and
// the queued writes; a module sees one WebSocketConnection per client and gets
// whole messages (text or binary) on that connection's io thread, one at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "servers/core/http_message.h"

namespace server {

// A live client connection. Send and Close may be called from any thread, also
// after the connection has gone (they then do nothing).
class WebSocketConnection {
 public:
  virtual ~WebSocketConnection() = default;
  virtual std::uint64_t Id() const = 0;  // unique in this process
  virtual const std::string& RemoteAddress() const = 0;
  // Queues a whole message; messages go out in the order they were queued. A
  // client that lets more than the configured outgoing limit pile up is closed.
  virtual void Send(std::string message, bool binary) = 0;
  // The same for a binary message held by the caller too: one buffer sent to many
  // connections, never copied.
  virtual void Send(std::shared_ptr<const std::vector<std::uint8_t>> message) = 0;
  // Closes after what was queued before has gone out (bounded by the outgoing limit
  // and a time-out for a client that does not read it).
  virtual void Close(std::uint16_t code, std::string reason) = 0;

  // Send and Close in two halves, for a caller that queues under a lock of its own:
  // Stage* only queues, in order, and is cheap; it returns true when this call has to
  // be followed by Flush() (best after letting go of the lock), which hands what was
  // staged to the connection's thread. Staging after the connection has gone does
  // nothing and returns false.
  virtual bool Stage(std::shared_ptr<const std::vector<std::uint8_t>> message) = 0;
  virtual bool StageClose(std::uint16_t code, std::string reason) = 0;
  virtual void Flush() = 0;
  virtual bool IsOpen() const = 0;
};

// What a module supplies per accepted connection. The calls for one connection
// never overlap; calls for different connections may run on different threads.
class WebSocketHandler {
 public:
  virtual ~WebSocketHandler() = default;
  virtual void OnOpen(const std::shared_ptr<WebSocketConnection>& connection) { (void)connection; }
  virtual void OnMessage(const std::shared_ptr<WebSocketConnection>& connection, std::string_view message,
                         bool binary) = 0;
  // A ping of the client's: answered when this says so. A module that limits how much a
  // client sends counts pings with its messages, or a flood of them would cost nothing.
  virtual bool OnPing(const std::shared_ptr<WebSocketConnection>& connection) {
    (void)connection;
    return true;
  }
  // Once, after the connection is closed for any reason (client, server, error).
  virtual void OnClose(const std::shared_ptr<WebSocketConnection>& connection) { (void)connection; }
};

// Decides on the upgrade request: a handler to accept it, or a refusal answered
// as plain HTTP (for example 401 when the token is not valid).
struct WebSocketAccept {
  std::shared_ptr<WebSocketHandler> handler;
  Response refusal = Response::Error(403, "refused");

  static WebSocketAccept With(std::shared_ptr<WebSocketHandler> handler) {
    WebSocketAccept a;
    a.handler = std::move(handler);
    return a;
  }
  static WebSocketAccept Refuse(Response refusal) {
    WebSocketAccept a;
    a.refusal = std::move(refusal);
    return a;
  }
};

}  // namespace server
