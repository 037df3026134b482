/*
 * Runs a real server inside the test's process, on a temporary folder whose name joins the process
 * id and a counter. Start builds the config and modules and remembers the port it got; Stop
 * destroys the server but keeps folder and port, so Restart comes back on both. The destructor
 * stops the server before it deletes the files.
 */
#include "tests/server_harness/test_server.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace server {

namespace {
std::atomic<int> counter{0};
}

TestServer::TestServer(ModuleFactory modules, std::function<void(ServerConfig&)> adjust)
    : modules_(std::move(modules)), adjust_(std::move(adjust)) {
  dataDir_ = (std::filesystem::temp_directory_path() /
              ("df_server_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                 .string();
  std::filesystem::remove_all(dataDir_);
  Start();
}

TestServer::~TestServer() {
  Stop();
  std::error_code ignored;
  std::filesystem::remove_all(dataDir_, ignored);
}

void TestServer::Start() {
  if (server_) return;
  ServerConfig config;
  config.dataDir = dataDir_;
  config.port = port_;
  config.quiet = true;
  config.workerThreads = 4;
  if (adjust_) adjust_(config);
  // The port of a stopped server can take a moment to be free again.
  for (int attempt = 0;; ++attempt) {
    auto s = std::make_unique<Server>(config, modules_ ? modules_(config) : std::vector<std::unique_ptr<Module>>{});
    try {
      s->Start();
      server_ = std::move(s);
      break;
    } catch (const std::runtime_error&) {
      // Only a fixed port is worth waiting for: with port 0 the first failure is thrown, otherwise
      // the 51st, after 50 pauses of 20 ms.
      if (port_ == 0 || attempt >= 50) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  port_ = server_->Port();
}

void TestServer::Stop() {
  if (!server_) return;
  server_->Stop();
  server_.reset();
}

void TestServer::Restart() {
  Stop();
  Start();
}

std::uint16_t TestServer::Port() const { return port_; }

std::string TestServer::BaseUrl() const {
  return server_ ? server_->BaseUrl() : "http://127.0.0.1:" + std::to_string(port_);
}

}  // namespace server
