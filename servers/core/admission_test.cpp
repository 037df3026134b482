// Admission under attack: one address holding connections open, a full server,
// large bodies without a session and a flood of work, each against the real
// listener on loopback. The attacker uses another loopback address (127.0.0.2)
// than the honest client (127.0.0.1), as two machines would.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "servers/core/admission.h"
#include "servers/core/config.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

using server::Request;
using server::Response;
namespace st = server::testing;

// A raw TCP connection from a chosen loopback address.
class Socket {
 public:
  Socket(std::uint16_t port, const char* from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval wait{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Socket() { ::close(fd_); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  bool Connected() const { return connected_; }
  void Send(const std::string& bytes) { (void)::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  // Everything until the server closes (or 10 s of silence).
  std::string ReadAll() {
    std::string out;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return out;
      out.append(buffer, static_cast<size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

const std::string kHalfRequest = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

class Tokens : public server::IdentityProvider {
 public:
  std::optional<server::Identity> Verify(std::string_view token) override {
    if (token == "good") return server::Identity{7, "ann"};
    return std::nullopt;
  }
};

// /upload takes large bodies, /echo small ones; /block holds its worker until opened.
class Gate : public server::Module {
 public:
  std::string_view Name() const override { return "gate"; }
  void Register(server::ModuleContext& context) override {
    context.SetIdentities(std::make_shared<Tokens>());
    auto& r = context.Routes();
    r.Add("POST", "/upload", [](const Request& q) { return Response::Text(200, std::to_string(q.body.size())); }, true);
    r.Add("POST", "/echo", [](const Request& q) { return Response::Text(200, std::to_string(q.body.size())); });
    r.Add("GET", "/block", [this](const Request&) {
      std::unique_lock lock(mutex);
      ++blocked;
      changed.notify_all();
      changed.wait(lock, [this] { return open; });
      return Response::Text(200, "done");
    });
  }
  void WaitBlocked(int n) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return blocked >= n; });
  }
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
  std::mutex mutex;
  std::condition_variable changed;
  int blocked = 0;
  bool open = false;
};

server::ModuleFactory WithGate(Gate** gate) {
  return [gate](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    auto module = std::make_unique<Gate>();
    if (gate) *gate = module.get();
    m.push_back(std::move(module));
    return m;
  };
}

std::optional<std::string> HeaderOf(const st::HttpReply& reply, std::string_view name) {
  for (const auto& [key, value] : reply.headers)
    if (key == name) return value;
  return std::nullopt;
}

TEST(Admission, HalfSentRequestsFromOneAddressLeaveTheServerToEveryoneElse) {
  dflog::Capture log;
  server::TestServer s(WithGate(nullptr), [](server::ServerConfig& c) {
    c.maxConnections = 100;
    c.maxConnectionsPerAddress = 50;
    c.headerTimeout = std::chrono::seconds(1);
  });
  std::vector<std::unique_ptr<Socket>> attack;
  for (int i = 0; i < 300; ++i) {
    attack.push_back(std::make_unique<Socket>(s.Port(), "127.0.0.2"));
    ASSERT_TRUE(attack.back()->Connected()) << i;
    attack.back()->Send(kHalfRequest);
  }
  // Another address is served, again and again, while the attack holds its share.
  for (int i = 0; i < 5; ++i) {
    const st::HttpReply health = st::Call(s.Port(), "GET", "/health");
    EXPECT_EQ(health.status, 200) << i;
  }
  // Past its share the attacker is told to come back later.
  const std::string refused = attack.back()->ReadAll();
  EXPECT_TRUE(refused.starts_with("HTTP/1.1 429")) << refused;
  EXPECT_NE(refused.find("Retry-After: "), std::string::npos) << refused;
  // The ones it holds end at the header's deadline, unanswered.
  EXPECT_EQ(attack.front()->ReadAll(), "");
  // 250 refusals, a line or two in the log, not one a socket.
  int lines = 0;
  for (const auto& line : log.Lines()) lines += line.text.find("connections refused") != std::string::npos;
  EXPECT_GE(lines, 1);
  EXPECT_LE(lines, 3);
}

TEST(Admission, PastTheServersCapANewConnectionIsAnswered503WithRetryAfter) {
  server::TestServer s(WithGate(nullptr), [](server::ServerConfig& c) {
    c.maxConnections = 20;
    c.maxConnectionsPerAddress = 1000;
  });
  std::vector<std::unique_ptr<Socket>> idle;
  for (int i = 0; i < 20; ++i) {
    idle.push_back(std::make_unique<Socket>(s.Port(), "127.0.0.3"));
    ASSERT_TRUE(idle.back()->Connected());
  }
  // Each of them is taken by a session before the next check (the cap counts sessions).
  for (int i = 0; i < 100 && st::Call(s.Port(), "GET", "/health").status == 200; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const st::HttpReply full = st::Call(s.Port(), "GET", "/health");
  EXPECT_EQ(full.status, 503);
  EXPECT_TRUE(HeaderOf(full, "Retry-After")) << full.body;
  EXPECT_NE(full.body.find("full"), std::string::npos) << full.body;
  idle.clear();
  bool served = false;
  for (int i = 0; i < 200 && !served; ++i) {
    served = st::Call(s.Port(), "GET", "/health").status == 200;
    if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(served) << "the server takes connections again once they close";
}

TEST(Admission, ALargeBodyIsReadOnlyOnARouteThatTakesOneAndOnlyForALiveSession) {
  server::TestServer s(WithGate(nullptr), [](server::ServerConfig& c) {
    c.maxOpenBodyBytes = 16 * 1024;
    c.maxBodyBytes = 1024 * 1024;
  });
  const std::string small(16 * 1024, 'x'), large(100 * 1024, 'x');
  struct Case {
    const char* target;
    const std::string& body;
    const char* authorization;
    int status;
  } cases[] = {
      {"/echo", small, nullptr, 200},       {"/echo", large, nullptr, 413},  {"/echo", large, "b good", 413},
      {"/upload", small, nullptr, 200},     {"/upload", large, nullptr, 413}, {"/upload", large, "b forged", 413},
      {"/upload", large, "Bearer good", 200}, {"/upload", large, "b good", 200},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> headers;
    if (c.authorization) headers.emplace_back("Authorization", c.authorization);
    const st::HttpReply reply = st::Call(s.Port(), "POST", c.target, c.body, headers);
    EXPECT_EQ(reply.status, c.status) << c.target << " " << c.body.size() << " " << (c.authorization ? c.authorization : "-");
    if (c.status == 200) {
      EXPECT_EQ(reply.body, std::to_string(c.body.size()));
    }
  }
}

TEST(Admission, PastTheWorkersQueueARequestIsAnswered503WithRetryAfterAndTheRestAreServed) {
  Gate* gate = nullptr;
  server::TestServer s(WithGate(&gate), [](server::ServerConfig& c) {
    c.workerThreads = 1;
    c.maxQueuedRequests = 2;
  });
  std::thread first([&] { EXPECT_EQ(st::Call(s.Port(), "GET", "/block").status, 200); });
  gate->WaitBlocked(1);
  // The one worker is held: of four more, two wait in the queue and two are refused at once.
  std::vector<st::HttpReply> replies(4);
  std::atomic<int> refused{0};
  std::vector<std::thread> more;
  for (std::size_t i = 0; i < replies.size(); ++i) {
    more.emplace_back([&, i] {
      replies[i] = st::Call(s.Port(), "GET", "/block");
      if (replies[i].status == 503) ++refused;
    });
  }
  for (int i = 0; i < 1000 && refused.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  gate->Open();
  first.join();
  for (auto& t : more) t.join();
  int served = 0;
  for (const auto& r : replies) {
    if (r.status == 503) {
      EXPECT_TRUE(HeaderOf(r, "Retry-After"));
    } else {
      EXPECT_EQ(r.status, 200);
      ++served;
    }
  }
  EXPECT_EQ(refused.load(), 2);
  EXPECT_EQ(served, 2);
  EXPECT_EQ(st::Call(s.Port(), "GET", "/health").status, 200);
}

TEST(Admission, TheConnectionCapLeavesTheDescriptorLimitAReserve) {
  struct Case {
    int configured;
    std::uint64_t limit;
    int cap;
  } cases[] = {
      {2000, 1024, 864},   // the common soft limit: 960 past the reserve, less a tenth
      {2000, 1048576, 2000},
      {100, 1024, 100},
      {2000, 50, 16},      // hardly any descriptors: a few connections still
  };
  for (const Case& c : cases) EXPECT_EQ(server::ConnectionCap(c.configured, c.limit), c.cap) << c.configured << " " << c.limit;
  // Refused connections being told so take the tenth left aside.
  EXPECT_EQ(server::RefusalBudget(1024), 96);
  EXPECT_EQ(server::RefusalBudget(128), 6);
  EXPECT_EQ(server::RefusalBudget(20000), 256);
  EXPECT_EQ(server::RefusalBudget(50), 4);
}

TEST(Admission, RefusalsAreLoggedOnceAWindowWithTheirCount) {
  dflog::Capture log;
  server::RefusalLog refusals(std::chrono::seconds(10));
  const auto t0 = server::RefusalLog::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 500; ++i) refusals.Refused("full", t0 + std::chrono::milliseconds(i));
  refusals.Refused("per address", t0 + std::chrono::seconds(1));
  refusals.Flush(t0 + std::chrono::seconds(5));  // within the window: nothing yet
  refusals.Flush(t0 + std::chrono::seconds(11));
  refusals.Flush(t0 + std::chrono::seconds(30));  // nothing left to say
  std::vector<std::string> lines;
  for (const auto& line : log.Lines())
    if (line.text.find("connections refused") != std::string::npos) lines.push_back(line.text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "connections refused: 1 (full)");
  EXPECT_EQ(lines[1], "connections refused: 499 (full), 1 (per address)");
}

TEST(Admission, AnAddressHasItsShareOfSlotsAndGetsThemBackWhenTheyClose) {
  server::AddressSlots slots(2);
  auto a = slots.Take("a");
  auto b = slots.Take("a");
  EXPECT_TRUE(a && b);
  EXPECT_FALSE(slots.Take("a"));
  EXPECT_TRUE(slots.Take("b")) << "another address has its own share";
  b.reset();
  EXPECT_EQ(slots.Open("a"), 1);
  EXPECT_TRUE(slots.Take("a"));
}

TEST(Admission, TheLimitsAreSettingsOfTheCommandLine) {
  const auto ok = server::ParseArgs({"--max-connections", "300", "--max-per-address", "20", "--register-limit", "5",
                                     "--login-limit", "7", "--backup", "/tmp/b.sqlite"});
  EXPECT_EQ(ok.error, "");
  EXPECT_EQ(ok.config.maxConnections, 300);
  EXPECT_EQ(ok.config.maxConnectionsPerAddress, 20);
  EXPECT_EQ(ok.config.registrationsPerHour, 5);
  EXPECT_EQ(ok.config.loginAttemptsPerMinute, 7);
  EXPECT_EQ(ok.backUpTo.value_or(""), "/tmp/b.sqlite");
  const char* bad[][2] = {{"--max-connections", "0"}, {"--max-per-address", "x"}, {"--register-limit", "-1"},
                          {"--login-limit", ""}, {"--restore", nullptr}};
  for (auto& b : bad) {
    std::vector<std::string> args{b[0]};
    if (b[1]) args.emplace_back(b[1]);
    EXPECT_NE(server::ParseArgs(args).error, "") << b[0];
  }
}

}  // namespace

namespace {

// Out of descriptors the server stops accepting for a while, says so once, and takes the
// waiting connections once descriptors are free again. The server runs in a child process
// of its own whose every descriptor the child takes first, so that each accept fails so.
TEST(Admission, OutOfDescriptorsTheServerPausesAcceptingOnceAndAnswersTheWaitingConnectionsAfter) {
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child: no test macros here, only what it tells the parent and its exit code.
    ::close(toParent[0]);
    ::close(toChild[1]);
    const rlimit few{256, 256};
    if (::setrlimit(RLIMIT_NOFILE, &few) != 0) ::_exit(10);
    dflog::Capture log;
    int code = 0;
    {
      server::TestServer s(WithGate(nullptr), [](server::ServerConfig& c) { c.maxConnections = 1000; });
      std::vector<int> taken;
      for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) taken.push_back(fd);
      const std::uint16_t port = s.Port();
      if (::write(toParent[1], &port, sizeof port) != sizeof port) ::_exit(11);
      // The parent's connections wait in the backlog; the server cannot take them.
      bool paused = false;
      for (int i = 0; i < 3000 && !paused; ++i) {
        paused = log.Contains("accepting paused");
        if (!paused) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      for (int fd : taken) ::close(fd);
      char go = 0;
      if (::read(toChild[0], &go, 1) != 1) code = 12;
      s.Stop();
      int pauses = 0, resumes = 0;
      for (const auto& line : log.Lines()) {
        pauses += line.text.find("accepting paused") != std::string::npos;
        resumes += line.text.find("accepting again") != std::string::npos;
      }
      const int counts[2] = {pauses, resumes};
      if (::write(toParent[1], counts, sizeof counts) != sizeof counts) code = 13;
    }
    ::_exit(code);
  }
  // Only the child writes to the parent: a child that dies ends the parent's reads, not hangs them.
  ::close(toParent[1]);
  std::uint16_t port = 0;
  ASSERT_EQ(::read(toParent[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  std::vector<std::unique_ptr<Socket>> waiting;
  for (int i = 0; i < 6; ++i) {
    waiting.push_back(std::make_unique<Socket>(port, "127.0.0.1"));
    ASSERT_TRUE(waiting.back()->Connected()) << i;
    waiting.back()->Send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  }
  for (size_t i = 0; i < waiting.size(); ++i) {
    const std::string answer = waiting[i]->ReadAll();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << i << ": " << answer;
  }
  const char go = 1;
  ASSERT_EQ(::write(toChild[1], &go, 1), 1);
  int counts[2] = {-1, -1};
  EXPECT_EQ(::read(toParent[0], counts, sizeof counts), static_cast<ssize_t>(sizeof counts));
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(counts[0], 1) << "the pause is said once, not once an accept";
  EXPECT_GE(counts[1], 1) << "and the end of it";
  for (int fd : {toParent[0], toChild[0], toChild[1]}) ::close(fd);
}

}  // namespace
