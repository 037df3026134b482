#include "servers/room_module/rooms_module.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <thread>

#include <pthread.h>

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

// The service's lock: the lockstep's messages (nearly all there are) hold it shared and
// run side by side, each room under a lock of its own; everything else holds it alone.
// A writer is let in before readers that come after it, or the steady stream of inputs
// would keep a join or a tick waiting for ever.
class ServiceLock {
 public:
  ServiceLock() {
    pthread_rwlockattr_t a;
    pthread_rwlockattr_init(&a);
    pthread_rwlockattr_setkind_np(&a, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
    pthread_rwlock_init(&m_, &a);
    pthread_rwlockattr_destroy(&a);
  }
  ~ServiceLock() { pthread_rwlock_destroy(&m_); }
  ServiceLock(const ServiceLock&) = delete;
  ServiceLock& operator=(const ServiceLock&) = delete;
  void lock() { pthread_rwlock_wrlock(&m_); }
  void unlock() { pthread_rwlock_unlock(&m_); }
  void lock_shared() { pthread_rwlock_rdlock(&m_); }
  void unlock_shared() { pthread_rwlock_unlock(&m_); }

 private:
  pthread_rwlock_t m_;
};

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
      : service(WithOutsideDeadlines(std::move(limits)), *this,
                [this](const std::string& user, const std::string& token, std::function<void(std::optional<Verified>)> done) {
                  done(Check(user, token));
                }) {}

  // Unless a test gave its own, a match's outside deadline is the one the server's modules set.
  Limits WithOutsideDeadlines(Limits limits) {
    if (!limits.MatchEndsInMs)
      limits.MatchEndsInMs = [this](const std::string& room) -> std::optional<int64_t> {
        const auto deadlines = context ? context->GetMatchDeadlines() : nullptr;
        const auto left = deadlines ? deadlines->SecondsLeft(room) : std::nullopt;
        if (!left) return std::nullopt;
        return *left * 1000;
      };
    return limits;
  }

  // The token must be live and name this very player: nobody poses as another. The member
  // is the token's player, whichever of its name or number the connection said.
  std::optional<Verified> Check(const std::string& user, const std::string& token) {
    if (user == kLocalMemberId) {
      if (token.empty() || token != localToken) return std::nullopt;
      return Verified{kLocalPlayerId, std::string(kLocalMemberId)};
    }
    const auto identities = context ? context->Identities() : nullptr;
    if (!identities || token.empty()) return std::nullopt;
    const auto who = identities->Verify(token);
    if (!who || (who->userName != user && std::to_string(who->playerId) != user)) return std::nullopt;
    // The local members' id is theirs alone, even shown: an account of that name goes by its number.
    return Verified{who->playerId, who->userName == kLocalMemberId ? std::to_string(who->playerId) : who->userName,
                    who->privileges == server::kCommentatorPrivilege};
  }

  // Called by the service under `mutex` (shared or not): each message is staged on its
  // connection in the service's order (so every member sees one order of a room's
  // updates, and a close goes after what was sent before it); the hand-over to the
  // connections' threads waits until the lock is let go.
  void Send(ConnId conn, Shared bytes) override {
    if (const auto local = locals.find(conn); local != locals.end()) {
      local->second->Push({rooms::TransportEvent::Kind::Message, std::vector<uint8_t>(*bytes), {}});
      return;
    }
    const auto it = conns.find(conn);
    if (it != conns.end() && it->second->Stage(std::move(bytes))) toFlush.push_back(it->second);
  }
  // Only under the exclusive hold: the service closes a connection only there.
  void Close(ConnId conn) override {
    if (const auto local = locals.find(conn); local != locals.end()) {
      local->second->Push({rooms::TransportEvent::Kind::Closed, {}, "refused"});
      locals.erase(local);
      return;
    }
    const auto it = conns.find(conn);
    if (it == conns.end()) return;
    if (it->second->StageClose(1008, "refused")) toFlush.push_back(it->second);
    conns.erase(it);
  }

  // Runs `work` on the service under its lock, then hands what it staged to the connections.
  template <class F>
  void Locked(F&& work) {
    std::unique_lock lock(mutex);
    work();
    FlushAfter(lock);
  }
  // Called with the service's lock held; returns with it let go.
  template <class Lock>
  void FlushAfter(Lock& lock) {
    if (toFlush.empty()) return lock.unlock();
    thread_local std::vector<std::shared_ptr<server::WebSocketConnection>> flushing;
    flushing.swap(toFlush);
    lock.unlock();
    for (const auto& socket : flushing) socket->Flush();
    flushing.clear();
  }

  void OnOpen(const std::shared_ptr<server::WebSocketConnection>& c) override {
    Locked([&] {
      conns[c->Id()] = c;
      service.Open(c->Id(), NowMs(), c->RemoteAddress());
    });
  }
  void OnMessage(const std::shared_ptr<server::WebSocketConnection>& c, std::string_view message, bool binary) override {
    // Decoded before the lock: it needs nothing of the service.
    rooms::proto::Decoded decoded = binary ? rooms::proto::Decode({reinterpret_cast<const uint8_t*>(message.data()), message.size()}) : rooms::proto::Decoded{};
    if (RoomService::IsLockstep(decoded)) {
      std::shared_lock lock(mutex);
      const bool done = conns.count(c->Id()) && service.ReceiveLockstep(c->Id(), decoded, NowMs());
      FlushAfter(lock);
      if (done) return;
    }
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
  bool OnPing(const std::shared_ptr<server::WebSocketConnection>& c) override {
    std::shared_lock lock(mutex);
    const bool answer = conns.count(c->Id()) && service.AdmitPing(c->Id(), NowMs());
    FlushAfter(lock);
    return answer;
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
      FlushAfter(lock);
      lock.lock();
      if (stopping) break;
      // A tick holds the service alone, which stops every relay for its while; a step's
      // time-out is tens of milliseconds, so 5 ms late is soon enough.
      wake.wait_for(lock, std::chrono::milliseconds(5));
    }
  }

  ServiceLock mutex;  // the service and the members below
  std::condition_variable_any wake;
  // Connections with staged messages to hand over once the lock is let go: each thread's own,
  // as threads holding the lock shared stage side by side.
  static inline thread_local std::vector<std::shared_ptr<server::WebSocketConnection>> toFlush;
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

// Who holds a room's places, for the game backend.
class Places : public server::MatchRooms {
 public:
  explicit Places(std::weak_ptr<RoomsModule::Impl> impl) : impl_(std::move(impl)) {}
  std::optional<std::array<std::int64_t, 2>> Players(std::string_view room) override {
    const auto impl = impl_.lock();
    if (!impl) return std::nullopt;
    std::optional<std::array<std::int64_t, 2>> out;
    impl->Locked([&] { out = impl->service.SlotPlayers(std::string(room)); });
    return out;
  }
  bool Begun(std::string_view room) override {
    const auto impl = impl_.lock();
    bool begun = false;
    if (impl) impl->Locked([&] { begun = impl->service.MatchDeclared(std::string(room)); });
    return begun;
  }

 private:
  std::weak_ptr<RoomsModule::Impl> impl_;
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
  context.SetMatchRooms(std::make_shared<Places>(weak));
  impl_->timer = std::thread([impl = impl_.get()] { impl->Run(); });
}

void RoomsModule::SetMatchWatcher(MatchWatcher* watcher) {
  std::lock_guard lock(impl_->mutex);
  impl_->service.SetMatchWatcher(watcher);
}

void RoomsModule::TellDesynced(const std::string& room, int slot, int32_t step, const std::array<uint64_t, rooms::proto::kSlots>& checksums) {
  impl_->Locked([&] { impl_->service.TellDesynced(room, slot, step, checksums); });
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
