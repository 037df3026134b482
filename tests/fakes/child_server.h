#pragma once
// discfootball-server as a child process of a test, on a data folder of the test's
// and a loopback port (0: a free one); its first line of output names the port, so
// a start again on the same folder and port is the same server back.

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/fakes/child_process.h"

namespace fakes {

class ChildServer {
 public:
  ChildServer(const std::string& binary, const std::string& dataDir, std::uint16_t port, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv{binary, "--data", dataDir, "--port", std::to_string(port), "--quiet"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    process_ = std::make_unique<ChildProcess>(argv);
    const std::string line = process_->WaitFor("discfootball-server listening on", std::chrono::seconds(60));
    const std::size_t colon = line.rfind(':');
    if (colon != std::string::npos) port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
  }
  ~ChildServer() { Kill(SIGTERM); }
  ChildServer(const ChildServer&) = delete;
  ChildServer& operator=(const ChildServer&) = delete;

  // 0 when it did not start.
  std::uint16_t Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Sends `signal` and waits for the server to end.
  void Kill(int signal) { process_->Kill(signal); }
  std::vector<std::string> Lines() const { return process_->Lines(); }

 private:
  std::unique_ptr<ChildProcess> process_;
  std::uint16_t port_ = 0;
};

}  // namespace fakes
