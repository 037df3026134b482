#pragma once
// A program the test starts beside itself, with its output (stdout and stderr
// together) read line by line. Started with posix_spawn: the test process runs
// server threads, and a forked child that allocated before exec could hang on a
// lock one of them held. The child keeps none of the test's descriptors (the
// server's sockets among them). Every wait is bounded: a child that does not end
// is killed and the wait says so.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fakes {

class ChildProcess {
 public:
  // `env` is added to (or replaces in) the test's own environment. Without `capture` the
  // child writes to the test's own output (nothing to read, nothing to fill up).
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env = {}, bool capture = true) {
    int out[2] = {-1, -1};
    if (argv.empty() || (capture && pipe2(out, O_CLOEXEC) != 0)) return;
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
      const char* eq = std::strchr(*e, '=');
      if (!eq || !env.count(std::string(*e, static_cast<size_t>(eq - *e)))) vars.emplace_back(*e);
    }
    for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
    std::vector<std::string> args = argv;
    std::vector<char*> argp, envp;
    for (std::string& a : args) argp.push_back(a.data());
    for (std::string& v : vars) envp.push_back(v.data());
    argp.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (capture) {
      posix_spawn_file_actions_adddup2(&actions, out[1], 1);
      posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argp.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (!capture) return;
    close(out[1]);
    fd_ = out[0];
  }
  ~ChildProcess() {
    Kill();
    if (fd_ >= 0) close(fd_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }

  // Reads until a line starting with `prefix` (returned), the end of the output or `limit`.
  std::string WaitFor(const std::string& prefix, std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      for (; seen_ < lines_.size(); ++seen_)
        if (lines_[seen_].rfind(prefix, 0) == 0) return lines_[seen_++];
      if (fd_ < 0 || std::chrono::steady_clock::now() >= until) return {};
      ReadSome(200);
    }
  }

  // The exit code; -1 when it did not end within `limit` (then it is killed) or ended by a signal.
  int Exit(std::chrono::seconds limit = std::chrono::seconds(60)) {
    if (pid_ <= 0) return -1;
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= until) {
        Kill();
        lines_.push_back("(still running after " + std::to_string(limit.count()) + " s: killed)");
        return -1;
      }
      // Keep the pipe drained: a child blocked on a full pipe would never end.
      if (fd_ < 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      else ReadSome(50);
    }
    pid_ = -1;
    while (fd_ >= 0 && ReadSome(0)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Sends `signal` and waits for the child to end.
  void Kill(int signal = SIGKILL) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Every line read so far, and what is left after the last newline.
  std::vector<std::string> Lines() const {
    std::vector<std::string> all = lines_;
    if (!buffer_.empty()) all.push_back(buffer_);
    return all;
  }

 private:
  // Waits up to `waitMs` for output and keeps its whole lines; false when nothing came.
  bool ReadSome(int waitMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(fd_, chunk, sizeof chunk);
    if (n <= 0) {
      close(fd_);
      fd_ = -1;
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
    for (size_t cut; (cut = buffer_.find('\n')) != std::string::npos;) {
      lines_.push_back(buffer_.substr(0, cut));
      buffer_.erase(0, cut + 1);
    }
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  std::string buffer_;
  std::vector<std::string> lines_;
  size_t seen_ = 0;  // lines WaitFor has looked at
};

}  // namespace fakes
