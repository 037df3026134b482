// The offline runner's online mode: the whole command handed over to the online runner
// beside this program, so that a match on this machine loads no network code.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/discfootball-sim/online_run.h"

namespace {

constexpr const char* kOnlineRunner = "discfootball-sim-online";

// This process's own arguments, as it was started.
std::vector<std::string> OwnArguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (size_t at = 0; at < all.size();) {
    const size_t end = all.find('\0', at);
    args.push_back(all.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return args;
}

}  // namespace

int RunOnline(const OnlineRunOptions&) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path runner = self.parent_path() / kOnlineRunner;
  std::vector<std::string> args = OwnArguments();
  if (ec || args.empty()) {
    std::fprintf(stderr, "discfootball-sim: cannot find the online runner beside this program\n");
    return 1;
  }
  args[0] = runner.string();
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(runner.c_str(), argv.data());
  std::fprintf(stderr, "discfootball-sim: cannot start the online runner %s: %s\n", runner.c_str(), std::strerror(errno));
  return 1;
}
