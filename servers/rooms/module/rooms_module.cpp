#include "servers/rooms/module/rooms_module.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/log/log.h"
#include "servers/core/websocket.h"

namespace roomsrv {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct RoomsModule::Impl : Outbox, server::WebSocketHandler {
  explicit Impl(Limits limits)
      : service(std::move(limits), *this, [this](const std::string& user, const std::string& token, std::function<void(bool)> done) {
          done(Check(user, token));
        }) {}

  // The token must be live and name this very player: nobody poses as another.
  bool Check(const std::string& user, const std::string& token) {
    const auto identities = context ? context->Identities() : nullptr;
    if (!identities || token.empty()) return false;
    const auto who = identities->Verify(token);
    return who && (who->userName == user || std::to_string(who->playerId) == user);
  }

  void Send(ConnId conn, Shared bytes) override {
    const auto it = conns.find(conn);
    if (it != conns.end()) it->second->Send(std::string(bytes->begin(), bytes->end()), true);
  }
  void Close(ConnId conn) override {
    const auto it = conns.find(conn);
    if (it == conns.end()) return;
    it->second->Close(1008, "refused");
    conns.erase(it);
  }

  void OnOpen(const std::shared_ptr<server::WebSocketConnection>& c) override {
    std::lock_guard lock(mutex);
    conns[c->Id()] = c;
    service.Open(c->Id(), NowMs());
  }
  void OnMessage(const std::shared_ptr<server::WebSocketConnection>& c, std::string_view message, bool binary) override {
    std::lock_guard lock(mutex);
    if (!conns.count(c->Id())) return;
    if (!binary) {
      dflog::Warning("rooms: connection " + std::to_string(c->Id()) + " closed: a text message");
      Close(c->Id());
      service.Closed(c->Id(), NowMs());
      return;
    }
    service.Receive(c->Id(), {reinterpret_cast<const uint8_t*>(message.data()), message.size()}, NowMs());
  }
  void OnClose(const std::shared_ptr<server::WebSocketConnection>& c) override {
    std::lock_guard lock(mutex);
    conns.erase(c->Id());
    service.Closed(c->Id(), NowMs());
  }

  void Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      service.Tick(NowMs());
      wake.wait_for(lock, std::chrono::milliseconds(2));
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  server::ModuleContext* context = nullptr;
  std::map<ConnId, std::shared_ptr<server::WebSocketConnection>> conns;
  RoomService service;
  std::thread timer;
};

RoomsModule::RoomsModule(Limits limits) : impl_(std::make_shared<Impl>(std::move(limits))) {}

RoomsModule::~RoomsModule() { Stop(); }

void RoomsModule::Register(server::ModuleContext& context) {
  impl_->context = &context;
  std::weak_ptr<Impl> weak = impl_;
  // The token is checked in the protocol's hello (it names the player too), not at the upgrade.
  context.Routes().AddWebSocket("/rooms", [weak](const server::Request&) {
    if (auto impl = weak.lock()) return server::WebSocketAccept::With(impl);
    return server::WebSocketAccept::Refuse(server::Response::Error(503, "the room service has stopped"));
  });
  impl_->timer = std::thread([impl = impl_.get()] { impl->Run(); });
}

void RoomsModule::SetStepObserver(RoomService::StepObserver observer) {
  std::lock_guard lock(impl_->mutex);
  impl_->service.SetStepObserver(std::move(observer));
}

RoomsModule::Snapshot RoomsModule::Stats(bool countBytes) const {
  std::lock_guard lock(impl_->mutex);
  const ServiceStats& s = impl_->service.Stats();
  return {impl_->service.RoomCount(), countBytes ? impl_->service.ApproxBytes() : 0, s.StepsConfirmed, s.StepsTimedOut,
          s.Desyncs, s.MessagesReceived, s.MessagesSent};
}

void RoomsModule::Stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  if (impl_->timer.joinable()) impl_->timer.join();
}

}  // namespace roomsrv
