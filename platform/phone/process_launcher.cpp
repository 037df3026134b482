#include "platform/phone/process_launcher.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace phone {
namespace {

// Only async-signal-safe calls between fork and exec: the caller may have threads.
[[noreturn]] void ExecOrReport(char* const* argv, int reportFd) {
  execvp(argv[0], argv);
  const int code = errno;
  [[maybe_unused]] const ssize_t written = write(reportFd, &code, sizeof code);
  _exit(127);
}

}  // namespace

std::optional<std::string> LaunchDetached(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return "no program to start";
  std::vector<std::string> copies(argv);
  std::vector<char*> args;
  for (auto& arg : copies) args.push_back(arg.data());
  args.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::string("pipe: ") + std::strerror(errno);

  // Fork twice so the program is adopted by init and never left as our zombie.
  const pid_t child = fork();
  if (child < 0) {
    const int code = errno;
    close(report[0]);
    close(report[1]);
    return std::string("fork: ") + std::strerror(code);
  }
  if (child == 0) {
    close(report[0]);
    const pid_t grandchild = fork();
    if (grandchild == 0) ExecOrReport(args.data(), report[1]);
    if (grandchild < 0) {
      const int code = errno;
      [[maybe_unused]] const ssize_t written = write(report[1], &code, sizeof code);
    }
    _exit(0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The write end closes on a successful exec, so this read ends at once or with an errno.
  int code = 0;
  ssize_t got;
  do {
    got = read(report[0], &code, sizeof code);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  if (got == static_cast<ssize_t>(sizeof code)) return "cannot start " + argv[0] + ": " + std::strerror(code);
  return std::nullopt;
}

}  // namespace phone
