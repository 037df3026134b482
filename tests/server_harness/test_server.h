#pragma once
// The real server in the test's own process: on a free loopback port, in a
// fresh temporary data folder that is removed at the end. Restart keeps the
// data folder (a new set of modules over the same files).
//
//   server::TestServer s(servers::AllModules);      // every module
//   server::TestServer s([] { return Modules(...); }); // just some
//   curl(s.BaseUrl() + "/health");  s.Restart();  s.Stop();

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "servers/core/config.h"
#include "servers/core/module.h"
#include "servers/core/server.h"

namespace server {

using ModuleFactory = std::function<std::vector<std::unique_ptr<Module>>(const ServerConfig&)>;

class TestServer {
 public:
  // `adjust` can change the settings (limits, TLS files) before each start.
  explicit TestServer(ModuleFactory modules, std::function<void(ServerConfig&)> adjust = {});
  ~TestServer();  // stops and removes the data folder
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::uint16_t Port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>" ("https" with TLS)
  const std::string& DataDir() const { return dataDir_; }
  bool Running() const { return server_ != nullptr; }

  void Stop();
  // Stops (when running) and starts again on the same data folder and port.
  void Restart();
  void Start();

 private:
  ModuleFactory modules_;
  std::function<void(ServerConfig&)> adjust_;
  std::string dataDir_;
  std::uint16_t port_ = 0;
  std::unique_ptr<Server> server_;
};

}  // namespace server
