#pragma once
// The server: one listener for HTTP and WebSocket (TLS when a certificate is
// given), the routing table filled by the modules, a pool of io threads for the
// sockets and a pool of workers for the route handlers, and a graceful stop.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "servers/core/config.h"
#include "servers/core/module.h"

namespace server {

class Server {
 public:
  Server(ServerConfig config, std::vector<std::unique_ptr<Module>> modules);
  ~Server();  // stops when still running
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Registers the modules (and the health route), opens the listener and starts
  // the threads. Throws std::runtime_error with the reason when it cannot.
  void Start();
  std::uint16_t Port() const;
  std::string BaseUrl() const;  // "http(s)://127.0.0.1:<port>"
  const ServerConfig& Config() const;

  // Blocks until Stop() is called from another thread or, with handleSignals,
  // SIGINT or SIGTERM arrives; then stops.
  void Wait(bool handleSignals);
  // Graceful: no new connections, WebSocket clients get "going away", requests
  // in flight are answered (bounded wait), then the modules stop. Idempotent.
  void Stop();

  struct Core;

 private:
  std::unique_ptr<Core> core_;
};

}  // namespace server
