#include "servers/core/server.h"

#include <utility>  // boost 1.74 asio needs it before its own headers

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <array>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <thread>

#include "platform/log/log.h"
#include "servers/core/admission.h"
#include "servers/core/data_lock.h"
#include "servers/core/tls.h"
#include "servers/core/websocket_frames.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace websocket = boost::beast::websocket;
namespace ssl = boost::asio::ssl;
using tcp = asio::ip::tcp;
// Each connection lives on one io context run by one thread: its handlers never
// overlap without a strand, and no executor is type-erased.
using IoExecutor = asio::io_context::executor_type;
using PlainStream = beast::basic_stream<tcp, IoExecutor>;
using TlsStream = beast::ssl_stream<PlainStream>;

// A WebSocket session as the server's stop sees it.
class TrackedSocket : public WebSocketConnection {
 public:
  // Drops the connection without a close handshake (the client did not answer one).
  virtual void Abandon() = 0;
};

struct Server::Core {
  // Declared so that everything a session touches outlives the io context and
  // the worker pool, whose pending handlers own the sessions.
  ServerConfig config;
  Router router;
  ModuleContext context{config, router};
  std::optional<DataLock> dataLock;  // held from the start to the end of the stop
  std::optional<ssl::context> tls;
  std::atomic<bool> started{false};
  std::atomic<bool> stopping{false};
  std::atomic<bool> stopped{false};
  std::atomic<bool> running{false};
  std::atomic<int> connections{0};
  std::atomic<std::uint64_t> nextConnectionId{1};
  // Request ids: this run's own prefix and a count, so that one player's failure is
  // found in the log by the id its answer carried ("X-Request-Id").
  std::string requestIdPrefix = [] {
    std::random_device random;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    return std::string(text);
  }();
  std::atomic<std::uint64_t> nextRequestId{1};
  int connectionCap = 0;  // maxConnections as the descriptor limit allows it, set at start
  int refusalBudget = 0;  // refused connections being told so at once, set at start
  AddressSlots addressSlots{config.maxConnectionsPerAddress};
  RefusalLog refusals;
  std::atomic<int> refusing{0};  // refused connections still being told so
  std::atomic<std::size_t> queued{0};  // jobs posted to the workers and not yet begun
  std::atomic<bool> trimDue{false};  // a large body was held: give the memory back

  // Requests handed to a worker and not yet answered; Stop waits for them.
  std::mutex inFlightMutex;
  std::condition_variable inFlightDone;
  int inFlight = 0;

  std::mutex socketsMutex;
  std::map<std::uint64_t, std::weak_ptr<TrackedSocket>> sockets;

  std::mutex waitMutex;
  std::condition_variable waitDone;
  bool stopRequested = false;

  // One context per io thread; the first also holds the listener and the signals.
  std::vector<std::unique_ptr<asio::io_context>> contexts;
  asio::io_context& io;
  tcp::acceptor acceptor{io};
  asio::steady_timer acceptPause{io};  // out of descriptors: accepting waits a moment
  bool acceptPaused = false;           // the listener's own
  asio::steady_timer housekeeping{io};
  std::size_t nextContext = 0;  // the listener's own: connections are dealt round the contexts
  std::optional<asio::thread_pool> workers;
  std::vector<std::thread> ioThreads;
  // Gone before the io context: an answer a module still holds (a deferred
  // route's reply) is handed to the context, which then drops its session.
  std::vector<std::unique_ptr<Module>> modules;

  Core(ServerConfig c, std::vector<std::unique_ptr<Module>> m)
      : config(std::move(c)), contexts(MakeContexts(IoThreadCount(config))), io(*contexts.front()), modules(std::move(m)) {}

  // Many room connections each sending small messages keep the io threads busy. The
  // threads share nothing but the modules' own locks, so more of them carry more, but
  // each one more also means more wake-ups between them and more threads asking the
  // machine for a core: a third of the cores, 2 to 8.
  static int IoThreadCount(const ServerConfig& config) {
    if (config.ioThreads > 0) return config.ioThreads;
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency() / 3), 2, 8);
  }
  static std::vector<std::unique_ptr<asio::io_context>> MakeContexts(int count) {
    std::vector<std::unique_ptr<asio::io_context>> out;
    for (int i = 0; i < count; ++i) out.push_back(std::make_unique<asio::io_context>(1));  // one thread runs each
    return out;
  }

  void Accept();
  void Refuse(PlainStream::socket_type socket, int status, std::string_view why);
  void Housekeep();
  // Hands `job` to the workers, unless as many jobs wait for one as the setting allows.
  template <class F>
  bool Post(F&& job) {
    if (queued.load() >= config.maxQueuedRequests) return false;
    ++queued;
    asio::post(*workers, [this, job = std::forward<F>(job)]() mutable {
      --queued;
      job();
    });
    return true;
  }
  void BeginRequest() {
    std::lock_guard lock(inFlightMutex);
    ++inFlight;
  }
  void EndRequest() {
    std::lock_guard lock(inFlightMutex);
    if (--inFlight == 0) inFlightDone.notify_all();
  }
  void Track(const std::shared_ptr<TrackedSocket>& socket) {
    std::lock_guard lock(socketsMutex);
    sockets[socket->Id()] = socket;
  }
  void Untrack(std::uint64_t id) {
    std::lock_guard lock(socketsMutex);
    sockets.erase(id);
  }
};

namespace {

constexpr bool kKeepBodyOutOfLogs = true;  // bodies may hold passwords and personal data

Request ToRequest(const bhttp::request<bhttp::string_body>& in, const std::string& remote) {
  Request r;
  r.method = std::string(in.method_string());
  r.target = std::string(in.target());
  const std::size_t q = r.target.find('?');
  r.path = r.target.substr(0, q);
  if (q != std::string::npos) r.query = r.target.substr(q + 1);
  for (const auto& field : in) r.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
  r.body = in.body();
  r.remoteAddress = remote;
  return r;
}

bhttp::response<bhttp::string_body> ToBeast(const Response& out, unsigned version, bool keepAlive) {
  bhttp::response<bhttp::string_body> r{static_cast<bhttp::status>(out.status), version};
  r.set(bhttp::field::server, "discfootball-server");
  r.set(bhttp::field::content_type, out.contentType);
  for (const auto& [name, value] : out.headers) r.set(name, value);
  r.body() = out.body;
  r.keep_alive(keepAlive);
  r.prepare_payload();
  return r;
}

void LogRequest(const Server::Core& core, const std::string& method, const std::string& route, int status,
                std::chrono::steady_clock::time_point began, const std::string& requestId = "-") {
  static_assert(kKeepBodyOutOfLogs);
  if (core.config.quiet) return;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
  // The route pattern, never the path or query: they can carry names and tokens.
  dflog::Write(status >= 500 ? dflog::Level::Error : dflog::Level::Info,
               "http " + requestId + " " + method + " " + route + " " + std::to_string(status) + " " + std::to_string(ms) + "ms");
}

// Beast answers the upgrade; after it the session speaks the frames itself on the
// bare stream: every whole frame a read brings is handled in that one handler, and
// everything queued while a write was out goes in the next single write. (One
// handler per message and one write completion per message, each waiting its turn
// behind all of the io thread's other work, held a busy connection to a message
// per turn of the thread.)
template <class Stream>
class WebSocketSession : public TrackedSocket, public std::enable_shared_from_this<WebSocketSession<Stream>> {
 public:
  WebSocketSession(Server::Core& core, Stream&& stream, std::string remote, std::shared_ptr<WebSocketHandler> handler,
                   std::optional<AddressSlots::Slot> slot)
      : core_(core),
        executor_(stream.get_executor()),
        handshake_(std::in_place, std::move(stream)),
        remote_(std::move(remote)),
        handler_(std::move(handler)),
        id_(core.nextConnectionId++),
        reader_(core.config.maxWebSocketMessage),
        slot_(std::move(slot)) {
    ++core_.connections;
  }
  ~WebSocketSession() override {
    --core_.connections;
    core_.Untrack(id_);
  }

  void Run(bhttp::request<bhttp::string_body> upgrade) {
    beast::get_lowest_layer(*handshake_).expires_never();
    websocket::stream_base::timeout handshakeOnly{};
    handshakeOnly.handshake_timeout = std::chrono::seconds(30);
    handshakeOnly.idle_timeout = websocket::stream_base::none();
    handshakeOnly.keep_alive_pings = false;
    handshake_->set_option(handshakeOnly);
    // Tracked from here on, so that a stop during the handshake still finds it.
    core_.Track(this->shared_from_this());
    handshake_->async_accept(upgrade, [self = this->shared_from_this()](beast::error_code ec) { self->OnAccept(ec); });
  }

  std::uint64_t Id() const override { return id_; }
  const std::string& RemoteAddress() const override { return remote_; }
  bool IsOpen() const override { return open_.load(); }

  void Send(std::string message, bool binary) override {
    if (Staged({std::move(message), nullptr, binary})) Flush();
  }
  void Send(std::shared_ptr<const std::vector<std::uint8_t>> message) override {
    if (Stage(std::move(message))) Flush();
  }
  void Close(std::uint16_t code, std::string reason) override {
    if (StageClose(code, std::move(reason))) Flush();
  }

  bool Stage(std::shared_ptr<const std::vector<std::uint8_t>> message) override {
    return message && Staged({{}, std::move(message), true});
  }
  bool StageClose(std::uint16_t code, std::string reason) override { return Staged({std::move(reason), nullptr, false}, true, code); }
  // On the connection's own thread (a handler of another of its connections, say) the
  // staged messages go at once; from elsewhere, one post for all that was staged.
  void Flush() override {
    if (executor_.running_in_this_thread()) return Drain();
    asio::post(executor_, [self = this->shared_from_this()] { self->Drain(); });
  }

  void Abandon() override {
    asio::post(executor_, [self = this->shared_from_this()] { self->CloseSocket(); });
  }

 private:
  // The stream the frames go over: the bare socket, or the TLS stream over it.
  auto& Io() {
    if constexpr (std::is_same_v<Stream, PlainStream>) return stream_->socket();
    else return *stream_;
  }

  void CloseSocket() {
    beast::error_code ignored;
    if (handshake_) beast::get_lowest_layer(*handshake_).socket().close(ignored);
    else if (stream_) beast::get_lowest_layer(*stream_).socket().close(ignored);
  }

  void OnAccept(beast::error_code ec) {
    if (ec) {
      core_.Untrack(id_);  // the handshake failed: the module never saw this client
      return;
    }
    // Beast read nothing past the upgrade request it was given: the stream is all there is.
    stream_.emplace(std::move(handshake_->next_layer()));
    handshake_.reset();
    open_ = true;
    Guard([&] { handler_->OnOpen(this->shared_from_this()); });
    WatchIdle();
    Read();
    if (core_.stopping) StartClose(ws::kGoingAway, "server stopping", true);
  }

  void Read() {
    // Full and no whole frame in it: room for the largest frame the reader takes. It is never
    // full at that size, as a frame that size is whole and the reader refuses larger ones on
    // their header.
    if (readBuffer_.size() == readFill_)
      readBuffer_.resize(std::min(reader_.LargestFrame(), std::max<std::size_t>(4096, readBuffer_.size() * 2)));
    Io().async_read_some(asio::buffer(readBuffer_.data() + readFill_, readBuffer_.size() - readFill_),
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t n) { self->OnRead(ec, n); });
  }

  void OnRead(beast::error_code ec, std::size_t n) {
    if (ec) {
      Finish();
      CloseSocket();
      return;
    }
    heard_ = true;
    readFill_ += n;
    std::size_t at = 0;
    bool reading = true;
    while (reading) {
      ws::Event e;
      const std::size_t used = reader_.Next({readBuffer_.data() + at, readFill_ - at}, e);
      if (used == 0) break;
      at += used;
      switch (e.kind) {
        case ws::Event::Kind::Message:
          // Once the server has begun to close, what the client still sends is of no use.
          if (!closing_) Guard([&] { handler_->OnMessage(this->shared_from_this(), e.data, e.binary); });
          break;
        case ws::Event::Kind::Ping: {
          if (closing_) break;
          bool answer = false;
          Guard([&] { answer = handler_->OnPing(this->shared_from_this()); });
          if (!answer) break;
          // Answered from the queue, so a client that pings and never reads fills it like any other.
          if (queuedBytes_ + e.data.size() + kFrameCost > core_.config.maxWebSocketQueue) {
            dflog::Warning("websocket " + std::to_string(id_) + " closed: it does not read what it is sent");
            StartClose(ws::kPolicy, "too slow", false);
            break;
          }
          QueueFrame(ws::Opcode::Pong, std::string(e.data));
          break;
        }
        case ws::Event::Kind::Pong:
        case ws::Event::Kind::None: break;
        case ws::Event::Kind::Close:
          // The client's close: answered (unless the server's own went first), then the socket ends.
          peerClosed_ = true;
          reading = false;
          StartClose(e.code, "", true);
          Finish();
          if (closeWritten_) CloseSocket();
          break;
        case ws::Event::Kind::Error:
          dflog::Warning("websocket " + std::to_string(id_) + " closed: " + e.reason);
          peerClosed_ = true;  // nothing more is read from it
          reading = false;
          StartClose(e.code, e.reason, false);
          Finish();
          break;
      }
    }
    readFill_ -= at;
    if (readFill_ > 0 && at > 0) std::memmove(readBuffer_.data(), readBuffer_.data() + at, readFill_);
    if (reading) Read();
  }

  // A ping after half the idle time without a word from the client, and the end after the whole.
  void WatchIdle() {
    idle_.expires_after(kIdleHalf);
    idle_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
      if (ec || !self->open_) return;
      if (self->heard_) {
        self->heard_ = false;
        self->pinged_ = false;
      } else if (!self->pinged_) {
        self->pinged_ = true;
        self->QueueFrame(ws::Opcode::Ping, {});
      } else {
        dflog::Warning("websocket " + std::to_string(self->id_) + " dropped: silent past the idle time-out");
        return self->CloseSocket();
      }
      self->WatchIdle();
    });
  }

  // A message waiting to go out: its own text, or a buffer shared with other connections.
  struct Outgoing {
    std::string own;
    std::shared_ptr<const std::vector<std::uint8_t>> shared;
    bool binary = true;
    asio::const_buffer Data() const { return shared ? asio::buffer(*shared) : asio::buffer(own); }
  };

  // A message, or a close (its reason in `message.own`), staged by any thread.
  struct Item {
    Outgoing message;
    bool close = false;
    std::uint16_t code = 0;
  };

  // A frame in the connection's queue: a message, or a control frame (its payload in `body.own`).
  struct Frame {
    ws::Opcode op = ws::Opcode::Binary;
    Outgoing body;
    std::uint16_t code = 0;  // a close frame's
  };

  // Adds to what is staged; true when the caller is the one to flush (no drain was due yet).
  bool Staged(Outgoing message, bool close = false, std::uint16_t code = 0) {
    std::lock_guard lock(stageMutex_);
    if (!open_) return false;
    staged_.push_back({std::move(message), close, code});
    if (scheduled_) return false;
    scheduled_ = true;
    return true;
  }

  // On the connection's thread: everything staged so far, in order.
  void Drain() {
    {
      std::lock_guard lock(stageMutex_);
      draining_.swap(staged_);
      scheduled_ = false;
    }
    for (Item& item : draining_) {
      if (item.close) StartClose(item.code, std::move(item.message.own), true);
      else if (!Enqueue(std::move(item.message))) break;
    }
    draining_.clear();
  }

  // On the connection's thread: false once the connection takes no more.
  bool Enqueue(Outgoing message) {
    if (!open_ || closing_) return false;
    queuedBytes_ += message.Data().size() + kFrameCost;
    if (queuedBytes_ > core_.config.maxWebSocketQueue) {
      dflog::Warning("websocket " + std::to_string(id_) + " closed: it does not read what it is sent");
      StartClose(ws::kPolicy, "too slow", false);
      return false;
    }
    const ws::Opcode op = message.binary ? ws::Opcode::Binary : ws::Opcode::Text;
    queue_.push_back({op, std::move(message), 0});
    if (!writing_) WriteNext();
    return true;
  }

  // A control frame, also after the connection is closed to the module (a close's answer).
  // Once closing, the close is the last (StartClose queues it, once).
  void QueueFrame(ws::Opcode op, std::string payload, std::uint16_t code = 0) {
    if (closing_ && op != ws::Opcode::Close) return;
    queuedBytes_ += payload.size() + kFrameCost;
    queue_.push_back({op, {std::move(payload), nullptr, true}, code});
    if (!writing_) WriteNext();
  }

  // Everything queued, up to a batch's worth of bytes, in one write.
  void WriteNext() {
    static constexpr std::size_t kBatchBytes = 64 * 1024;
    writeBuffer_.clear();
    inFlight_ = 0;
    while (inFlight_ < queue_.size() && (inFlight_ == 0 || writeBuffer_.size() < kBatchBytes)) {
      const Frame& f = queue_[inFlight_++];
      if (f.op == ws::Opcode::Close) {
        ws::AppendClose(writeBuffer_, f.code, f.body.own);
      } else {
        const asio::const_buffer data = f.body.Data();
        ws::AppendFrame(writeBuffer_, f.op, {static_cast<const std::uint8_t*>(data.data()), data.size()});
      }
    }
    writing_ = true;
    asio::async_write(Io(), asio::buffer(writeBuffer_), [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
      self->OnWrite(ec);
    });
  }

  void OnWrite(beast::error_code ec) {
    writing_ = false;
    if (ec) return CloseSocket();  // the read side then fails and finishes
    for (; inFlight_ > 0; --inFlight_) {
      if (queue_.front().op == ws::Opcode::Close) closeWritten_ = true;
      queuedBytes_ -= queue_.front().body.Data().size() + kFrameCost;
      queue_.pop_front();
    }
    if (writeBuffer_.capacity() > 256 * 1024) std::vector<std::uint8_t>().swap(writeBuffer_);
    if (closeWritten_) {
      queue_.clear();
      if (peerClosed_) return CloseSocket();
      // The client's answer ends the socket; one that never comes, the wait.
      closeWait_.expires_after(kCloseWait);
      closeWait_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
        if (!ec) self->CloseSocket();
      });
      return;
    }
    if (!queue_.empty()) WriteNext();
  }

  // With `keepQueued`, what was queued before goes out first (a client that does not
  // read it is dropped after a while); a client too slow to read gets only what is
  // being written.
  void StartClose(std::uint16_t code, std::string reason, bool keepQueued) {
    if (closing_) return;
    closing_ = true;
    if (!keepQueued) {
      queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(inFlight_), queue_.end());
      queuedBytes_ = 0;
      for (const Frame& f : queue_) queuedBytes_ += f.body.Data().size() + kFrameCost;
    }
    QueueFrame(ws::Opcode::Close, std::move(reason), code);
    if (closeWritten_) return;
    closeWait_.expires_after(kCloseWait);
    closeWait_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
      if (ec || self->closeWritten_) return;
      dflog::Warning("websocket " + std::to_string(self->id_) + " dropped: it did not read what was sent before its close");
      self->CloseSocket();
    });
  }

  void Finish() {
    {
      std::lock_guard lock(stageMutex_);  // nothing is staged after this
      if (!open_.exchange(false)) return;
      staged_.clear();
    }
    idle_.cancel();
    core_.Untrack(id_);
    Guard([&] { handler_->OnClose(this->shared_from_this()); });
  }

  // A module's fault closes its client with "internal error", never the server.
  template <typename F>
  void Guard(F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      dflog::Error("websocket handler failed: " + std::string(e.what()));
      StartClose(ws::kInternalError, "internal error", true);
    }
  }

  Server::Core& core_;
  IoExecutor executor_;
  std::optional<websocket::stream<Stream>> handshake_;  // until the upgrade is answered
  std::optional<Stream> stream_;                        // after it
  std::string remote_;
  std::shared_ptr<WebSocketHandler> handler_;
  std::uint64_t id_;
  std::atomic<bool> open_{false};
  ws::FrameReader reader_;
  std::vector<std::uint8_t> readBuffer_;
  std::size_t readFill_ = 0;
  bool heard_ = false, pinged_ = false;
  bool closing_ = false, closeWritten_ = false, peerClosed_ = false;
  std::deque<Frame> queue_;
  std::size_t inFlight_ = 0;  // the frames at the front of the queue that the write under way carries
  bool writing_ = false;
  std::vector<std::uint8_t> writeBuffer_;
  std::size_t queuedBytes_ = 0;  // payloads and what each frame costs beside, queued and being written
  static constexpr std::size_t kFrameCost = 16;
  static constexpr std::chrono::seconds kCloseWait{5};
  static constexpr std::chrono::seconds kIdleHalf{150};
  asio::steady_timer closeWait_{executor_};
  asio::steady_timer idle_{executor_};
  std::mutex stageMutex_;
  std::vector<Item> staged_;  // under stageMutex_
  bool scheduled_ = false;    // under stageMutex_: a drain is due
  std::vector<Item> draining_;  // the connection's thread's own
  std::optional<AddressSlots::Slot> slot_;  // the address's place, held until the socket goes
};
template <class Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  HttpSession(Server::Core& core, Stream&& stream, std::string remote, AddressSlots::Slot slot)
      : core_(core), stream_(std::move(stream)), remote_(std::move(remote)), slot_(std::move(slot)) {
    ++core_.connections;
  }
  ~HttpSession() { --core_.connections; }

  void Start() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      beast::get_lowest_layer(stream_).expires_after(core_.config.headerTimeout);
      stream_.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
        if (!ec) self->Read();
      });
    } else {
      Read();
    }
  }

 private:
  // The next request: a kept-alive connection may wait the idle time for its first
  // byte; from there (or from the connection's start) the header has its own short
  // deadline, and the body's limit is known once the header is.
  void Read() {
    parser_.emplace();
    // The parser refuses a stated length past its limit with the header itself: the
    // largest is set here, and the request's own once its route is known.
    parser_->body_limit(std::max(core_.config.maxBodyBytes, core_.config.maxOpenBodyBytes));
    parser_->header_limit(static_cast<std::uint32_t>(core_.config.maxHeaderBytes));
    if (served_ > 0 && buffer_.size() == 0) {
      beast::get_lowest_layer(stream_).expires_after(core_.config.idleTimeout);
      stream_.async_read_some(buffer_.prepare(4096), [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
        if (ec) return self->OnRead(ec);
        self->buffer_.commit(n);
        self->ReadHeader();
      });
      return;
    }
    ReadHeader();
  }

  void ReadHeader() {
    beast::get_lowest_layer(stream_).expires_after(core_.config.headerTimeout);
    bhttp::async_read_header(stream_, buffer_, *parser_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return self->OnRead(ec);
      self->OnHeader();
    });
  }

  // A route that takes large bodies reads one only for a live session: the token is
  // checked on a worker (it asks the store) before the body is read.
  void OnHeader() {
    const auto& head = parser_->get();
    // A body is framed one way only: by its length, or in chunks and nothing else (a
    // coding the server does not undo, or both framings at once, is a smuggling risk).
    if (auto coding = head.find(bhttp::field::transfer_encoding); coding != head.end()) {
      std::string value(coding->value());
      std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      value.erase(0, value.find_first_not_of(" \t"));
      value.erase(value.find_last_not_of(" \t") + 1);
      const bool chunked = value == "chunked" && head.count(bhttp::field::transfer_encoding) == 1;
      began_ = std::chrono::steady_clock::now();
      if (!chunked) return Answer(Response::Error(501, "only the chunked transfer coding is taken"), head.version(), false, "-");
      if (head.count(bhttp::field::content_length) > 0) {
        return Answer(Response::Error(400, "a body has a length or chunks, not both"), head.version(), false, "-");
      }
    }
    if (parser_->is_done() || websocket::is_upgrade(head)) return ReadBody(core_.config.maxOpenBodyBytes);
    const std::string_view target(head.target().data(), head.target().size());
    const std::string_view method(head.method_string().data(), head.method_string().size());
    const Router::Match match = core_.router.Find(method, target.substr(0, target.find('?')));
    auto identities = core_.context.Identities();
    Request asked;
    if (auto authorization = head.find(bhttp::field::authorization); authorization != head.end())
      asked.headers.emplace_back("Authorization", std::string(authorization->value()));
    std::string token = asked.BearerToken();
    if (!match.largeBody || !identities || token.empty()) return ReadBody(core_.config.maxOpenBodyBytes);
    const bool posted = core_.Post([self = this->shared_from_this(), identities, token = std::move(token)]() {
      bool live = false;
      try {
        live = identities->Verify(token).has_value();
      } catch (const std::exception& e) {
        dflog::Error("token check failed: " + std::string(e.what()));
      }
      asio::post(self->stream_.get_executor(), [self, live] {
        self->ReadBody(live ? self->core_.config.maxBodyBytes : self->core_.config.maxOpenBodyBytes);
      });
    });
    if (!posted) ReadBody(core_.config.maxOpenBodyBytes);
  }

  // A stated length past the limit is refused before a byte of the body is read; chunks
  // are counted against it as they come.
  void ReadBody(std::size_t limit) {
    if (const auto length = parser_->content_length(); length && *length > limit) {
      began_ = std::chrono::steady_clock::now();
      return Answer(Response::Error(413, "request body too large"), parser_->get().version(), false, "-");
    }
    parser_->body_limit(limit);
    beast::get_lowest_layer(stream_).expires_after(core_.config.idleTimeout);
    bhttp::async_read(stream_, buffer_, *parser_,
                      [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(beast::error_code ec) {
    began_ = std::chrono::steady_clock::now();
    if (ec == bhttp::error::end_of_stream || ec == asio::error::eof) return Shutdown();
    if (ec == bhttp::error::body_limit) return Answer(Response::Error(413, "request body too large"), 11, false, "-");
    if (ec == bhttp::error::header_limit) return Answer(Response::Error(431, "request headers too large"), 11, false, "-");
    if (ec && ec.category() == bhttp::make_error_code(bhttp::error::bad_method).category()) {
      return Answer(Response::Error(400, "malformed request"), 11, false, "-");
    }
    if (ec) return;  // timeout or a broken connection: nothing to answer

    bhttp::request<bhttp::string_body> request = parser_->release();
    ++served_;
    // A large body leaves a large buffer: it goes, and the memory goes back to the system.
    if (buffer_.capacity() > 64 * 1024) {
      buffer_.shrink_to_fit();
      core_.trimDue = true;
    }
    const unsigned version = request.version();
    const bool keepAlive = request.keep_alive();
    if (core_.stopping) return Answer(Response::Error(503, "server is stopping"), version, false, "-");

    Request req = ToRequest(request, remote_);
    if (websocket::is_upgrade(request)) return Upgrade(std::move(request), std::move(req));

    Router::Match match = core_.router.Find(req.method, req.path);
    if (!match.handler && !match.deferred) {
      return Answer(match.status == 405 ? Response::Error(405, "method not allowed") : Response::Error(404, "not found"),
                    version, keepAlive, "-");
    }
    req.params = std::move(match.params);
    route_ = match.pattern;
    if (req.body.size() > 64 * 1024) core_.trimDue = true;
    core_.BeginRequest();
    if (match.deferred) return Defer(*match.deferred, std::move(req), version, keepAlive);
    const RouteHandler* handler = match.handler;
    const std::string method = req.method;
    const bool posted = core_.Post([self = this->shared_from_this(), handler, req = std::move(req), version, keepAlive]() {
      Response response = RunHandler(*handler, req);
      asio::post(self->stream_.get_executor(), [self, response = std::move(response), version, keepAlive, method = req.method]() {
        self->core_.EndRequest();
        self->Answer(response, version, keepAlive, method);
      });
    });
    if (!posted) Busy(version, keepAlive, method);
  }

  // The workers have as much waiting as they may: the request is refused at once.
  void Busy(unsigned version, bool keepAlive, const std::string& method) {
    core_.EndRequest();
    core_.refusals.Refused("requests waiting for a worker");
    Answer(Response::TryLater(503, "The server is busy; try again in a moment", 1), version, keepAlive, method);
  }

  // The one answer of a deferred route, from whichever thread gives it; a reply
  // dropped without an answer is a 500, so the request is always finished.
  struct PendingAnswer {
    std::shared_ptr<HttpSession> session;
    unsigned version;
    bool keepAlive;
    std::string method;
    std::atomic<bool> answered{false};

    void Give(Response response) {
      if (answered.exchange(true)) return;
      asio::post(session->stream_.get_executor(), [self = session, response = std::move(response), version = version,
                                                   keepAlive = keepAlive, method = method]() {
        self->core_.EndRequest();
        self->Answer(response, version, keepAlive, method);
      });
    }
    ~PendingAnswer() {
      if (!answered) Give(Response::Error(500, "internal error"));
    }
  };

  void Defer(const DeferredHandler& handler, Request req, unsigned version, bool keepAlive) {
    auto pending = std::make_shared<PendingAnswer>();
    pending->session = this->shared_from_this();
    pending->version = version;
    pending->keepAlive = keepAlive;
    pending->method = req.method;
    Reply reply = [pending](Response response) { pending->Give(std::move(response)); };
    const bool posted = core_.Post([&handler, req = std::move(req), reply]() {
      try {
        handler(req, reply);
      } catch (const std::exception& e) {
        dflog::Error("handler for " + req.method + " failed: " + e.what());
        reply(Response::Error(500, "internal error"));
      }
    });
    if (!posted) {
      pending->answered = true;  // answered here, not by the dropped reply
      Busy(version, keepAlive, pending->method);
    }
  }

  static Response RunHandler(const RouteHandler& handler, const Request& req) {
    try {
      return handler(req);
    } catch (const std::exception& e) {
      dflog::Error("handler for " + req.method + " failed: " + e.what());
      return Response::Error(500, "internal error");
    }
  }

  void Upgrade(bhttp::request<bhttp::string_body> upgrade, Request req) {
    Router::Match match = core_.router.FindWebSocket(req.path);
    if (!match.webSocket) return Answer(Response::Error(404, "not found"), upgrade.version(), false, "-");
    req.params = std::move(match.params);
    const WebSocketFactory* factory = match.webSocket;
    core_.BeginRequest();
    const unsigned version = upgrade.version();
    // The factory may check a token with the game backend: run it on a worker.
    const bool posted = core_.Post([self = this->shared_from_this(), factory, req = std::move(req), upgrade = std::move(upgrade)]() mutable {
      WebSocketAccept accept;
      try {
        accept = (*factory)(req);
      } catch (const std::exception& e) {
        dflog::Error("websocket accept failed: " + std::string(e.what()));
        accept = WebSocketAccept::Refuse(Response::Error(500, "internal error"));
      }
      asio::post(self->stream_.get_executor(), [self, accept = std::move(accept), upgrade = std::move(upgrade)]() mutable {
        self->core_.EndRequest();
        if (!accept.handler || self->core_.stopping) {
          self->Answer(accept.handler ? Response::Error(503, "server is stopping") : accept.refusal, upgrade.version(), false, "WS");
          return;
        }
        LogRequest(self->core_, "WS", std::string(upgrade.target().substr(0, upgrade.target().find('?'))), 101, self->began_);
        auto socket = std::make_shared<WebSocketSession<Stream>>(self->core_, std::move(self->stream_), self->remote_,
                                                                 std::move(accept.handler), std::move(self->slot_));
        socket->Run(std::move(upgrade));
      });
    });
    if (!posted) Busy(version, false, "WS");
  }

  void Answer(const Response& response, unsigned version, bool keepAlive, const std::string& method) {
    keepAlive = keepAlive && !core_.stopping;
    requestId_ = core_.requestIdPrefix + "-" + std::to_string(core_.nextRequestId++);
    LogRequest(core_, method, route_, response.status, began_, requestId_);
    route_ = "-";
    if (response.paceBytesPerSecond > 0 || response.cutAfterBytes || !response.file.empty() || method == "HEAD") {
      return AnswerStreamed(response, version, keepAlive, method == "HEAD");
    }
    auto out = std::make_shared<bhttp::response<bhttp::string_body>>(ToBeast(response, version, keepAlive));
    out->set("X-Request-Id", requestId_);
    bhttp::async_write(stream_, *out, [self = this->shared_from_this(), out, keepAlive](beast::error_code ec, std::size_t) {
      if (ec) return;
      if (keepAlive) self->Read();
      else self->Shutdown();
    });
  }


  // The header, then the body in slices (a timer apart when paced, cut short when
  // asked), from memory or read from its file slice by slice.
  struct Streamed {
    bhttp::response<bhttp::empty_body> header;
    std::optional<bhttp::response_serializer<bhttp::empty_body>> serializer;
    std::string body;
    int fd = -1;  // the body's file, when it has one
    std::uint64_t fileOffset = 0;
    std::vector<char> chunk;
    std::size_t sent = 0, end = 0, slice = 0;
    bool cut = false, keepAlive = false, paced = false;
    std::optional<asio::steady_timer> timer;
    ~Streamed() {
      if (fd >= 0) ::close(fd);
    }
  };

  void AnswerStreamed(const Response& response, unsigned version, bool keepAlive, bool headOnly) {
    auto p = std::make_shared<Streamed>();
    std::size_t total = response.body.size();
    if (!response.file.empty()) {
      p->fd = ::open(response.file.c_str(), O_RDONLY | O_CLOEXEC);
      if (p->fd < 0) {
        dflog::Error("cannot open a file being served");
        return Answer(Response::Error(500, "internal error"), version, false, "-");
      }
      p->fileOffset = response.fileOffset;
      total = static_cast<std::size_t>(response.fileLength);
    } else {
      p->body = response.body;
    }
    p->header = bhttp::response<bhttp::empty_body>{static_cast<bhttp::status>(response.status), version};
    p->header.set(bhttp::field::server, "discfootball-server");
    p->header.set(bhttp::field::content_type, response.contentType);
    for (const auto& [name, value] : response.headers) p->header.set(name, value);
    p->header.content_length(total);
    p->header.set("X-Request-Id", requestId_);
    p->header.keep_alive(keepAlive);
    p->end = headOnly ? 0 : std::min(total, response.cutAfterBytes.value_or(total));
    p->cut = !headOnly && p->end < total;
    p->keepAlive = keepAlive && !p->cut;
    // Ten slices a second keep the pace smooth without a timer per byte.
    p->paced = response.paceBytesPerSecond > 0;
    p->slice = p->paced ? std::max<std::size_t>(1, response.paceBytesPerSecond / 10) : 64 * 1024;
    p->timer.emplace(stream_.get_executor());
    p->serializer.emplace(p->header);
    bhttp::async_write_header(stream_, *p->serializer, [self = this->shared_from_this(), p](beast::error_code ec, std::size_t) {
      if (!ec) self->WriteSlice(p);
    });
  }

  void WriteSlice(const std::shared_ptr<Streamed>& p) {
    if (p->sent >= p->end) {
      if (p->cut) {
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(stream_).socket().close(ignored);
      } else if (p->keepAlive) {
        Read();
      } else {
        Shutdown();
      }
      return;
    }
    const std::size_t n = std::min(p->slice, p->end - p->sent);
    asio::const_buffer slice = asio::buffer(p->body.data() + std::min(p->sent, p->body.size()), n);
    if (p->fd >= 0) {
      p->chunk.resize(n);
      const ssize_t got = ::pread(p->fd, p->chunk.data(), n, static_cast<off_t>(p->fileOffset + p->sent));
      if (got != static_cast<ssize_t>(n)) {
        // The file changed under the answer: the client sees a short body, never wrong bytes.
        dflog::Error("a file being served ended early");
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().close(ignored);
        return;
      }
      slice = asio::buffer(p->chunk.data(), n);
    }
    beast::get_lowest_layer(stream_).expires_after(core_.config.idleTimeout);
    asio::async_write(stream_, slice,
                      [self = this->shared_from_this(), p, n](beast::error_code ec, std::size_t) {
                        if (ec) return;
                        p->sent += n;
                        if (!p->paced) return self->WriteSlice(p);
                        p->timer->expires_after(std::chrono::milliseconds(100));
                        p->timer->async_wait([self, p](beast::error_code e) {
                          if (!e) self->WriteSlice(p);
                        });
                      });
  }

  void Shutdown() {
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
      stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
    } else {
      beast::error_code ignored;
      stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
      // Read what the client still sends (a refused body) before closing, so
      // that closing does not reset the connection and destroy the answer.
      Drain(std::make_shared<std::array<char, 16384>>(), 0);
    }
  }

  void Drain(std::shared_ptr<std::array<char, 16384>> sink, std::size_t total) {
    if (total > 2 * core_.config.maxBodyBytes + (1 << 20)) return;
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(2));
    stream_.async_read_some(asio::buffer(*sink), [self = this->shared_from_this(), sink, total](beast::error_code ec, std::size_t n) {
      if (!ec) self->Drain(sink, total + n);
    });
  }

  Server::Core& core_;
  Stream stream_;
  std::string remote_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
  std::string route_ = "-";
  std::uint64_t served_ = 0;  // requests read on this connection
  std::string requestId_;     // of the answer going out
  std::optional<AddressSlots::Slot> slot_;  // the address's place; a WebSocket takes it over
};

// A connection the server cannot take: it is told why (503 when the server is full,
// 429 when its address has its share open) with a Retry-After, then closed. Kept
// short: a deadline on each step, and nothing read but what is drained before the close.
template <class Stream>
class RefusedConnection : public std::enable_shared_from_this<RefusedConnection<Stream>> {
 public:
  RefusedConnection(Server::Core& core, Stream&& stream, int status)
      : core_(core), stream_(std::move(stream)), status_(status) {
    ++core_.refusing;
  }
  ~RefusedConnection() { --core_.refusing; }

  void Start() {
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(5));
    if constexpr (std::is_same_v<Stream, TlsStream>) {
      stream_.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
        if (!ec) self->Write();
      });
    } else {
      Write();
    }
  }

 private:
  void Write() {
    const Response refusal = status_ == 429
                                 ? Response::TryLater(429, "Too many connections from your address; try again later", 5)
                                 : Response::TryLater(503, "The server is full; try again in a moment", 2);
    answer_ = ToBeast(refusal, 11, false);
    bhttp::async_write(stream_, answer_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
      if (ec) return;
      if constexpr (std::is_same_v<Stream, TlsStream>) {
        beast::get_lowest_layer(self->stream_).expires_after(std::chrono::seconds(2));
        self->stream_.async_shutdown([self](beast::error_code) {});
      } else {
        beast::error_code ignored;
        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        self->Drain(0);
      }
    });
  }

  // What the client still sends (its request) is read and dropped, so that the close
  // does not reset the connection before the answer is read.
  void Drain(std::size_t total) {
    if (total > 64 * 1024) return;
    beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(2));
    stream_.async_read_some(asio::buffer(sink_), [self = this->shared_from_this(), total](beast::error_code ec, std::size_t n) {
      if (!ec) self->Drain(total + n);
    });
  }

  Server::Core& core_;
  Stream stream_;
  int status_;
  bhttp::response<bhttp::string_body> answer_;
  std::array<char, 4096> sink_{};
};

}  // namespace

void Server::Core::Accept() {
  asio::io_context& target = *contexts[nextContext++ % contexts.size()];
  acceptor.async_accept(target, [this](beast::error_code ec, PlainStream::socket_type socket) {
    if (ec) {
      if (ec == asio::error::operation_aborted || stopping) return;
      // Out of descriptors: accepting again at once would fail again at once, spinning a
      // core. It waits a moment (the pending connections wait in the backlog).
      const int why = ec.value();
      if (why == EMFILE || why == ENFILE || why == ENOBUFS || why == ENOMEM) {
        if (!acceptPaused) dflog::Warning("accepting paused: " + ec.message() + " (" + std::to_string(connections.load()) +
                                          " connections open)");
        acceptPaused = true;
        acceptPause.expires_after(std::chrono::milliseconds(250));
        acceptPause.async_wait([this](beast::error_code e) {
          if (!e && !stopping) Accept();
        });
        return;
      }
      Accept();
      return;
    }
    if (acceptPaused) {
      acceptPaused = false;
      dflog::Info("accepting again (" + std::to_string(connections.load()) + " connections open)");
    }
    beast::error_code remoteError;
    const auto remote = socket.remote_endpoint(remoteError);
    const std::string address = remoteError ? std::string("?") : remote.address().to_string();
    if (connections.load() >= connectionCap) {
      Refuse(std::move(socket), 503, "the server is full");
    } else if (auto slot = addressSlots.Take(address); !slot) {
      Refuse(std::move(socket), 429, "an address has its share of connections open");
    } else {
      // Small messages (room inputs, short answers) go out at once rather than waiting to fill a segment.
      beast::error_code noDelayError;
      socket.set_option(tcp::no_delay(true), noDelayError);
      if (tls) {
        std::make_shared<HttpSession<TlsStream>>(*this, TlsStream(std::move(socket), *tls), address, std::move(*slot))->Start();
      } else {
        std::make_shared<HttpSession<PlainStream>>(*this, PlainStream(std::move(socket)), address, std::move(*slot))->Start();
      }
    }
    Accept();
  });
}

void Server::Core::Refuse(PlainStream::socket_type socket, int status, std::string_view why) {
  refusals.Refused(why);
  // A flood of refusals is itself bounded (each holds a descriptor while it is told):
  // past this many at once, the rest are just closed.
  if (refusing.load() >= refusalBudget) {
    beast::error_code ignored;
    socket.close(ignored);
    return;
  }
  if (tls) {
    std::make_shared<RefusedConnection<TlsStream>>(*this, TlsStream(std::move(socket), *tls), status)->Start();
  } else {
    std::make_shared<RefusedConnection<PlainStream>>(*this, PlainStream(std::move(socket)), status)->Start();
  }
}

void Server::Core::Housekeep() {
  housekeeping.expires_after(std::chrono::seconds(2));
  housekeeping.async_wait([this](beast::error_code ec) {
    if (ec || stopping) return;
    refusals.Flush();
#if defined(__GLIBC__)
    // Freed large bodies stay with the allocator until asked for: after a burst they go back.
    if (trimDue.exchange(false)) malloc_trim(0);
#endif
    Housekeep();
  });
}

Server::Server(ServerConfig config, std::vector<std::unique_ptr<Module>> modules)
    : core_(std::make_unique<Core>(std::move(config), std::move(modules))) {}

Server::~Server() { Stop(); }

const ServerConfig& Server::Config() const { return core_->config; }

void Server::Start() {
  Core& c = *core_;
  if (c.started.exchange(true)) throw std::logic_error("server started twice");
#if defined(__GLIBC__)
  // A large body gets a mapping of its own, unmapped when it is freed. Left to the C library,
  // the mapping threshold rises after the first such body, later ones come from the threads'
  // arenas, and the top of an arena stays in memory however often it is trimmed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // The data folder holds players' personal data: this user's alone.
  std::filesystem::create_directories(c.config.dataDir);
  std::filesystem::permissions(c.config.dataDir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  c.dataLock.emplace(c.config.dataDir);
  if (!c.dataLock->Held()) throw std::runtime_error("another server is running on the data folder " + c.config.dataDir);

  c.router.Add("GET", "/health", [&c](const Request&) {
    for (const auto& check : c.context.HealthChecks()) {
      std::string wrong;
      try {
        wrong = check();
      } catch (const std::exception& e) {
        wrong = e.what();
      }
      if (!wrong.empty()) {
        dflog::Error("health: " + wrong);
        return Response::Json(503, R"({"status":"unavailable"})");
      }
    }
    return Response::Json(200, R"({"status":"ok"})");
  });
  for (auto& module : c.modules) module->Register(c.context);

  if (c.config.UsesTls()) c.tls.emplace(MakeServerTlsContext(c.config.tlsCert, c.config.tlsKey));

  beast::error_code ec;
  const auto address = asio::ip::make_address(c.config.host, ec);
  if (ec) throw std::runtime_error("bad listen address " + c.config.host);
  const tcp::endpoint endpoint(address, c.config.port);
  c.acceptor.open(endpoint.protocol(), ec);
  if (!ec) c.acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) c.acceptor.bind(endpoint, ec);
  if (!ec) c.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    throw std::runtime_error("cannot listen on " + c.config.host + ":" + std::to_string(c.config.port) + ": " + ec.message());
  }

  const std::uint64_t descriptors = RaiseDescriptorLimit();
  c.connectionCap = ConnectionCap(c.config.maxConnections, descriptors);
  c.refusalBudget = RefusalBudget(descriptors);
  if (c.connectionCap < c.config.maxConnections) {
    dflog::Warning("at most " + std::to_string(c.connectionCap) + " connections: the descriptor limit leaves room for no more");
  }

  c.workers.emplace(static_cast<std::size_t>(c.config.Workers()));
  for (auto& context : c.contexts) context->restart();
  c.Accept();
  c.Housekeep();
  for (auto& context : c.contexts) {
    c.ioThreads.emplace_back([&io = *context] {
      // Runs until the stop, also while no connection lives on this context.
      auto work = asio::make_work_guard(io);
      io.run();
    });
  }
  c.running = true;
  dflog::Info("server listening on " + BaseUrl() + " with data in " + c.config.dataDir);
}

std::uint16_t Server::Port() const {
  beast::error_code ec;
  const auto endpoint = core_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

std::string Server::BaseUrl() const {
  return std::string(core_->config.UsesTls() ? "https://" : "http://") + core_->config.host + ":" + std::to_string(Port());
}

void Server::Wait(bool handleSignals) {
  Core& c = *core_;
  std::optional<asio::signal_set> signals;
  if (handleSignals) {
    signals.emplace(c.io, SIGINT, SIGTERM);
    signals->async_wait([&c](beast::error_code ec, int) {
      if (ec) return;
      std::lock_guard lock(c.waitMutex);
      c.stopRequested = true;
      c.waitDone.notify_all();
    });
  }
  {
    std::unique_lock lock(c.waitMutex);
    c.waitDone.wait(lock, [&c] { return c.stopRequested; });
  }
  if (signals) {
    std::promise<void> cancelled;
    asio::post(c.io, [&] {
      beast::error_code ignored;
      signals->cancel(ignored);
      cancelled.set_value();
    });
    cancelled.get_future().wait();
  }
  Stop();
}

void Server::Stop() {
  Core& c = *core_;
  if (!c.running || c.stopped.exchange(true)) return;
  {
    std::lock_guard lock(c.waitMutex);
    c.stopRequested = true;
    c.waitDone.notify_all();
  }
  c.stopping = true;
  std::promise<void> closed;
  asio::post(c.io, [&c, &closed] {
    beast::error_code ignored;
    c.acceptor.close(ignored);
    c.acceptPause.cancel();
    c.housekeeping.cancel();
    closed.set_value();
  });
  closed.get_future().wait();

  auto openSockets = [&c] {
    std::vector<std::shared_ptr<TrackedSocket>> open;
    std::lock_guard lock(c.socketsMutex);
    for (auto& [id, weak] : c.sockets) {
      if (auto socket = weak.lock()) open.push_back(std::move(socket));
    }
    return open;
  };
  auto waitForSockets = [&c](std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      {
        std::lock_guard lock(c.socketsMutex);
        if (c.sockets.empty()) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  for (auto& socket : openSockets()) socket->Close(ws::kGoingAway, "server stopping");
  {
    std::unique_lock lock(c.inFlightMutex);
    c.inFlightDone.wait_for(lock, std::chrono::seconds(5), [&c] { return c.inFlight == 0; });
  }
  // Clients that do not answer the close in time are dropped, so that every
  // module hears of every connection's end before it stops.
  waitForSockets(std::chrono::milliseconds(300));
  for (auto& socket : openSockets()) socket->Abandon();
  waitForSockets(std::chrono::milliseconds(1000));
  c.workers->join();
  for (auto& context : c.contexts) context->stop();
  for (auto& t : c.ioThreads) t.join();
  c.ioThreads.clear();
  for (auto it = c.modules.rbegin(); it != c.modules.rend(); ++it) (*it)->Stop();
  c.dataLock.reset();
  dflog::Info("server stopped");
}

}  // namespace server
