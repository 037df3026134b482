/*
 * Gives each test a fresh manager, settings with test addresses and a data directory of its own.
 * SetUp clears the state shared between managers before building one, and TearDown undoes it. Ok
 * and Failed build callbacks that write what arrived into an Outcome.
 */
#pragma once
// A manager wired to the scripted HTTP client and the recording environment.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "client/api/api_manager.h"
#include "client/api/data_saver.h"
#include "client/api/fake_api_environment.h"
#include "tests/fake_http/fake_http_client.h"

class ApiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.DEV_SERVER_BASEURL = "https://dev.test/api";
    settings.PROD_SERVER_BASEURL = "https://prod.test/api";
    settings.wassengerUrl = "https://gateway.test/v1/messages";
    settings.wassengerToken = "gateway-key-0123456789";
    settings.wassengerGroupId = "group-9";
    // The token and the public IP are static and outlive a manager, so a former test's values
    // would carry over.
    APIManager::ResetToken();
    APIManager::_publicIP.clear();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name make the path differ per test; leftovers of an earlier run are deleted.
    dataDir = std::filesystem::temp_directory_path() /
              ("df_api_" + std::string(test->test_suite_name()) + "_" + test->name());
    std::filesystem::remove_all(dataDir);
    env.dataPath = dataDir.string();
    api = std::make_unique<APIManager>(http, env, settings);
  }
  void TearDown() override {
    api.reset();
    std::filesystem::remove_all(dataDir);
    APIManager::ResetToken();
  }

  // What reached the caller.
  struct Outcome {
    std::optional<std::string> ok, failed;
  };
  // The callback keeps a reference to the Outcome, which must therefore outlive the answer.
  template <typename T>
  OnAnswer<T> Ok(Outcome& o, std::function<std::string(const T&)> show) {
    return [&o, show](const T& value) { o.ok = show(value); };
  }
  OnFailed Failed(Outcome& o) {
    return [&o](const std::string& text) { o.failed = text; };
  }

  std::filesystem::path dataDir;
  GlobalSettings settings;
  http::FakeHttpClient http;
  FakeApiEnvironment env;
  std::unique_ptr<APIManager> api;
};
