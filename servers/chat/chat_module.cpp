#include "servers/chat/chat_module.h"

#include <chrono>
#include <map>
#include <mutex>

#include "servers/core/websocket.h"

namespace chatsrv {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct ChatModule::Impl : Outbox, server::WebSocketHandler {
  explicit Impl(Limits limits)
      : service(std::move(limits), *this, [this](std::string_view token) -> std::optional<server::Identity> {
          const auto identities = context ? context->Identities() : nullptr;
          return identities ? identities->Verify(token) : std::nullopt;
        }) {}

  // Called by the service under `mutex`: a connection's Send only queues.
  void Send(ConnId conn, std::vector<uint8_t> bytes) override {
    if (const auto it = conns.find(conn); it != conns.end())
      it->second->Send(std::string(bytes.begin(), bytes.end()), true);
  }
  void Close(ConnId conn) override {
    const auto it = conns.find(conn);
    if (it == conns.end()) return;
    it->second->Close(1008, "refused");
    conns.erase(it);
  }

  void OnOpen(const std::shared_ptr<server::WebSocketConnection>& c) override {
    std::lock_guard lock(mutex);
    const int64_t now = NowMs();
    conns[c->Id()] = c;
    service.Tick(now);
    service.Open(c->Id(), c->RemoteAddress(), now);
  }
  void OnMessage(const std::shared_ptr<server::WebSocketConnection>& c, std::string_view message, bool binary) override {
    std::lock_guard lock(mutex);
    if (!conns.count(c->Id())) return;
    if (!binary) {
      Close(c->Id());
      service.Closed(c->Id());
      return;
    }
    service.Receive(c->Id(), {reinterpret_cast<const uint8_t*>(message.data()), message.size()}, NowMs());
  }
  void OnClose(const std::shared_ptr<server::WebSocketConnection>& c) override {
    std::lock_guard lock(mutex);
    conns.erase(c->Id());
    service.Closed(c->Id());
  }

  std::mutex mutex;  // the service and the connections
  server::ModuleContext* context = nullptr;
  std::map<ConnId, std::shared_ptr<server::WebSocketConnection>> conns;
  ChatService service;
};

ChatModule::ChatModule(Limits limits) : impl_(std::make_shared<Impl>(std::move(limits))) {}

ChatModule::~ChatModule() = default;

void ChatModule::Register(server::ModuleContext& context) {
  impl_->context = &context;
  std::weak_ptr<Impl> weak = impl_;
  context.Routes().AddWebSocket("/chat", [weak](const server::Request&) {
    if (auto impl = weak.lock()) return server::WebSocketAccept::With(impl);
    return server::WebSocketAccept::Refuse(server::Response::Error(503, "the chat service has stopped"));
  });
}

}  // namespace chatsrv
