#pragma once
// The game's API client and log-in session against a server on loopback, over real
// sockets: the client's files in a fresh folder, no token and no player around each
// test, and the main loop's poll run until an answer arrived.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/api/auth_manager.h"
#include "platform/http/curl_http_client.h"
#include "tests/api_support/fake_api_environment.h"
#include "tests/fakes/poll_until.h"

namespace fakes {

template <class Client = http::CurlHttpClient>
class ApiClientTest : public ::testing::Test {
 protected:
  // The client against `baseUrl` (the ".../api" root), its files kept in `folder`.
  void StartClient(const std::string& baseUrl, const std::filesystem::path& folder) {
    dataDir = folder;
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    env.dataPath = dataDir.string();
    APIManager::ResetToken();
    MainUser::ResetPlayerData();
    settings.DEV_SERVER_BASEURL = baseUrl;
    api = std::make_unique<APIManager>(client, env, settings);
    auth = std::make_unique<AuthManager>(*api, env);
  }
  void TearDown() override {
    auth.reset();
    api.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    APIManager::ResetToken();
    MainUser::ResetPlayerData();
  }

  // The main loop: polls until `done` (bounded, so a fault fails instead of hanging).
  template <typename Done>
  void LoopUntil(Done done) {
    EXPECT_TRUE(PollUntil([&] { client.Poll(); }, done));
  }
  void LoopUntilIdle() {
    LoopUntil([&] { return client.InFlight() == 0; });
    client.Poll();
  }

  Client client;
  GlobalSettings settings;
  FakeApiEnvironment env;
  std::filesystem::path dataDir;
  std::unique_ptr<APIManager> api;
  std::unique_ptr<AuthManager> auth;
};

}  // namespace fakes
