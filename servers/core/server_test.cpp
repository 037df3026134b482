// The listener, routing, limits, WebSocket endpoints, TLS and stop, with a
// small module made for the test.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/http/curl_http_client.h"
#include "servers/core/rate_limiter.h"
#include "servers/core/tls.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

using server::Request;
using server::Response;
namespace st = server::testing;

// The one identity source in these tests. It knows the single token "good", which maps to player
// 7, "ann"; any other token gives nullopt, and the routes turn that into a 401.
class Tokens : public server::IdentityProvider {
 public:
  std::optional<server::Identity> Verify(std::string_view token) override {
    if (token == "good") return server::Identity{7, "ann"};
    return std::nullopt;
  }
};

// Drives the connection's queueing calls from the server side. A test sends a short text command
// and then checks what comes out on the wire. The fixture and the module share one instance, so a
// test can read the close count while the server uses the handler.
class Echo : public server::WebSocketHandler {
 public:
  // The commands are tried in order: "throw", then "batch", then "close". Text that doesn't parse
  // in full as one of them falls through and is echoed, so "m0" or "close 3 1" without a mode
  // comes back unchanged.
  void OnMessage(const std::shared_ptr<server::WebSocketConnection>& c, std::string_view m, bool binary) override {
    // The exception leaves the handler on purpose. The server has to catch it and close this
    // connection with 1011, while other clients carry on.
    if (m == "throw") throw std::runtime_error("module fault");
    // "batch N SIZE": N binary messages of SIZE bytes in one hand-over, between two single ones.
    if (int count = 0, size = 0; std::sscanf(std::string(m).c_str(), "batch %d %d", &count, &size) == 2) {
      std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> batch;
      for (int i = 0; i < count; ++i) {
        // Message i is filled with the byte i, so the receiver can check order and content
        // together. With "batch 40 100", message 5 is a hundred bytes of 0x05.
        std::vector<std::uint8_t> bytes(static_cast<size_t>(size), static_cast<std::uint8_t>(i));
        batch.push_back(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
      }
      c->Send("before", false);
      bool flush = false;
      // Stage stands to the left of || so that it runs for every message. With the operands
      // swapped, the first true result would short-circuit the rest and those messages would never
      // be queued.
      for (auto& one : batch) flush = c->Stage(std::move(one)) || flush;
      // Flush is called once for the whole batch, and only if some Stage asked for it. With a
      // count of 0 nothing is staged, flush stays false and "after" follows "before" directly.
      if (flush) c->Flush();
      c->Send("after", false);
      return;
    }
    // "close N SIZE HOW": N messages of SIZE bytes, then a close; HOW says how they are
    // queued: "each" one Send a message, "batch" staged with one Flush and then Close,
    // "staged" Stage and StageClose with one Flush at the end.
    char how[16] = {};
    // The width in %15s leaves room for the terminating zero in the 16 bytes of how. The branch is
    // taken only when both numbers and the mode were read.
    if (int count = 0, size = 0; std::sscanf(std::string(m).c_str(), "close %d %d %15s", &count, &size, how) == 3) {
      const std::string mode = how;
      std::vector<std::shared_ptr<const std::vector<std::uint8_t>>> all;
      for (int i = 0; i < count; ++i)
        all.push_back(std::make_shared<const std::vector<std::uint8_t>>(static_cast<size_t>(size), static_cast<std::uint8_t>(i)));
      if (mode == "each") {
        for (auto& one : all) c->Send(one);
        c->Close(4000, "done");
      } else if (mode == "batch") {
        bool flush = false;
        for (auto& one : all) flush = c->Stage(one) || flush;
        if (flush) c->Flush();
        // The messages are already flushed here, so this close comes as a separate step and must
        // still wait behind them.
        c->Close(4000, "done");
      } else {
        bool flush = false;
        for (auto& one : all) flush = c->Stage(one) || flush;
        // StageClose is also on the left of ||, so the close is staged even when an earlier Stage
        // already asked for a flush. Messages and close then go out under the one Flush below.
        flush = c->StageClose(4000, "done") || flush;
        if (flush) c->Flush();
      }
      return;
    }
    // The copy gives Send a string of its own, since m is only a view of the received bytes. The
    // binary flag is passed on, so text returns as text and binary as binary.
    c->Send(std::string(m), binary);
  }
  // Counts closes from either side, whether the client left or the server stopped. The counter is
  // atomic because the test thread reads it while the server may be calling this.
  void OnClose(const std::shared_ptr<server::WebSocketConnection>&) override { ++closed; }
  std::atomic<int> closed{0};
};

class Sample : public server::Module {
 public:
  explicit Sample(std::shared_ptr<Echo> echo) : echo_(std::move(echo)) {}
  std::string_view Name() const override { return "sample"; }
  void Register(server::ModuleContext& context) override {
    context.SetIdentities(std::make_shared<Tokens>());
    auto& r = context.Routes();
    // Added ahead of the exact /items/all. A table that took the first match would answer "item
    // all" for that path, while the routing test expects "all".
    r.Add("GET", "/items/{id}", [](const Request& q) { return Response::Text(200, "item " + q.Param("id").value_or("")); });
    r.Add("GET", "/items/all", [](const Request&) { return Response::Text(200, "all"); });
    r.Add("POST", "/echo", [](const Request& q) { return Response::Text(200, q.body); });
    // The exception's text must stay inside the server: the routing test compares the whole body
    // with the generic "internal error" answer.
    r.Add("GET", "/throw", [](const Request&) -> Response { throw std::runtime_error("secret detail"); });
    // The lambda keeps a reference to context, so the context must live as long as the routes can
    // be called, not just until Register returns.
    r.Add("GET", "/me", [&context](const Request& q) {
      auto who = context.Authenticate(q);
      return who ? Response::Text(200, who->userName) : Response::Error(401, "no session");
    });
    r.AddWebSocket("/echo", [this, &context](const Request& q) {
      // The check comes before the upgrade, so a client without a token sees a plain HTTP 401 and
      // not a WebSocket close code.
      if (!context.Authenticate(q)) return server::WebSocketAccept::Refuse(Response::Error(401, "no session"));
      return server::WebSocketAccept::With(echo_);
    });
  }

 private:
  std::shared_ptr<Echo> echo_;
};

// gtest builds a new fixture for each test, so every test has its own server and a close count
// that starts at 0. echo is declared before server because the module factory reads it through
// this, and members are built in declaration order.
class ServerCore : public ::testing::Test {
 protected:
  std::shared_ptr<Echo> echo = std::make_shared<Echo>();
  server::TestServer server{[this](const server::ServerConfig&) {
                              std::vector<std::unique_ptr<server::Module>> m;
                              m.push_back(std::make_unique<Sample>(echo));
                              return m;
                            },
                            [](server::ServerConfig& c) {
                              // Small limits let the tests reach both sides of an edge cheaply: a
                              // 4096-byte body is accepted and 4097 bytes get 413. The 64 KiB
                              // queue is what the batch, close and ping tests measure against.
                              c.maxBodyBytes = 4096;
                              c.maxOpenBodyBytes = 4096;
                              c.maxWebSocketQueue = 64 * 1024;
                            }};
};

TEST_F(ServerCore, RoutesAnswerByMethodAndPathWithExactSegmentsBeforeParameters) {
  struct Case {
    const char* method;
    const char* target;
    int status;
    const char* body;
  } cases[] = {
      {"GET", "/health", 200, R"({"status":"ok"})"},
      {"GET", "/items/42", 200, "item 42"},
      {"GET", "/items/a%20b?x=1", 200, "item a b"},
      {"GET", "/items/all", 200, "all"},
      {"POST", "/items/42", 405, nullptr},
      {"GET", "/nothing", 404, nullptr},
      {"GET", "/items/42/more", 404, nullptr},
      {"GET", "/throw", 500, R"({"status":false,"message":"internal error"})"},
  };
  // A null body in a case means that only the status is compared. Answers of 400 and above must
  // also carry "status":false, which covers the 404 and 405 cases that have no body listed.
  for (const Case& c : cases) {
    const st::HttpReply reply = st::Call(server.Port(), c.method, c.target);
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target;
    if (c.body) {
      EXPECT_EQ(reply.body, c.body) << c.target;
    }
    if (c.status >= 400) {
      EXPECT_NE(reply.body.find("\"status\":false"), std::string::npos) << c.target;
    }
  }
}

TEST_F(ServerCore, MalformedAndOversizedRequestsAreRefusedAndTheServerGoesOn) {
  // One byte over maxBodyBytes. The 4096-byte request further down sits exactly on the limit and
  // must pass, which pins the comparison from both sides.
  EXPECT_EQ(st::Call(server.Port(), "POST", "/echo", std::string(4097, 'x')).status, 413);
  EXPECT_EQ(st::RawCall(server.Port(), "NOT HTTP AT ALL\r\n\r\n").status, 400);
  EXPECT_EQ(st::RawCall(server.Port(), "GET /health HTTP/1.1\r\nHost: x\r\nX: " + std::string(20000, 'a') + "\r\n\r\n").status, 431);
  EXPECT_EQ(st::Call(server.Port(), "POST", "/echo", std::string(4096, 'x')).status, 200);
  EXPECT_EQ(st::Call(server.Port(), "GET", "/health").status, 200);
}

TEST_F(ServerCore, ATokenIsCheckedWithTheIdentityProviderFromTheHeaderOrTheQuery) {
  // The provider knows only the bare word "good", so the "b " in front has to be taken off before
  // Verify sees the token. The query form below carries the token alone.
  EXPECT_EQ(st::Call(server.Port(), "GET", "/me", "", {{"Authorization", "b good"}}).body, "ann");
  EXPECT_EQ(st::Call(server.Port(), "GET", "/me?token=good").body, "ann");
  EXPECT_EQ(st::Call(server.Port(), "GET", "/me", "", {{"Authorization", "b bad"}}).status, 401);
  EXPECT_EQ(st::Call(server.Port(), "GET", "/me").status, 401);
}

TEST_F(ServerCore, AWebSocketEndpointEchoesTextAndBinaryInOrderAndRefusesWithoutAToken) {
  st::WebSocketClient refused(server.Port(), "/echo");
  EXPECT_FALSE(refused.Connected());
  EXPECT_EQ(refused.RefusedStatus(), 401);

  st::WebSocketClient client(server.Port(), "/echo?token=good");
  ASSERT_TRUE(client.Connected());
  // The length is given explicitly because the first byte is zero; built from the literal alone,
  // the string would end there and be empty.
  const std::string binary("\x00\x01\xff", 3);
  for (int i = 0; i < 20; ++i) client.Send("m" + std::to_string(i), false);
  client.Send(binary, true);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(client.Receive()->data, "m" + std::to_string(i));
  auto last = client.Receive();
  ASSERT_TRUE(last);
  EXPECT_TRUE(last->binary);
  EXPECT_EQ(last->data, binary);
}

// The batch command hands over several messages between "before" and "after". A batch that fits
// must arrive complete between those two, and one that overfills the queue must cost the client
// its connection, not just a few messages.
TEST_F(ServerCore, ABatchOfSharedMessagesGoesOutWholeAndInOrderUnlessItOverfillsTheQueue) {
  struct Case {
    int count, size;
    bool fits;
  };
  const Case cases[] = {
      {0, 1, true},             // nothing: the next message follows straight on
      {1, 3, true},
      {40, 100, true},          // order within the batch and around it
      {8, 10 * 1024, false},    // 80 KiB at once: past the 64 KiB a client may have queued
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " x " << c.size);
    st::WebSocketClient client(server.Port(), "/echo?token=good");
    ASSERT_TRUE(client.Connected());
    client.Send("batch " + std::to_string(c.count) + " " + std::to_string(c.size), false);
    ASSERT_EQ(client.Receive()->data, "before");
    if (!c.fits) {
      // At most the message already being written gets out; then the client is closed.
      auto m = client.Receive();
      // Whether one message gets out depends on how far the writer had come when the queue
      // overflowed, so both outcomes are accepted. A second message is not.
      if (m) {
        EXPECT_FALSE(client.Receive());
      }
      // 1008 is the WebSocket code for a policy violation; here it tells the client that its queue
      // was over the limit.
      EXPECT_EQ(client.CloseCode(), 1008);
      continue;
    }
    for (int i = 0; i < c.count; ++i) {
      auto m = client.Receive();
      ASSERT_TRUE(m) << i;
      EXPECT_TRUE(m->binary);
      EXPECT_EQ(m->data, std::string(static_cast<size_t>(c.size), static_cast<char>(i))) << i;
    }
    EXPECT_EQ(client.Receive()->data, "after");
  }
}

// Runs the three ways of queueing a close in Echo. In each case all the messages must arrive
// first, then nothing more, and the code must be the module's own 4000 and not one chosen by the
// server.
TEST_F(ServerCore, AModuleClosesAWebSocketClientOnlyAfterWhatItQueuedBeforeHasGoneOut) {
  struct Case {
    int count, size;
    const char* how;
  };
  const Case cases[] = {
      {0, 1, "each"},          // nothing queued: the close at once
      {1, 3, "each"},
      {50, 200, "each"},       // more than one write's worth waits behind the first
      {50, 200, "batch"},
      {50, 200, "staged"},
      {6, 10 * 1024, "each"},  // 60 KiB: near the 64 KiB a client may have queued, still whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " x " << c.size << " " << c.how);
    st::WebSocketClient client(server.Port(), "/echo?token=good");
    ASSERT_TRUE(client.Connected());
    client.Send("close " + std::to_string(c.count) + " " + std::to_string(c.size) + " " + c.how, false);
    for (int i = 0; i < c.count; ++i) {
      auto m = client.Receive();
      ASSERT_TRUE(m) << "message " << i << " of " << c.count << " was dropped by the close";
      EXPECT_EQ(m->data, std::string(static_cast<size_t>(c.size), static_cast<char>(i))) << i;
    }
    EXPECT_FALSE(client.Receive());
    EXPECT_EQ(client.CloseCode(), 4000);
  }
}

// A client speaking the frames by hand over a plain socket: what arrives together
// is all answered, and a frame against the rules closes that client alone.
class RawClient {
 public:
  // Connects and performs the upgrade by hand. A failed connect or an early end of the response
  // just leaves upgraded_ false, so a test must check Upgraded() before it exchanges frames.
  explicit RawClient(std::uint16_t port, int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connect, so the small buffer already limits the window this side offers when the
    // connection is made.
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A receive that waits five seconds fails, so a silent server makes a test fail and not hang.
    timeval wait{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    Write("GET /echo?token=good HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    std::string head;
    while (head.find("\r\n\r\n") == std::string::npos) {
      char c;
      // Reading one byte at a time stops exactly after the blank line. A larger read could swallow
      // the start of a frame sent right behind the response, and Next would then begin in the
      // middle of it.
      if (::recv(fd_, &c, 1, 0) != 1) return;
      head += c;
    }
    upgraded_ = head.rfind("HTTP/1.1 101", 0) == 0;
  }
  ~RawClient() { ::close(fd_); }
  bool Upgraded() const { return upgraded_; }
  // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this one; the
  // calling test runs on. Where the result matters to the caller, TryWrite returns it.
  void Write(const std::string& bytes) { ASSERT_TRUE(TryWrite(bytes)); }
  bool TryWrite(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
      // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it SIGPIPE
      // would end the test process, and the flood test writes until the server has hung up. send
      // may also take only part of the bytes, hence the loop.
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  // Builds a final frame with a 7-bit length, so the payload must be 125 bytes or shorter; no
  // extended length is written. Frame(1, "m0") gives 81 82, the mask 01 02 03 04, then 'm'^1 = 6c
  // and '0'^2 = 32.
  static std::string Frame(int op, const std::string& payload, bool masked = true) {
    std::string f{static_cast<char>(0x80 | op), static_cast<char>((masked ? 0x80 : 0) | payload.size())};
    const char mask[4] = {1, 2, 3, 4};
    if (masked) f.append(mask, 4);
    for (size_t i = 0; i < payload.size(); ++i) f += masked ? static_cast<char>(payload[i] ^ mask[i & 3]) : payload[i];
    return f;
  }
  // The next frame from the server (short ones only): its opcode and payload, or -1 when the socket ended.
  std::pair<int, std::string> Next() {
    unsigned char h[2];
    // A masked frame or a length of 126 or 127, which announces an extended length, also gives -1,
    // because this reader handles only short unmasked frames.
    if (!Exactly(h, 2) || (h[1] & 0x80) || (h[1] & 0x7f) > 125) return {-1, {}};
    std::string payload(h[1] & 0x7f, '\0');
    if (!Exactly(payload.data(), payload.size())) return {-1, {}};
    // Only the opcode is kept from the first byte; the FIN bit is dropped.
    return {h[0] & 0x0f, payload};
  }

 private:
  // recv may return fewer bytes than asked for, so it is repeated until n have come. For n = 0 it
  // succeeds without touching the socket, which is how an empty payload passes.
  bool Exactly(void* out, size_t n) {
    for (size_t got = 0; got < n;) {
      const ssize_t r = ::recv(fd_, static_cast<char*>(out) + got, n - got, 0);
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  }
  int fd_ = -1;
  bool upgraded_ = false;
};

TEST_F(ServerCore, FramesThatArriveTogetherAreAllAnsweredInOrderAndAFrameAgainstTheRulesClosesOnlyItsClient) {
  RawClient client(server.Port());
  ASSERT_TRUE(client.Upgraded());
  // Forty messages, a ping among them, and a message in two fragments, in one write.
  std::string burst;
  for (int i = 0; i < 40; ++i) {
    burst += RawClient::Frame(1, "m" + std::to_string(i));
    // Opcode 9 is a ping. It sits right after m20, so its pong must come between the echoes of m20
    // and m21.
    if (i == 20) burst += RawClient::Frame(9, "hi");
  }
  std::string fragments = RawClient::Frame(1, "frag");
  fragments[0] = 0x01;  // no FIN
  // Opcode 0 continues the message begun without FIN, and its own FIN ends it. The handler must
  // see one message, so a single "fragment" comes back.
  burst += fragments + RawClient::Frame(0, "ment");
  client.Write(burst);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(client.Next(), std::make_pair(1, "m" + std::to_string(i)));
    if (i == 20) {
      EXPECT_EQ(client.Next(), std::make_pair(10, std::string("hi")));  // the pong, in its place
    }
  }
  EXPECT_EQ(client.Next(), std::make_pair(1, std::string("fragment")));

  // A client closing is answered with its code, and the module hears of it.
  const int closedBefore = echo->closed;
  // A close frame starts with its code in network byte order: 0x0f 0xa0 is 15 * 256 + 160 = 4000.
  // The server must repeat the same two bytes.
  client.Write(RawClient::Frame(8, std::string("\x0f\xa0", 2)));
  const auto answer = client.Next();
  EXPECT_EQ(answer.first, 8);
  EXPECT_EQ(answer.second.substr(0, 2), std::string("\x0f\xa0", 2));
  EXPECT_EQ(client.Next().first, -1);
  // OnClose may run a little after the socket has ended, so the count is polled for about a second
  // before it is compared.
  for (int i = 0; i < 500 && echo->closed == closedBefore; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(echo->closed, closedBefore + 1);

  RawClient unmasked(server.Port());
  st::WebSocketClient good(server.Port(), "/echo?token=good");
  ASSERT_TRUE(unmasked.Upgraded());
  // Client frames must be masked, so this one breaks the protocol. The other client, connected
  // before it is sent, must still get its echo afterwards.
  unmasked.Write(RawClient::Frame(2, "no mask", false));
  const auto refusal = unmasked.Next();
  EXPECT_EQ(refusal.first, 8);
  EXPECT_EQ(refusal.second.substr(0, 2), std::string("\x03\xea", 2));  // 1002, a protocol error
  EXPECT_EQ(unmasked.Next().first, -1);
  ASSERT_TRUE(good.Send("still here", false));
  EXPECT_EQ(good.Receive()->data, "still here");
}

TEST_F(ServerCore, AClientThatPingsAndNeverReadsIsDroppedOnceItsAnswersFillItsQueue) {
  // The small receive buffer makes the unread pongs back up into the server sooner.
  RawClient flood(server.Port(), 4096);
  ASSERT_TRUE(flood.Upgraded());
  // 16 MiB of pings: far more answers than the sockets' buffers and the 64 KiB queue hold.
  std::string burst;
  // A ping here is 2 + 4 + 125 = 131 bytes, so one burst is 67072 bytes and 256 of them come to a
  // little over 16 MiB.
  for (int i = 0; i < 512; ++i) burst += RawClient::Frame(9, std::string(125, 'p'));
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(flood.TryWrite(burst)) << "the server stops reading only once it drops the client";
  // Its close cannot get out either: after the wait for it the socket is gone.
  bool dropped = false;
  // Waits up to ten seconds. A write can still succeed just after the peer has closed, before the
  // reset comes back, so one attempt would not prove anything.
  for (int i = 0; i < 200 && !dropped; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    dropped = !flood.TryWrite(RawClient::Frame(9, "p"));
  }
  EXPECT_TRUE(dropped);
  st::WebSocketClient good(server.Port(), "/echo?token=good");
  ASSERT_TRUE(good.Send("still here", false));
  EXPECT_EQ(good.Receive()->data, "still here");
}

TEST_F(ServerCore, AFaultingWebSocketHandlerClosesOnlyItsOwnClient) {
  st::WebSocketClient bad(server.Port(), "/echo?token=good");
  st::WebSocketClient good(server.Port(), "/echo?token=good");
  ASSERT_TRUE(bad.Connected() && good.Connected());
  bad.Send("throw", false);
  EXPECT_FALSE(bad.Receive());
  EXPECT_EQ(bad.CloseCode(), 1011);
  good.Send("still here", false);
  EXPECT_EQ(good.Receive()->data, "still here");
}

TEST_F(ServerCore, StopSaysGoingAwayToWebSocketClientsAndRestartServesTheSamePort) {
  st::WebSocketClient client(server.Port(), "/echo?token=good");
  ASSERT_TRUE(client.Connected());
  // Kept from before the stop, because the restarted server must come back on the same number and
  // the calls in between need it too.
  const auto port = server.Port();
  server.Stop();
  EXPECT_FALSE(client.Receive());
  EXPECT_EQ(client.CloseCode(), 1001);
  // Read without waiting: Stop must have delivered OnClose for the open client by the time it
  // returns.
  EXPECT_EQ(echo->closed.load(), 1);
  // Status 0 stands for no HTTP answer at all, as nothing listens on the port now.
  EXPECT_EQ(st::Call(port, "GET", "/health").status, 0);
  server.Start();
  EXPECT_EQ(server.Port(), port);
  EXPECT_EQ(st::Call(port, "GET", "/health").status, 200);
}

TEST(ServerTls, ServesTlsThatAClientTrustingTheLocalAuthorityVerifies) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const auto certs = std::filesystem::temp_directory_path() / ("df_certs_" + std::to_string(::getpid()));
  const server::LocalAuthority authority = server::MakeLocalAuthority(certs.string());
  EXPECT_EQ(std::filesystem::status(authority.keyFile).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  {
    // No module factory is given; /health is still there because the server registers it itself.
    // The enclosing block ends the server before the certificate directory is removed.
    server::TestServer tls(nullptr, [&](server::ServerConfig& c) {
      c.tlsCert = authority.certFile;
      c.tlsKey = authority.keyFile;
    });
    ASSERT_TRUE(tls.BaseUrl().starts_with("https://127.0.0.1:"));

    auto get = [&](const std::string& caFile) {
      http::CurlHttpClient client(http::CurlHttpClient::Options{caFile, 0});
      http::Request req;
      req.url = tls.BaseUrl() + "/health";
      std::optional<http::Response> out;
      client.Send(req, [&](const http::Response& r) { out = r; });
      // Send returns before the answer is there, and the callback fills out while Poll is being
      // called. After 5000 rounds without one, a default response is returned, which the refused
      // case expects to have status 0.
      for (int i = 0; i < 5000 && !out; ++i) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return out.value_or(http::Response{});
    };
    EXPECT_EQ(get(authority.caFile).status, 200);
    // Trusting only the system's authorities, the local certificate is refused.
    EXPECT_EQ(get("").status, 0);
  }
  std::filesystem::remove_all(certs);
}

TEST(RateLimiter, AllowsABurstThenRefillsAtTheRatePerKey) {
  server::RateLimiter limiter(3, 60);  // 3 at once, one a second after that
  // The time is passed into each call, so the test moves the clock by hand and never sleeps.
  const auto t0 = server::RateLimiter::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_FALSE(limiter.Allow("a", t0));
  // The bucket is empty at t0 and refills at 60 a minute, so the next request is possible one
  // second later.
  EXPECT_EQ(limiter.RetryAfterSeconds("a", t0), 1);
  EXPECT_TRUE(limiter.Allow("b", t0)) << "keys are independent";
  EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(1)));
  // The second that passed earned exactly one request, and the line above has spent it.
  EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(1)));
}

TEST(ServerArgs, ParsesTheOptionsAndRefusesBadOnes) {
  auto ok = server::ParseArgs(
      {"--port", "0", "--data", "/tmp/x", "--tls-cert", "c", "--tls-key", "k", "--step-timeout", "400", "--io-threads", "5", "--absent-after", "30000"});
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(ok.config.ioThreads, 5);
  EXPECT_EQ(ok.config.port, 0);
  EXPECT_EQ(ok.config.roomStepTimeoutMs, 400);
  EXPECT_EQ(ok.config.roomAbsentAfterMs, 30000);
  EXPECT_EQ(server::ParseArgs({}).config.roomAbsentAfterMs, 1000);
  EXPECT_EQ(ok.config.dataDir, "/tmp/x");
  EXPECT_TRUE(ok.config.UsesTls());
  const char* bad[][2] = {{"--port", "70000"}, {"--port", "x"}, {"--frob", "1"}, {"--tls-cert", "only"},
                          {"--step-timeout", "0"}, {"--step-timeout", "60001"}, {"--io-threads", "0"}, {"--io-threads", "65"},
                          {"--absent-after", "99"}, {"--absent-after", "600001"}, {"--absent-after", "1s"}};
  // Each pair is parsed alone, so the error must come from that pair. The values just outside the
  // ranges, such as 0 and 65 threads, pin both ends; "--tls-cert" fails because it has no key with
  // it.
  for (auto& b : bad) EXPECT_NE(server::ParseArgs({b[0], b[1]}).error, "") << b[0] << " " << b[1];
}

// --clock puts the server's wall clock at a UTC date-time, from where it runs on; the
// machine's clock is not touched. Only a whole UTC date-time is taken.
TEST(ServerArgs, TheClockStartsWhereItIsSetAndRunsOn) {
  const std::int64_t start = 1903903200;  // 2030-05-01T22:00:00Z
  const auto set = server::ParseArgs({"--clock", "2030-05-01T22:00:00"});
  ASSERT_EQ(set.error, "");
  const std::int64_t first = set.config.WallSeconds();
  // The parse and this look are moments apart, never a day.
  EXPECT_GE(first, start);
  EXPECT_LT(first, start + 86400);
  // WallMs is read after first was taken and is cut to whole seconds for the comparison, so an
  // equal value is fine and a smaller one would mean the clock went back.
  EXPECT_GE(set.config.WallMs() / 1000, first) << "it runs on, never back";
  EXPECT_EQ(server::ParseArgs({"--clock", "2030-05-01T22:00"}).error, "");
  EXPECT_EQ(server::ParseArgs({}).config.clockOffsetSeconds, 0) << "without it, the machine's clock";
  for (const char* bad : {"2030-05-01", "tomorrow", "2030-13-01T22:00", "22:00", ""})
    EXPECT_NE(server::ParseArgs({"--clock", bad}).error, "") << bad;
  EXPECT_NE(server::ParseArgs({"--clock"}).error, "");
}

}  // namespace

namespace {

// Deferred routes: the answer of /held comes when the test gives it, from its own thread.
class Held : public server::Module {
 public:
  std::string_view Name() const override { return "held"; }
  void Register(server::ModuleContext& context) override {
    auto& r = context.Routes();
    // The handler only stores the reply and returns, which frees the worker; the request stays
    // open until someone calls the reply. The lock is needed because this runs on a server thread
    // while the test waits on another.
    r.AddDeferred("GET", "/held", [this](const Request&, server::Reply reply) {
      std::lock_guard lock(mutex);
      replies.push_back(std::move(reply));
      arrived.notify_all();
    });
    // The reply is destroyed uncalled when the handler returns, and the client must still get a
    // 500.
    r.AddDeferred("GET", "/dropped", [](const Request&, server::Reply) {});
    r.AddDeferred("GET", "/refused", [](const Request&, server::Reply) -> void { throw std::runtime_error("secret detail"); });
    r.Add("GET", "/plain", [](const Request&) { return Response::Text(200, "plain"); });
  }
  // Gives up after ten seconds with an empty Reply, which the test checks before use. Otherwise it
  // hands out a copy, and the stored one stays in replies.
  server::Reply WaitForHeld() {
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(10), [this] { return !replies.empty(); });
    return replies.empty() ? server::Reply{} : replies.front();
  }

  std::mutex mutex;
  std::condition_variable arrived;
  std::vector<server::Reply> replies;
};

TEST(ServerDeferred, AWaitingRouteHoldsNoWorkerAndIsAnsweredOnceFromAnyThread) {
  // A plain pointer to a module the server owns, taken before the unique_ptr is moved away. It is
  // valid only while s lives.
  Held* held = nullptr;
  server::TestServer s(
      [&](const server::ServerConfig&) {
        std::vector<std::unique_ptr<server::Module>> m;
        auto module = std::make_unique<Held>();
        held = module.get();
        m.push_back(std::move(module));
        return m;
      },
      [](server::ServerConfig& c) { c.workerThreads = 1; });
  st::HttpReply late;
  // Call blocks until the answer comes, so it needs a thread of its own. late may be read only
  // after the join.
  std::thread waiting([&] { late = st::Call(s.Port(), "GET", "/held"); });
  const server::Reply reply = held->WaitForHeld();
  ASSERT_TRUE(reply);
  // The only worker is free while /held waits.
  EXPECT_EQ(st::Call(s.Port(), "GET", "/plain").body, "plain");
  // Replies from a thread the server doesn't know. The second call must have no effect, so the
  // client sees "late".
  std::thread([reply] {
    reply(Response::Text(200, "late"));
    reply(Response::Text(200, "twice"));
  }).join();
  waiting.join();
  EXPECT_EQ(late.status, 200);
  EXPECT_EQ(late.body, "late");

  // A reply dropped uncalled, or a handler that throws, still answers.
  for (const char* target : {"/dropped", "/refused"}) {
    const st::HttpReply r = st::Call(s.Port(), "GET", target);
    EXPECT_EQ(r.status, 500) << target;
    EXPECT_EQ(r.body.find("secret"), std::string::npos) << target;
  }
}

}  // namespace
