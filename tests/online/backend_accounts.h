#pragma once
// Players of the game backend for the online tests: registered the way the game
// registers, logged in for a session token as a bare client would be.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/server_harness/test_client.h"

namespace onlinetest {

inline constexpr const char* kPassword = "pw-1234";

// Registers `name` (in Kenya) with kPassword; the server's answer when it is not a yes.
inline std::string Register(uint16_t port, const std::string& name, const std::string& gender = "male") {
  const auto reply = server::testing::Call(port, "POST", "/api/auth/registerWithTavrim",
                                           "userName=" + name + "&password=" + kPassword + "&confirmPassword=" + kPassword +
                                               "&countryOfRecidence=Kenya&gender=" + gender,
                                           {{"Content-Type", "application/x-www-form-urlencoded"}});
  return reply.body.find("\"status\":true") == std::string::npos ? reply.body : std::string();
}

// A fresh session token of `name`; empty when the log-in is refused.
inline std::string SessionToken(uint16_t port, const std::string& name) {
  const auto login = server::testing::Call(port, "POST", "/api/auth/loginwithTavrin",
                                           R"({"userName":")" + name + R"(","password":")" + kPassword + R"("})",
                                           {{"Content-Type", "application/json"}});
  const nlohmann::json j = nlohmann::json::parse(login.body, nullptr, false);
  return j.contains("data") && j["data"].contains("token") ? j["data"]["token"].get<std::string>() : std::string();
}

}  // namespace onlinetest
