// The client's close against servers that do not keep their side of it: one answers the
// close and never hangs up, one never answers. The close frame must still go out and the
// client must end the connection itself, with the read it left waiting ended cleanly.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <optional>
#include <thread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/rooms/websocket_transport.h"
#include "tests/fakes/poll_until.h"

namespace roomstest {
namespace {

namespace asio = boost::asio;
namespace ws = boost::beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Takes one WebSocket client, then reads its bytes raw. After the client's end of the line
// it keeps writing a byte until the write fails: only a socket the client has closed for
// good refuses them (a half-closed one still reads).
class StubbornServer {
 public:
  explicit StubbornServer(bool answersClose) : answers_(answersClose) {
    acceptor_.async_accept([this](error_code ec, tcp::socket s) {
      if (ec) return;
      ws_.emplace(std::move(s));
      ws_->async_accept([this](error_code e) {
        if (!e) ReadRaw();
      });
    });
    thread_ = std::thread([this] { io_.run(); });
  }
  ~StubbornServer() {
    io_.stop();
    thread_.join();
  }
  uint16_t Port() const { return acceptor_.local_endpoint().port(); }
  bool SawClose() const { return sawClose_; }
  bool Gone() const { return gone_; }

 private:
  void ReadRaw() {
    ws_->next_layer().async_read_some(asio::buffer(in_), [this](error_code ec, size_t n) {
      if (ec) return Probe();
      // Nothing but the close comes from the client: its first byte starts that frame.
      if (!sawClose_ && n > 0 && (in_[0] & 0x0F) == 0x8) {
        sawClose_ = true;
        if (answers_) asio::async_write(ws_->next_layer(), asio::buffer(kCloseNormal), [](error_code, size_t) {});
      }
      ReadRaw();
    });
  }
  void Probe() {
    asio::async_write(ws_->next_layer(), asio::buffer(kProbe), [this](error_code ec, size_t) {
      if (ec) {
        gone_ = true;
        return;
      }
      pace_.expires_after(std::chrono::milliseconds(5));
      pace_.async_wait([this](error_code) { Probe(); });
    });
  }

  static constexpr std::array<uint8_t, 4> kCloseNormal{0x88, 0x02, 0x03, 0xE8};
  static constexpr std::array<uint8_t, 1> kProbe{0x00};
  const bool answers_;
  asio::io_context io_;
  tcp::acceptor acceptor_{io_, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
  asio::steady_timer pace_{io_};
  std::optional<ws::stream<tcp::socket>> ws_;
  std::array<uint8_t, 256> in_{};
  std::atomic<bool> sawClose_{false}, gone_{false};
  std::thread thread_;
};

TEST(TransportClose, AServerThatLeavesTheCloseHangingIsLeftByTheClientAfterItsLimit) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "answers the close, never hangs up" : "never answers the close");
    StubbornServer server(answers);
    rooms::WebSocketTransport t;
    t.SetCloseLimit(std::chrono::milliseconds(50));
    rooms::Endpoint where;
    where.Port = server.Port();
    t.Open(where);
    std::vector<rooms::TransportEvent> events;
    bool opened = false;
    const auto poll = [&] {
      t.Poll(events);
      for (const auto& e : events) opened = opened || e.Type == rooms::TransportEvent::Kind::Opened;
      events.clear();
    };
    ASSERT_TRUE(fakes::PollUntil(poll, [&] { return opened; }));
    t.Close();
    EXPECT_TRUE(fakes::PollUntil(poll, [&] { return server.Gone(); }));
    EXPECT_TRUE(server.SawClose());
  }
}

}  // namespace
}  // namespace roomstest
