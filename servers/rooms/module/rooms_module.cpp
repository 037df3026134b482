#include "servers/rooms/module/rooms_module.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <openssl/rand.h>

#include "platform/log/log.h"
#include "servers/core/websocket.h"

namespace roomsrv {

namespace {

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string RandomToken() {
  unsigned char bytes[24];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes for the local member token");
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += {hex[b >> 4], hex[b & 15]};
  return out;
}

// What the service sends a local member waits here until its client polls.
struct LocalInbox {
  std::mutex mutex;
  std::vector<rooms::TransportEvent> events;
  void Push(rooms::TransportEvent e) {
    std::lock_guard lock(mutex);
    events.push_back(std::move(e));
  }
};

}  // namespace

struct RoomsModule::Impl : Outbox, server::WebSocketHandler {
  explicit Impl(Limits limits)
      : service(std::move(limits), *this, [this](const std::string& user, const std::string& token, std::function<void(bool)> done) {
          done(Check(user, token));
        }) {}

  // The token must be live and name this very player: nobody poses as another.
  bool Check(const std::string& user, const std::string& token) {
    if (user == kLocalMemberId) return !token.empty() && token == localToken;
    const auto identities = context ? context->Identities() : nullptr;
    if (!identities || token.empty()) return false;
    const auto who = identities->Verify(token);
    return who && (who->userName == user || std::to_string(who->playerId) == user);
  }

  // Called by the service under `mutex`: what goes out is only noted here, and handed
  // to the connections once the service's work is done.
  void Send(ConnId conn, Shared bytes) override {
    if (const auto local = locals.find(conn); local != locals.end()) {
      outgoing.push_back({local->second, nullptr, std::move(bytes), false});
      return;
    }
    const auto it = conns.find(conn);
    if (it != conns.end()) outgoing.push_back({nullptr, it->second, std::move(bytes), false});
  }
  void Close(ConnId conn) override {
    if (const auto local = locals.find(conn); local != locals.end()) {
      outgoing.push_back({local->second, nullptr, nullptr, true});
      locals.erase(local);
      return;
    }
    const auto it = conns.find(conn);
    if (it == conns.end()) return;
    outgoing.push_back({nullptr, it->second, nullptr, true});
    conns.erase(it);
  }

  // Runs `work` on the service under its lock, then sees that what it sent goes out.
  template <class F>
  void Locked(F&& work) {
    std::unique_lock lock(mutex);
    work();
    HandOutAfter(lock);
  }

  // Hands what the service sent to the connections, outside the service's lock and by
  // one thread at a time, so each connection gets its messages in the order the service
  // sent them. A thread that finds another one handing out leaves its messages to it
  // and goes back to its sockets: nobody waits for the sends, and nobody waits for the
  // service while handing out. The one handing out looks again after it lets go, so no
  // message is left behind by a thread that gave up just before. Called with the
  // service's lock held; returns with it let go.
  void HandOutAfter(std::unique_lock<std::mutex>& lock) {
    if (outgoing.empty()) return lock.unlock();
    waiting = true;
    if (draining.exchange(true)) return lock.unlock();
    TakeOutgoing();
    lock.unlock();
    for (;;) {
      HandOut();
      if (!waiting.load()) {
        draining = false;
        if (!waiting.load() || draining.exchange(true)) return;
      }
      std::lock_guard again(mutex);
      TakeOutgoing();
    }
  }
  void TakeOutgoing() {
    std::swap(outgoing, handing);
    waiting = false;
  }

  // One hand-over per connection for all its messages of the batch, in order; a close
  // goes after what was sent before it.
  void HandOut() {
    for (Pending& p : handing) {
      if (p.local && p.close) p.local->Push({rooms::TransportEvent::Kind::Closed, {}, "refused"});
      else if (p.local) p.local->Push({rooms::TransportEvent::Kind::Message, std::vector<uint8_t>(*p.bytes), {}});
      else if (!p.close) BatchOf(p.socket).Add(std::move(p.bytes));
      else {
        BatchOf(p.socket).Send();
        p.socket->Close(1008, "refused");
      }
    }
    for (Batch& b : batches) b.Send();
    handing.clear();
    batches.clear();
    batchOf.clear();
  }

  // A connection's messages of one batch: most batches reach a connection or two, so a
  // look along them beats a map's nodes until there are many.
  struct Batch {
    std::shared_ptr<server::WebSocketConnection> socket;
    Shared first;               // the one message of most batches: no list to allocate
    std::vector<Shared> more;   // all of them, in order, once there are two
    void Add(Shared bytes) {
      if (!first && more.empty()) return void(first = std::move(bytes));
      if (first) more.push_back(std::move(first));
      more.push_back(std::move(bytes));
    }
    void Send() {
      if (first) socket->Send(std::move(first));
      else if (!more.empty()) socket->Send(std::move(more));
      first = nullptr;
      more.clear();
    }
  };
  static constexpr size_t kBatchesLookedAlong = 16;
  Batch& BatchOf(const std::shared_ptr<server::WebSocketConnection>& socket) {
    if (batches.size() < kBatchesLookedAlong) {
      for (Batch& b : batches)
        if (b.socket == socket) return b;
    } else {
      if (batchOf.empty())
        for (size_t i = 0; i < batches.size(); ++i) batchOf.emplace(batches[i].socket.get(), i);
      if (const auto it = batchOf.find(socket.get()); it != batchOf.end()) return batches[it->second];
      batchOf.emplace(socket.get(), batches.size());
    }
    batches.push_back({socket, nullptr, {}});
    return batches.back();
  }

  void OnOpen(const std::shared_ptr<server::WebSocketConnection>& c) override {
    Locked([&] {
      conns[c->Id()] = c;
      service.Open(c->Id(), NowMs());
    });
  }
  void OnMessage(const std::shared_ptr<server::WebSocketConnection>& c, std::string_view message, bool binary) override {
    // Decoded before the lock: it needs nothing of the service.
    rooms::proto::Decoded decoded = binary ? rooms::proto::Decode({reinterpret_cast<const uint8_t*>(message.data()), message.size()}) : rooms::proto::Decoded{};
    Locked([&] {
      if (!conns.count(c->Id())) return;
      if (!binary) {
        dflog::Warning("rooms: connection " + std::to_string(c->Id()) + " closed: a text message");
        Close(c->Id());
        service.Closed(c->Id(), NowMs());
        return;
      }
      service.Receive(c->Id(), std::move(decoded), NowMs());
    });
  }
  void OnClose(const std::shared_ptr<server::WebSocketConnection>& c) override {
    Locked([&] {
      conns.erase(c->Id());
      service.Closed(c->Id(), NowMs());
    });
  }

  void Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      service.Tick(NowMs());
      HandOutAfter(lock);
      lock.lock();
      if (stopping) break;
      // Each tick walks every room and connection under the lock the relay needs (with 1,000
      // rooms a tick every 2 ms was most of the lock's time outside the relay itself); a
      // step's time-out is tens of milliseconds, so 5 ms late is soon enough.
      wake.wait_for(lock, std::chrono::milliseconds(5));
    }
  }

  // A message (or a close) for a connection, waiting to be handed out.
  struct Pending {
    std::shared_ptr<LocalInbox> local;
    std::shared_ptr<server::WebSocketConnection> socket;
    Shared bytes;
    bool close = false;
  };

  std::mutex mutex;  // the service and the maps below
  std::condition_variable wake;
  std::vector<Pending> outgoing;  // under `mutex`
  std::atomic<bool> waiting{false};  // set under `mutex` when `outgoing` gains messages
  std::atomic<bool> draining{false};  // held by the one thread handing out; it owns the three below
  std::vector<Pending> handing;
  std::vector<Batch> batches;
  std::map<server::WebSocketConnection*, size_t> batchOf;
  bool stopping = false;
  server::ModuleContext* context = nullptr;
  std::map<ConnId, std::shared_ptr<server::WebSocketConnection>> conns;
  std::map<ConnId, std::shared_ptr<LocalInbox>> locals;
  // Local members' connection ids count down from the top, far from the listener's.
  ConnId nextLocal = ~ConnId{0};
  const std::string localToken = RandomToken();
  RoomService service;
  std::thread timer;
};

namespace {

class LocalTransport : public rooms::Transport {
 public:
  explicit LocalTransport(std::weak_ptr<RoomsModule::Impl> impl) : impl_(std::move(impl)) {}
  ~LocalTransport() override { Close(); }

  void Open(const rooms::Endpoint&) override {
    auto impl = impl_.lock();
    if (!impl) return inbox_->Push({rooms::TransportEvent::Kind::Closed, {}, "the room service has stopped"});
    impl->Locked([&] {
      id_ = impl->nextLocal--;
      impl->locals[id_] = inbox_;
      inbox_->Push({rooms::TransportEvent::Kind::Opened, {}, {}});
      impl->service.Open(id_, NowMs());
    });
  }
  void Send(std::vector<uint8_t> bytes) override {
    auto impl = impl_.lock();
    if (!impl || id_ == 0) return;
    impl->Locked([&] {
      if (impl->locals.count(id_)) impl->service.Receive(id_, bytes, NowMs());
    });
  }
  void Close() override {
    auto impl = impl_.lock();
    if (!impl || id_ == 0) return;
    impl->Locked([&] {
      if (impl->locals.erase(id_)) impl->service.Closed(id_, NowMs());
    });
    id_ = 0;
  }
  void Poll(std::vector<rooms::TransportEvent>& out) override {
    std::lock_guard lock(inbox_->mutex);
    for (auto& e : inbox_->events) out.push_back(std::move(e));
    inbox_->events.clear();
  }

 private:
  std::weak_ptr<RoomsModule::Impl> impl_;
  std::shared_ptr<LocalInbox> inbox_ = std::make_shared<LocalInbox>();
  ConnId id_ = 0;
};

}  // namespace

std::unique_ptr<rooms::Transport> RoomsModule::LocalTransport() {
  return std::make_unique<roomsrv::LocalTransport>(impl_);
}

const std::string& RoomsModule::LocalToken() const { return impl_->localToken; }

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
