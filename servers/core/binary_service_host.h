#pragma once
// A binary-message service as a module's WebSocket handler: the service's calls
// are made one at a time under a lock, with the steady clock's milliseconds; what
// the service sends only queues on the connection. A text frame closes the
// connection. `Service` has Open(id, address, nowMs), Receive(id, bytes, nowMs),
// Closed(id) and Tick(nowMs), and sends through the Outbox it is given.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "servers/core/module.h"
#include "servers/core/router.h"
#include "servers/core/websocket.h"

namespace server {

class SocketOutbox {
 public:
  virtual ~SocketOutbox() = default;
  virtual void Send(uint64_t conn, std::vector<uint8_t> bytes) = 0;
  // Closes after what was sent before.
  virtual void Close(uint64_t conn) = 0;
};

// The player behind a session token, as the game backend verified it.
using TokenVerifier = std::function<std::optional<Identity>(std::string_view token)>;

template <class Service>
class BinaryServiceHost : public SocketOutbox, public WebSocketHandler {
 public:
  template <class Make>
  explicit BinaryServiceHost(Make&& make) : service(make(static_cast<SocketOutbox&>(*this))) {}

  // Called by the service under `mutex`.
  void Send(uint64_t conn, std::vector<uint8_t> bytes) override {
    if (const auto it = conns_.find(conn); it != conns_.end()) it->second->Send(std::string(bytes.begin(), bytes.end()), true);
  }
  void Close(uint64_t conn) override {
    const auto it = conns_.find(conn);
    if (it == conns_.end()) return;
    it->second->Close(1008, "refused");
    conns_.erase(it);
  }

  void OnOpen(const std::shared_ptr<WebSocketConnection>& c) override {
    std::lock_guard lock(mutex);
    const int64_t now = NowMs();
    conns_[c->Id()] = c;
    service.Tick(now);
    service.Open(c->Id(), c->RemoteAddress(), now);
  }
  void OnMessage(const std::shared_ptr<WebSocketConnection>& c, std::string_view message, bool binary) override {
    std::lock_guard lock(mutex);
    if (!conns_.count(c->Id())) return;
    if (!binary) {
      Close(c->Id());
      service.Closed(c->Id());
      return;
    }
    service.Receive(c->Id(), {reinterpret_cast<const uint8_t*>(message.data()), message.size()}, NowMs());
  }
  void OnClose(const std::shared_ptr<WebSocketConnection>& c) override {
    std::lock_guard lock(mutex);
    conns_.erase(c->Id());
    service.Closed(c->Id());
  }

  std::mutex mutex;  // the service and the connections
  Service service;

 private:
  static int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  std::map<uint64_t, std::shared_ptr<WebSocketConnection>> conns_;
};

// Serves `path` on the context's listener with a service made by
// make(outbox, verifier); the verifier asks the context's identity provider.
template <class Service, class Make>
void MountBinaryService(ModuleContext& context, const std::string& path, std::string stoppedText, Make&& make,
                        std::shared_ptr<BinaryServiceHost<Service>>& keep) {
  ModuleContext* ctx = &context;
  const TokenVerifier verify = [ctx](std::string_view token) -> std::optional<Identity> {
    const auto identities = ctx->Identities();
    return identities ? identities->Verify(token) : std::nullopt;
  };
  keep = std::make_shared<BinaryServiceHost<Service>>([&](SocketOutbox& out) { return make(out, verify); });
  std::weak_ptr<BinaryServiceHost<Service>> weak = keep;
  context.Routes().AddWebSocket(path, [weak, stoppedText](const Request&) {
    if (auto host = weak.lock()) return WebSocketAccept::With(host);
    return WebSocketAccept::Refuse(Response::Error(503, stoppedText));
  });
}

}  // namespace server
