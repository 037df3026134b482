// Start-up: wall time from the game's process start to its first drawn frame of the
// log-in page, as a new player sees it (an empty data folder, headless, 1280x720, no
// server), median of several starts, against the goal of 50 ms. The game is told by a
// one-step script to wait for "Log in"; it reports the step passed as soon as the frame
// showing it has been drawn. Beside it: a process that does nothing (what any start costs
// on this machine) and the game's whole run to its exit.

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kGoalMs = 50;
int kRuns = 15;

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Run {
  double shownMs = -1;  // until `until` was read from its output (or -1)
  double exitMs = -1;
  bool ok = false;
};

// Starts `args` with `env` added, its output read until a line holds `until` (empty: none).
Run Start(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& until) {
  Run out;
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return out;
  const double start = NowMs();
  const pid_t pid = ::fork();
  if (pid < 0) return out;
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string seen;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<size_t>(n));
    if (out.shownMs < 0 && !until.empty() && seen.find(until) != std::string::npos) out.shownMs = NowMs() - start;
  }
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  out.exitMs = NowMs() - start;
  out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && (until.empty() || out.shownMs >= 0);
  if (!out.ok) std::fprintf(stderr, "bench_startup: %s ended with %d: %s\n", args[0].c_str(), status, seen.c_str());
  return out;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main() {
  if (const char* runs = std::getenv("BENCH_RUNS"); runs && std::atoi(runs) >= 1) kRuns = std::atoi(runs);
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path bin = fs::read_symlink("/proc/self/exe", ec).parent_path();
  const std::string game = (bin / "discfootball").string();
  const char* content = std::getenv("DF_CONTENT_DIR");
  const std::string contentDir = fs::absolute(content && *content ? content : "content", ec).string();
  const fs::path dir = fs::temp_directory_path() / ("bench_startup-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string script = (dir / "login.script").string();
  std::ofstream(script) << "wait-text \"Log in\" 30\n";

  std::vector<double> nothing, shown, exited;
  int code = 0;
  for (int i = 0; i < kRuns; ++i) {
    const Run empty = Start({"/bin/true"}, {}, "");
    if (empty.ok) nothing.push_back(empty.exitMs);
    // A new player each time: an empty data folder of its own.
    const fs::path data = dir / ("player" + std::to_string(i));
    fs::create_directories(data / "keys");
    const Run run = Start({game, "--headless", "--size", "1280x720", "--script", script},
                          {"DF_DATA_DIR=" + data.string(), "DF_KEY_DIR=" + (data / "keys").string(),
                           "DF_CONTENT_DIR=" + contentDir},
                          "steps passed");
    fs::remove_all(data, ec);
    if (!run.ok) {
      code = 1;
      break;
    }
    shown.push_back(run.shownMs);
    exited.push_back(run.exitMs);
  }
  fs::remove_all(dir, ec);
  std::printf("start-up: the game started as a new player (headless, 1280x720, no server), median of %d starts' wall time\n",
              kRuns);
  std::printf("  a process that does nothing (/bin/true)      %7.2f ms\n", Median(nothing));
  std::printf("  the game until its process has ended         %7.2f ms\n", Median(exited));
  const double ms = Median(shown);
  if (ms >= 0)
    std::printf("  %-44s %7.2f ms   goal < %.0f ms   %s\n", "the first drawn frame of the log-in page", ms, kGoalMs,
                ms < kGoalMs ? "met" : "not met");
  return code;
}
