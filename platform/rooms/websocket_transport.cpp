#include "platform/rooms/websocket_transport.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <algorithm>
#include <deque>
#include <iterator>
#include <variant>

#include "platform/rooms_protocol/messages.h"

namespace rooms {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ws = beast::websocket;
using tcp = asio::ip::tcp;

// The plain stream is the bare socket on the context's own executor: no type-erased
// executor and no expiry bookkeeping in every read and write (the connect has its own timer).
using PlainStream = ws::stream<asio::basic_stream_socket<tcp, asio::io_context::executor_type>>;
using TlsStream = ws::stream<beast::ssl_stream<beast::tcp_stream>>;

template <class S>
auto& SocketOf(S& s) {
  auto& lowest = beast::get_lowest_layer(s);
  if constexpr (requires { lowest.socket(); }) return lowest.socket();
  else return lowest;
}

struct WebSocketTransport::Impl : std::enable_shared_from_this<Impl> {
  explicit Impl(asio::io_context& io) : io(io), resolver(io), connectTimer(io), closeTimer(io) {}

  asio::io_context& io;
  tcp::resolver resolver;
  asio::steady_timer connectTimer;  // the connect and the TLS handshake must be done by then
  asio::steady_timer closeTimer;    // a close the server leaves unanswered ends here
  std::chrono::milliseconds closeLimit{5000};
  std::unique_ptr<asio::ssl::context> tls;
  std::variant<std::monostate, std::unique_ptr<PlainStream>, std::unique_ptr<TlsStream>> stream;
  beast::flat_buffer buffer;
  std::deque<std::vector<uint8_t>> outgoing;
  bool writing = false, secured = false, open = false, closed = false;
  std::vector<TransportEvent> events;
  std::function<void()> onNews;
  Endpoint where;

  void Queue(TransportEvent e) {
    const bool first = events.empty();
    events.push_back(std::move(e));
    if (first && onNews) onNews();
  }

  template <class F>
  void WithStream(F&& f) {
    std::visit(
        [&](auto& s) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(s)>, std::monostate>) f(*s);
        },
        stream);
  }

  void Fail(const std::string& what, beast::error_code ec) {
    if (closed) return;
    closed = true;
    Queue({TransportEvent::Kind::Closed, {}, ec ? what + ": " + ec.message() : what});
    connectTimer.cancel();
    beast::error_code ignored;
    WithStream([&](auto& s) { SocketOf(s).close(ignored); });
  }

  void Start(const Endpoint& e) {
    where = e;
    if (e.Tls) {
      tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
      tls->set_verify_mode(asio::ssl::verify_peer);
      beast::error_code ec;
      if (e.CaFile.empty()) tls->set_default_verify_paths(ec);
      else tls->load_verify_file(e.CaFile, ec);
      if (ec) return Fail("the certificate authority \"" + e.CaFile + "\" could not be loaded", ec);
      stream = std::make_unique<TlsStream>(io, *tls);
    } else {
      stream = std::make_unique<PlainStream>(io.get_executor());
    }
    resolver.async_resolve(e.Host, std::to_string(e.Port), [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
      if (ec) return self->Fail("could not resolve " + self->where.Host, ec);
      self->connectTimer.expires_after(std::chrono::seconds(10));
      self->connectTimer.async_wait([weak = std::weak_ptr<Impl>(self)](beast::error_code ec) {
        // Late: closing the socket ends the connect or handshake under way with an error.
        if (auto me = weak.lock(); me && !ec && !me->secured) me->Fail("could not connect in time", {});
      });
      self->WithStream([&](auto& s) {
        asio::async_connect(SocketOf(s), r, [self](beast::error_code ec, const tcp::endpoint&) {
          if (ec) return self->Fail("could not connect", ec);
          // Inputs are small and due now: never hold them back to fill a segment.
          beast::error_code ignored;
          self->WithStream([&](auto& st) { SocketOf(st).set_option(tcp::no_delay(true), ignored); });
          self->Secure();
        });
      });
    });
  }

  void Secure() {
    if (auto* s = std::get_if<std::unique_ptr<TlsStream>>(&stream)) {
      auto& ssl = (*s)->next_layer();
      if (!SSL_set_tlsext_host_name(ssl.native_handle(), where.Host.c_str())) return Fail("TLS server name", {});
      ssl.set_verify_callback(asio::ssl::host_name_verification(where.Host));
      ssl.async_handshake(asio::ssl::stream_base::client, [self = shared_from_this()](beast::error_code ec) {
        if (ec) return self->Fail("TLS handshake", ec);
        self->Upgrade();
      });
      return;
    }
    Upgrade();
  }

  void Upgrade() {
    secured = true;
    connectTimer.cancel();
    WithStream([&](auto& s) {
      s.set_option(ws::stream_base::timeout::suggested(beast::role_type::client));
      s.read_message_max(proto::kMaxMessage);
      s.binary(true);
      const std::string host = where.Host + ":" + std::to_string(where.Port);
      s.async_handshake(host, where.Path, [self = shared_from_this()](beast::error_code ec) {
        if (ec) return self->Fail("WebSocket handshake", ec);
        self->open = true;
        self->Queue({TransportEvent::Kind::Opened, {}, {}});
        self->Read();
        self->Write();
      });
    });
  }

  void Read() {
    WithStream([&](auto& s) {
      s.async_read(buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
        if (ec) return self->Fail(ec == ws::error::closed ? "closed by the server" : "read", ec == ws::error::closed ? beast::error_code{} : ec);
        const auto data = self->buffer.cdata();
        const auto* p = static_cast<const uint8_t*>(data.data());
        self->Queue({TransportEvent::Kind::Message, std::vector<uint8_t>(p, p + data.size()), {}});
        self->buffer.consume(self->buffer.size());
        self->Read();
      });
    });
  }

  void Write() {
    if (!open || writing || closed || outgoing.empty()) return;
    writing = true;
    WithStream([&](auto& s) {
      s.async_write(asio::buffer(outgoing.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
        self->writing = false;
        if (ec) return self->Fail("write", ec);
        self->outgoing.pop_front();
        self->Write();
      });
    });
  }

  void HardClose() {
    closed = true;
    connectTimer.cancel();
    closeTimer.cancel();
    resolver.cancel();
    beast::error_code ignored;
    WithStream([&](auto& s) { SocketOf(s).close(ignored); });
  }

  void Shut() {
    if (closed) return;
    closed = true;
    connectTimer.cancel();
    resolver.cancel();
    if (!open) {
      beast::error_code ignored;
      WithStream([&](auto& s) { SocketOf(s).close(ignored); });
      return;
    }
    WithStream([&](auto& s) {
      // The close keeps to a limit of its own. The stream's timer would also bound it, but when
      // it fires while the close hangs up it hands its timeout to the read waiting behind the
      // close, which the stream does not allow (an assertion in debug builds).
      auto limits = ws::stream_base::timeout::suggested(beast::role_type::client);
      limits.handshake_timeout = ws::stream_base::none();
      limits.idle_timeout = ws::stream_base::none();
      s.set_option(limits);
      closeTimer.expires_after(closeLimit);
      closeTimer.async_wait([weak = std::weak_ptr<Impl>(shared_from_this())](beast::error_code ec) {
        // Ending the socket ends the close and the read with an error of their own.
        beast::error_code ignored;
        if (auto me = weak.lock(); me && !ec) me->WithStream([&](auto& st) { SocketOf(st).close(ignored); });
      });
      s.async_close(ws::close_code::normal, [self = shared_from_this()](beast::error_code) {
        self->closeTimer.cancel();
        beast::error_code ignored;
        self->WithStream([&](auto& st) { SocketOf(st).close(ignored); });
      });
    });
  }
};

WebSocketTransport::WebSocketTransport() : own_(std::make_unique<asio::io_context>()), context_(own_.get()) {}
WebSocketTransport::WebSocketTransport(asio::io_context& shared) : context_(&shared) {}

WebSocketTransport::~WebSocketTransport() {
  if (impl_) {
    impl_->onNews = nullptr;  // its owner goes with this transport
    impl_->Shut();
    impl_->events.clear();
    // On our own context: let the close frame go out, then end the socket and run the aborted
    // handlers, so none outlives the context. A shared context finishes the close on its next poll.
    if (own_) {
      own_->restart();
      own_->poll();
      impl_->HardClose();
      for (int i = 0; i < 100 && impl_.use_count() > 1; ++i) {
        own_->restart();
        own_->poll();
      }
    }
  }
}

void WebSocketTransport::Open(const Endpoint& where) {
  impl_ = std::make_shared<Impl>(*context_);
  impl_->onNews = onNews_;
  impl_->closeLimit = closeLimit_;
  impl_->Start(where);
}

void WebSocketTransport::Send(std::vector<uint8_t> bytes) {
  if (!impl_ || impl_->closed) return;
  impl_->outgoing.push_back(std::move(bytes));
  impl_->Write();
}

void WebSocketTransport::Close() {
  if (impl_) impl_->Shut();
}

void WebSocketTransport::Poll(std::vector<TransportEvent>& out) {
  if (own_) {
    own_->restart();
    own_->poll();
  }
  if (!impl_) return;
  // Swapped when the caller's list is empty: both lists keep their room, nothing is allocated.
  if (out.empty()) out.swap(impl_->events);
  else std::move(impl_->events.begin(), impl_->events.end(), std::back_inserter(out));
  impl_->events.clear();
}

void WebSocketTransport::SetCloseLimit(std::chrono::milliseconds limit) {
  closeLimit_ = limit;
  if (impl_) impl_->closeLimit = limit;
}

void WebSocketTransport::SetOnNews(std::function<void()> onNews) {
  onNews_ = std::move(onNews);
  if (impl_) impl_->onNews = onNews_;
}

}  // namespace rooms
