#include "tests/server_harness/test_client.h"

#include <utility>  // boost 1.74 asio needs it before its own headers

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace server::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

namespace {

HttpReply ReadReply(beast::tcp_stream& stream, bool head = false) {
  HttpReply reply;
  beast::flat_buffer buffer;
  bhttp::response_parser<bhttp::string_body> parser;
  // Raised above Beast's default limit for responses, so that large answers can be read whole.
  parser.body_limit(64 * 1024 * 1024);
  parser.skip(head);  // the answer to a HEAD has a length but no body
  beast::error_code ec;
  bhttp::read(stream, buffer, parser, ec);
  // An answer that breaks off partway is dropped completely, including a status already read.
  if (ec) return reply;
  const auto& res = parser.get();
  reply.status = static_cast<int>(res.result_int());
  reply.body = res.body();
  // Kept as a list, so a header sent several times appears several times.
  for (const auto& f : res) reply.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
  return reply;
}

bool Connect(beast::tcp_stream& stream, std::uint16_t port, const std::string& source = "") {
  beast::error_code ec;
  stream.expires_after(std::chrono::seconds(10));
  if (!source.empty()) {
    stream.socket().open(tcp::v4(), ec);
    // Binding needs an open socket and has to come before the connect. Port 0 lets the system pick
    // a free one; only the address matters, as it is what the server sees as the caller's.
    if (!ec) stream.socket().bind(tcp::endpoint(asio::ip::make_address(source), 0), ec);
    if (ec) return false;
  }
  stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port), ec);
  if (ec) return false;
  stream.socket().set_option(tcp::no_delay(true), ec);
  return true;
}

}  // namespace

HttpReply Call(std::uint16_t port, const std::string& method, const std::string& target, const std::string& body,
               const std::vector<std::pair<std::string, std::string>>& headers) {
  return CallFrom("", port, method, target, body, headers);
}

HttpReply CallFrom(const std::string& source, std::uint16_t port, const std::string& method, const std::string& target,
                   const std::string& body, const std::vector<std::pair<std::string, std::string>>& headers) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  if (!Connect(stream, port, source)) return {};
  bhttp::request<bhttp::string_body> req{bhttp::string_to_verb(method), target, 11};
  // A method Beast has no name for is sent exactly as the test wrote it.
  if (req.method() == bhttp::verb::unknown) req.method_string(method);
  req.set(bhttp::field::host, "127.0.0.1");
  // `set` replaces, so a caller's Host wins over the default above, and of a name given twice only
  // the last value is sent.
  for (const auto& [name, value] : headers) req.set(name, value);
  req.body() = body;
  req.keep_alive(false);
  // Works out the length header from the body, so it has to follow the body's assignment.
  req.prepare_payload();
  beast::error_code ec;
  bhttp::write(stream, req, ec);  // a refused body may be cut short; the answer can still be there
  return ReadReply(stream, method == "HEAD");
}

// Sends the bytes untouched, which allows requests the HTTP library would not build. Unlike in
// CallFrom, a failed write ends the call without looking for an answer.
HttpReply RawCall(std::uint16_t port, const std::string& bytes) {
  asio::io_context io;
  beast::tcp_stream stream(io);
  if (!Connect(stream, port)) return {};
  beast::error_code ec;
  asio::write(stream, asio::buffer(bytes), ec);
  if (ec) return {};
  return ReadReply(stream);
}

struct WebSocketClient::Impl {
  asio::io_context io;
  // Built on `io`, which therefore has to be declared before it.
  websocket::stream<beast::tcp_stream> ws{io};
  bool connected = false;
  int refused = 0;
  int closeCode = 0;
  int pongs = 0;
};

WebSocketClient::WebSocketClient(std::uint16_t port, const std::string& target,
                                 const std::vector<std::pair<std::string, std::string>>& headers)
    : impl_(std::make_unique<Impl>()) {
  if (!Connect(beast::get_lowest_layer(impl_->ws), port)) return;
  // Adds the caller's headers to the upgrade request, so it has to be set before the handshake.
  impl_->ws.set_option(websocket::stream_base::decorator([headers](websocket::request_type& req) {
    for (const auto& [name, value] : headers) req.set(name, value);
  }));
  websocket::response_type response;
  beast::error_code ec;
  impl_->ws.handshake(response, "127.0.0.1", target, ec);
  if (ec) {
    // The refusal's body stops the handshake's own parse: ask again plainly.
    std::vector<std::pair<std::string, std::string>> upgrade = headers;
    upgrade.insert(upgrade.end(), {{"Connection", "Upgrade"},
                                   {"Upgrade", "websocket"},
                                   {"Sec-WebSocket-Version", "13"},
                                   {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="}});
    // This is a second request to the server, made only to learn the status; the object stays
    // unconnected.
    impl_->refused = Call(port, "GET", target, "", upgrade).status;
    return;
  }
  // Connect's time limit would otherwise still be running and end a later Receive.
  beast::get_lowest_layer(impl_->ws).expires_never();
  // The raw pointer is good for as long as the callback can run, because the stream holding the
  // callback is part of the same Impl.
  impl_->ws.control_callback([impl = impl_.get()](websocket::frame_type kind, beast::string_view) {
    if (kind == websocket::frame_type::pong) ++impl->pongs;
  });
  impl_->connected = true;
}

WebSocketClient::~WebSocketClient() { Close(); }

bool WebSocketClient::Connected() const { return impl_->connected; }
int WebSocketClient::RefusedStatus() const { return impl_->refused; }
int WebSocketClient::CloseCode() const { return impl_->closeCode; }

bool WebSocketClient::Send(const std::string& message, bool binary) {
  if (!impl_->connected) return false;
  impl_->ws.binary(binary);
  beast::error_code ec;
  impl_->ws.write(asio::buffer(message), ec);
  return !ec;
}

// True means the ping was written, not answered. A pong is counted once a later Receive reads it.
bool WebSocketClient::Ping(const std::string& payload) {
  if (!impl_->connected) return false;
  beast::error_code ec;
  impl_->ws.ping(websocket::ping_data(payload.c_str()), ec);
  return !ec;
}

int WebSocketClient::Pongs() const { return impl_->pongs; }

// Gives nothing on a timeout as well as on a closed or failed connection. A timeout also ends the
// connection, so a test cannot check for silence and then go on using the same client.
std::optional<WebSocketClient::Message> WebSocketClient::Receive(std::chrono::milliseconds wait) {
  if (!impl_->connected) return std::nullopt;
  beast::flat_buffer buffer;
  std::optional<Message> out;
  bool done = false;
  impl_->ws.async_read(buffer, [&](beast::error_code ec, std::size_t) {
    done = true;
    if (ec) {
      // The server's close frame may arrive with the connection already gone.
      impl_->closeCode = static_cast<int>(impl_->ws.reason().code);
      impl_->connected = false;
      return;
    }
    out = Message{beast::buffers_to_string(buffer.data()), impl_->ws.got_binary()};
  });
  // The context stops when it runs out of work, so without this a second Receive would return at
  // once.
  impl_->io.restart();
  impl_->io.run_for(wait);
  if (!done) {
    // Nothing in time: give up this connection (a read cannot be abandoned halfway).
    beast::get_lowest_layer(impl_->ws).socket().close();
    impl_->io.restart();
    // Runs the cancelled read's handler now: it refers to `buffer`, `done` and `out`, which are
    // gone once this function returns.
    impl_->io.run();
    impl_->connected = false;
  }
  return out;
}

void WebSocketClient::Close() {
  if (!impl_->connected) return;
  // Cleared first, so a second Close, or the destructor after one, does nothing.
  impl_->connected = false;
  beast::error_code ec;
  beast::get_lowest_layer(impl_->ws).expires_after(std::chrono::seconds(2));
  // The error is dropped, as the server may already have gone and the destructor comes through
  // here.
  impl_->ws.close(websocket::close_code::normal, ec);
}

}  // namespace server::testing
