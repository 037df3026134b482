// Two match runner processes play a whole match through the real server (game
// backend and rooms) on a loopback port; one side is killed mid-match and
// restarted, rejoins, replays the log and ends on the same checksum.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "servers/core/test_server.h"
#include "servers/modules/all_modules.h"

namespace {

// A runner process with its output read line by line.
class Runner {
 public:
  Runner(uint16_t port, const std::string& room, const std::filesystem::path& home) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      setenv("DF_DATA_DIR", (home / "data").c_str(), 1);
      setenv("DF_KEY_DIR", (home / "keys").c_str(), 1);
      const std::string where = "127.0.0.1:" + std::to_string(port);
      execl(DF_SIM_RUNNER, DF_SIM_RUNNER, "--online", where.c_str(), "--room", room.c_str(), "--slot", "auto", "--seed", "5",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    fd_ = out[0];
  }
  ~Runner() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }

  // Reads until a line starting with `prefix` (returned) or the end of output or of `limit`.
  std::string WaitFor(const std::string& prefix, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      for (size_t cut; (cut = buffer_.find('\n')) != std::string::npos;) {
        std::string line = buffer_.substr(0, cut);
        buffer_.erase(0, cut + 1);
        lines_.push_back(line);
        if (line.rfind(prefix, 0) == 0) return line;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 200) <= 0) continue;
      char chunk[512];
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer_.append(chunk, static_cast<size_t>(n));
    }
    return {};
  }
  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int Exit() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
  std::string buffer_;
  std::vector<std::string> lines_;
};

class OnlineRunners : public ::testing::Test {
 protected:
  OnlineRunners() : server_(server::AllModules) {
    home_ = std::filesystem::temp_directory_path() / ("df-online-" + std::to_string(getpid()));
    std::filesystem::create_directories(home_);
  }
  ~OnlineRunners() override { std::filesystem::remove_all(home_); }

  server::TestServer server_;
  std::filesystem::path home_;
};

TEST_F(OnlineRunners, TwoProcessesPlayAWholeMatchAndPrintTheSameResult) {
  Runner a(server_.Port(), "duel", home_), b(server_.Port(), "duel", home_);
  EXPECT_NE(a.WaitFor("joined"), b.WaitFor("joined"));  // slot 0 and slot 1
  const std::string resultA = a.WaitFor("result: "), resultB = b.WaitFor("result: ");
  ASSERT_FALSE(resultA.empty()) << ::testing::PrintToString(a.Lines());
  EXPECT_EQ(resultA, resultB);
  EXPECT_EQ(a.Exit(), 0);
  EXPECT_EQ(b.Exit(), 0);
}

TEST_F(OnlineRunners, AKilledSideRestartsRejoinsAndEndsOnTheSameChecksum) {
  Runner a(server_.Port(), "duel", home_);
  auto b = std::make_unique<Runner>(server_.Port(), "duel", home_);
  const std::string slotB = b->WaitFor("joined");
  ASSERT_FALSE(b->WaitFor("step 500").empty()) << ::testing::PrintToString(b->Lines());
  b->Kill();
  // The same command again: it takes back the killed side's account and place.
  b = std::make_unique<Runner>(server_.Port(), "duel", home_);
  EXPECT_EQ(b->WaitFor("joined"), slotB);
  const std::string resultA = a.WaitFor("result: "), resultB = b->WaitFor("result: ");
  ASSERT_FALSE(resultA.empty()) << ::testing::PrintToString(a.Lines());
  EXPECT_EQ(resultA, resultB) << ::testing::PrintToString(b->Lines());
  EXPECT_EQ(a.Exit(), 0);
  EXPECT_EQ(b->Exit(), 0);
}

}  // namespace
