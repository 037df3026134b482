// The server as a process under a descriptor limit below its connection cap (the
// common soft limit of 1,024 against 2,000): it takes only the connections the
// limit leaves room for and answers the rest 503, instead of failing to accept
// them and spinning on the error.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "tests/fakes/child_process.h"
#include "tests/server_harness/test_client.h"

namespace {

namespace st = server::testing;

// Opens a connection to the loopback port from the local address `source`, which is the address
// the server sees. Returns the descriptor, which the caller has to close, or -1 when bind or
// connect fails.
int ConnectFrom(const char* source, std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, source, &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(port);
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The local port is left at zero, so the kernel picks a free one for each connection.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(ServerProcess, UnderADescriptorLimitItTakesWhatFitsAndAnswersTheRest503) {
  const auto dir = std::filesystem::temp_directory_path() / ("df_nofile_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // prlimit sets the soft and hard limit for the server process alone; the test's own descriptors
  // are unaffected. The high per-address limit keeps 150 connections from one address from being
  // refused on that ground first.
  fakes::ChildProcess child({"/usr/bin/prlimit", "--nofile=128:128", DF_SERVER_BINARY, "--data", dir.string(), "--port", "0",
                             "--max-per-address", "1000"});
  const std::string line = child.WaitFor("discfootball-server listening on", std::chrono::seconds(60));
  ASSERT_FALSE(line.empty());
  // Port 0 lets the system choose, so the real port is read from the digits after the last colon.
  const auto port = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));

  // More idle connections than the 128 descriptors could hold.
  std::vector<int> idle;
  for (int i = 0; i < 150; ++i) {
    const int fd = ConnectFrom("127.0.0.2", port);
    if (fd >= 0) idle.push_back(fd);
  }
  st::HttpReply full;
  // The server may still be working through the idle connections, so an answer other than 503 is
  // tried again, up to 200 times with 20 ms between.
  for (int i = 0; i < 200 && full.status != 503; ++i) {
    full = st::Call(port, "GET", "/health");
    if (full.status != 503) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(full.status, 503) << "a full server answers";
  bool retryAfter = false;
  for (const auto& [name, value] : full.headers) retryAfter = retryAfter || name == "Retry-After";
  EXPECT_TRUE(retryAfter);

  for (int fd : idle) ::close(fd);
  st::HttpReply health;
  // The server needs a moment to notice the closed connections, so a 503 here is retried as well.
  for (int i = 0; i < 300 && health.status != 200; ++i) {
    health = st::Call(port, "GET", "/health");
    if (health.status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(health.status, 200) << "and takes connections again once they close";

  int capLines = 0, pausedLines = 0;
  // Each line holding the text adds 1, so a message logged twice would show as 2.
  for (const std::string& l : child.Lines()) {
    capLines += l.find("at most 58 connections") != std::string::npos;
    pausedLines += l.find("accepting paused") != std::string::npos;
  }
  EXPECT_EQ(capLines, 1) << "the cap follows the descriptor limit, and says so";
  EXPECT_EQ(pausedLines, 0) << "no connection was left to fail its accept";
  child.Kill(SIGTERM);
  std::filesystem::remove_all(dir);
}

}  // namespace
