/*
 * Serves scripted HTTP/1.1 replies on loopback from one background thread that runs an asio loop.
 * An accepted socket gets a session that reads a request, has it recorded and matched to a
 * handler, and then writes, delays, drops or holds according to the reply's kind. The acceptor and
 * the sockets are worked on that thread, so going down, coming back and destruction post a task to
 * it and wait. Requests, routes, held sessions and the socket list are shared with the test's
 * thread under one mutex.
 */
#include "tests/fakes/fake_game_server.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <cctype>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace fakes {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters: std::tolower is undefined for a negative char, which a byte above 127 can
  // be.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Undoes URL encoding: "a+b%40x" gives "a b@x". A "%" without two hex digits after it is kept as
// it stands, so "100%" comes out unchanged.
std::string Decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Takes the first pair whose decoded name matches. Pairs are split before decoding, so an encoded
// "&" or "=" stays part of its value. In "a=1&b" the name "b" gives an empty string, since it is
// there without a value, while "c" gives nullopt.
std::optional<std::string> FieldOf(std::string_view fields, std::string_view name) {
  while (!fields.empty()) {
    const auto amp = fields.find('&');
    std::string_view pair = fields.substr(0, amp);
    fields = amp == std::string_view::npos ? std::string_view() : fields.substr(amp + 1);
    const auto eq = pair.find('=');
    if (Decode(pair.substr(0, eq)) == name)
      return eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
  for (const auto& [n, v] : headers)
    if (SameName(n, name)) return v;
  return std::nullopt;
}

std::optional<std::string> RecordedRequest::QueryValue(std::string_view name) const {
  return FieldOf(query, name);
}

std::optional<std::string> RecordedRequest::FormValue(std::string_view name) const {
  return FieldOf(body, name);
}

struct FakeGameServer::Impl {
  asio::io_context io;
  // Keeps io.run() from returning while nothing is pending, as when the server is down; without it
  // the thread would end and a later SetAvailable(true) would wait forever.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::optional<tcp::acceptor> acceptor;
  std::uint16_t port = 0;
  std::thread thread;

  mutable std::mutex mutex;
  std::vector<RecordedRequest> requests;
  std::map<std::pair<std::string, std::string>, Handler> routes;
  Handler fallback = [](const RecordedRequest&) { return ScriptedReply::Text("Not Found", 404); };
  std::vector<std::shared_ptr<void>> held;  // sessions kept open without an answer
  // Weak, so the list does not keep a finished session's socket open.
  std::vector<std::weak_ptr<tcp::socket>> sockets;

  // Port 0 lets the system choose; the port it chose is read back and kept, so that a later call
  // can ask for the same one.
  void Listen(std::uint16_t wanted) {
    acceptor.emplace(io);
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), wanted);
    acceptor->open(endpoint.protocol());
    // Lets the same port be bound again while connections of the earlier listener still linger in
    // the system.
    acceptor->set_option(asio::socket_base::reuse_address(true));
    acceptor->bind(endpoint);
    acceptor->listen();
    port = acceptor->local_endpoint().port();
    Accept();
  }

  void Accept();

  // Records the request before the handler runs, so a request that is then dropped or held still
  // shows up in Requests().
  ScriptedReply Answer(const RecordedRequest& request) {
    Handler handler;
    {
      std::lock_guard lock(mutex);
      requests.push_back(request);
      auto it = routes.find({request.method, request.path});
      handler = it != routes.end() ? it->second : fallback;
    }
    // Called on a copy with the mutex released, so a handler may itself call Route() or
    // Requests(); the mutex is not recursive.
    return handler(request);
  }
};

namespace {

// One connection. It lives as long as a pending operation, a timer or the held list has a
// shared_ptr to it; when the last one goes, the socket closes.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(FakeGameServer::Impl& server, tcp::socket socket)
      : server_(server), socket_(std::make_shared<tcp::socket>(std::move(socket))), timer_(server.io) {}

  std::weak_ptr<tcp::socket> Socket() const { return socket_; }

  void Read() {
    // A fresh message for each round on a kept-alive connection. The buffer is not reset, as it
    // may already hold the start of the next request.
    request_ = {};
    bhttp::async_read(*socket_, buffer_, request_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->OnRequest();
    });
  }

 private:
  void OnRequest() {
    RecordedRequest r;
    r.method = std::string(request_.method_string());
    r.target = std::string(request_.target());
    const auto q = r.target.find('?');
    r.path = r.target.substr(0, q);
    r.query = q == std::string::npos ? "" : r.target.substr(q + 1);
    for (const auto& field : request_) r.headers.emplace_back(field.name_string(), field.value());
    r.body = request_.body();

    ScriptedReply reply = server_.Answer(r);
    if (reply.kind == ScriptedReply::Kind::Drop) {
      beast::error_code ignored;
      socket_->shutdown(tcp::socket::shutdown_both, ignored);
      socket_->close(ignored);
      return;
    }
    if (reply.kind == ScriptedReply::Kind::Hang) {
      std::lock_guard lock(server_.mutex);
      // Without this reference the session would end on return and the client would see a closed
      // connection instead of silence.
      server_.held.push_back(shared_from_this());
      return;
    }
    if (reply.kind == ScriptedReply::Kind::Raw) {
      WritePiece(std::make_shared<ScriptedReply>(std::move(reply)), 0);
      return;
    }
    if (reply.delay.count() > 0) {
      timer_.expires_after(reply.delay);
      // The reply is copied into the callback because the local one is gone by the time the timer
      // fires.
      timer_.async_wait([self = shared_from_this(), reply](beast::error_code ec) {
        if (!ec) self->Write(reply);
      });
      return;
    }
    Write(reply);
  }

  // Sends one piece and calls itself for the next from the completion, so pieces keep their order.
  // With two pieces and a delay of 50 ms they go out at about 50 and 100 ms, and then the
  // connection closes. The shared reply keeps the bytes alive during the write.
  void WritePiece(std::shared_ptr<ScriptedReply> reply, std::size_t index) {
    if (index == reply->pieces.size()) {
      beast::error_code ignored;
      socket_->shutdown(tcp::socket::shutdown_both, ignored);
      socket_->close(ignored);
      return;
    }
    auto write = [self = shared_from_this(), reply, index] {
      asio::async_write(*self->socket_, asio::buffer(reply->pieces[index]),
                        [self, reply, index](beast::error_code ec, std::size_t) {
                          if (!ec) self->WritePiece(reply, index + 1);
                        });
    };
    if (reply->delay.count() == 0) {
      write();
      return;
    }
    timer_.expires_after(reply->delay);
    timer_.async_wait([write](beast::error_code ec) {
      if (!ec) write();
    });
  }

  void Write(const ScriptedReply& reply) {
    auto response = std::make_shared<bhttp::response<bhttp::string_body>>();
    response->version(11);
    response->result(static_cast<unsigned>(reply.status));
    response->set(bhttp::field::content_type, reply.contentType);
    response->body() = reply.body;
    response->keep_alive(request_.keep_alive());
    // Sets Content-Length from the body, so it has to come after the body is in place.
    response->prepare_payload();
    // The response is captured because the write reads from it until it completes. A client that
    // asked for keep-alive gets another read on the same socket; otherwise the sending side is
    // shut.
    bhttp::async_write(*socket_, *response,
                       [self = shared_from_this(), response](beast::error_code ec, std::size_t) {
                         if (ec) return;
                         if (response->keep_alive()) {
                           self->Read();
                         } else {
                           beast::error_code ignored;
                           self->socket_->shutdown(tcp::socket::shutdown_send, ignored);
                         }
                       });
  }

  FakeGameServer::Impl& server_;
  std::shared_ptr<tcp::socket> socket_;
  asio::steady_timer timer_;
  beast::flat_buffer buffer_;
  bhttp::request<bhttp::string_body> request_;
};

}  // namespace

void FakeGameServer::Impl::Accept() {
  acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;  // closed: the server went down
    auto session = std::make_shared<Session>(*this, std::move(socket));
    {
      std::lock_guard lock(mutex);
      sockets.push_back(session->Socket());
    }
    session->Read();
    // Each accept takes one connection, so it is started again here; the loop ends when the
    // acceptor is closed.
    Accept();
  });
}

FakeGameServer::FakeGameServer() : impl_(std::make_unique<Impl>()) {
  impl_->work.emplace(impl_->io.get_executor());
  // Listening before the thread starts means the port is known and connections are taken in as
  // soon as the constructor returns.
  impl_->Listen(0);
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

// Sockets are closed on the loop's thread because asio sockets must not be used from two threads
// at once. The join comes before the members go, since handlers use them.
FakeGameServer::~FakeGameServer() {
  std::promise<void> closed;
  asio::post(impl_->io, [this, &closed] {
    beast::error_code ignored;
    if (impl_->acceptor) impl_->acceptor->close(ignored);
    std::lock_guard lock(impl_->mutex);
    for (auto& weak : impl_->sockets)
      if (auto s = weak.lock()) s->close(ignored);
    impl_->held.clear();
    closed.set_value();
  });
  closed.get_future().wait();
  impl_->work.reset();
  impl_->io.stop();
  impl_->thread.join();
}

std::uint16_t FakeGameServer::Port() const { return impl_->port; }

std::string FakeGameServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void FakeGameServer::Route(std::string method, std::string path, ScriptedReply reply) {
  Route(std::move(method), std::move(path), [reply](const RecordedRequest&) { return reply; });
}

void FakeGameServer::Route(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[{std::move(method), std::move(path)}] = std::move(handler);
}

void FakeGameServer::SetFallback(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->fallback = std::move(handler);
}

// Waits until the loop's thread has made the change, so a test can rely on it at once. It must not
// be called from a handler: that thread would wait for itself. Asking for the state it is already
// in does nothing.
void FakeGameServer::SetAvailable(bool available) {
  std::promise<void> done;
  asio::post(impl_->io, [this, available, &done] {
    beast::error_code ignored;
    if (!available && impl_->acceptor) {
      impl_->acceptor->close(ignored);
      impl_->acceptor.reset();
      std::lock_guard lock(impl_->mutex);
      for (auto& weak : impl_->sockets)
        if (auto s = weak.lock()) s->close(ignored);
      impl_->sockets.clear();
      impl_->held.clear();
    } else if (available && !impl_->acceptor) {
      impl_->Listen(impl_->port);
    }
    done.set_value();
  });
  done.get_future().wait();
}

std::vector<RecordedRequest> FakeGameServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

std::vector<RecordedRequest> FakeGameServer::RequestsTo(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<RecordedRequest> out;
  for (const auto& r : impl_->requests)
    if (r.path == path) out.push_back(r);
  return out;
}

void FakeGameServer::ClearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

}  // namespace fakes
