#pragma once
// The menus as a player uses them, through the UI driver, against the real game
// backend (the server's modules in this process, on a free loopback port, in a
// temporary data folder). The client's requests are recorded on their way out, so a
// test can say what the client asked for; every answer is the server's own.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "servers/modules/all_modules.h"
#include "tests/menus/backend_fixture.h"
#include "tests/server_harness/match_seats.h"
#include "tests/server_harness/test_server.h"

// Sends through curl and keeps what was sent, by its address under the API base.
class RecordingHttpClient : public http::HttpClient {
 public:
  void SetBase(std::string base) { base_ = std::move(base); }
  http::RequestId Send(http::Request request, http::Completion done) override {
    fakes::RecordedRequest r;
    r.method = std::string(http::MethodName(request.method));
    r.target = request.url.starts_with(base_) ? request.url.substr(base_.size()) : request.url;
    const std::size_t q = r.target.find('?');
    r.path = r.target.substr(0, q);
    r.query = q == std::string::npos ? "" : r.target.substr(q + 1);
    for (const auto& h : request.headers) r.headers.emplace_back(h.name, h.value);
    r.body = request.body;
    const bool hold = !holdPath_.empty() && r.path == holdPath_;
    const std::string path = r.path;
    sent_.push_back(std::move(r));
    if (hold) {
      // Lost on the way: never sent, never answered.
      holdPath_.clear();
      held_ = std::move(request);
      return ++heldIds_;
    }
    if (auto given = given_.find(path); given != given_.end()) {
      // Answered by the test as a server could, at the next poll.
      http::Response answer;
      answer.state = http::RequestState::Finished;
      answer.status = 200;
      answer.body = std::move(given->second);
      given_.erase(given);
      givenAnswers_.emplace_back(std::move(done), std::move(answer));
      return ++heldIds_;
    }
    return curl_.Send(std::move(request), [this, path, done = std::move(done)](const http::Response& answer) {
      answers_.emplace_back(path, answer.body);
      done(answer);
    });
  }
  // The next request to that path is answered with `body` (status 200) instead of the server.
  void AnswerNext(std::string path, std::string body) { given_[std::move(path)] = std::move(body); }
  // The server's answers to that path, in the order they came.
  std::vector<std::string> AnswersTo(std::string_view path) const {
    std::vector<std::string> out;
    for (const auto& [p, body] : answers_)
      if (p == path) out.push_back(body);
    return out;
  }
  // The next request to that path (under the API base) is kept here and never answered.
  void HoldNext(std::string path) { holdPath_ = std::move(path); }
  const std::optional<http::Request>& Held() const { return held_; }
  http::RequestId Download(http::DownloadRequest request, http::Progress progress, http::Completion done) override {
    return curl_.Download(std::move(request), std::move(progress), std::move(done));
  }
  void Cancel(http::RequestId id) override { curl_.Cancel(id); }
  void Poll() override {
    curl_.Poll();
    auto given = std::move(givenAnswers_);
    givenAnswers_.clear();
    for (auto& [done, answer] : given) done(answer);
  }
  std::size_t InFlight() const override { return curl_.InFlight() + givenAnswers_.size(); }

  std::vector<fakes::RecordedRequest> RequestsTo(std::string_view path) const {
    std::vector<fakes::RecordedRequest> out;
    for (const auto& r : sent_)
      if (r.path == path) out.push_back(r);
    return out;
  }

 private:
  std::string base_;
  std::string holdPath_;
  std::optional<http::Request> held_;
  http::RequestId heldIds_ = 1'000'000;
  std::map<std::string, std::string> given_;                           // path -> the answer the test gives
  std::vector<std::pair<http::Completion, http::Response>> givenAnswers_;  // delivered at the next poll
  std::vector<std::pair<std::string, std::string>> answers_;          // path, body of each server answer
  http::CurlHttpClient curl_;
  std::vector<fakes::RecordedRequest> sent_;
};

class RealBackendMenuTest : public LoopbackMenuTest {
 protected:
  static constexpr const char* kPassword = "secret-77";

  void SetUp() override {
    MenuTest::SetUp();
    APIManager::ResetToken();
    settings.DEV_SERVER_BASEURL = backend.BaseUrl() + "/api";
    settings.PROD_SERVER_BASEURL = backend.BaseUrl() + "/api";
    client.SetBase(settings.PROD_SERVER_BASEURL);
    services = ClientServices::Start(loop.runtime, client, settings);
    driver.Frames();
  }
  void TearDown() override {
    loop.runtime.DestroyImmediate(&services->Owner());
    APIManager::ResetToken();
    MenuTest::TearDown();
  }

  // One call to the server outside the client, answered before it returns.
  nlohmann::json Call(http::Method method, const std::string& path, const http::FormFields& form = {},
                      const std::string& token = "") {
    http::Request request;
    request.method = method;
    request.url = backend.BaseUrl() + "/api" + path;
    if (!form.empty()) request.SetForm(form);
    if (!token.empty()) request.SetHeader("Authorization", "Bearer " + token);
    std::optional<http::Response> answer;
    direct.Send(request, [&](const http::Response& r) { answer = r; });
    for (int i = 0; i < 1000 && !answer; ++i) {
      direct.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!answer) return {};
    return nlohmann::json::parse(answer->body, nullptr, false);
  }
  // A new account on the server; its session token.
  std::string NewPlayer(const std::string& name, const std::string& country = "Kenya") {
    const auto made = Call(http::Method::Post, "/auth/registerWithTavrim",
                           {{"userName", name}, {"password", kPassword}, {"confirmPassword", kPassword},
                            {"countryOfRecidence", country}, {"gender", "Female"}, {"whatsapp", "+254712345678"}});
    const auto login = Call(http::Method::Post, "/auth/loginwithTavrin", {{"userName", name}, {"password", kPassword}});
    if (!login.is_object() || !login.contains("data")) {
      ADD_FAILURE() << "no session for " << name << ": " << made.dump() << " / " << login.dump();
      return {};
    }
    return tokens[name] = login["data"].value("token", std::string());
  }
  // A player's account number, from the session the fixture opened for it.
  std::int64_t AccountId(const std::string& name) {
    const auto me = Call(http::Method::Get, "/auth/checkAuthentication", {}, tokens[name]);
    return me.is_object() && me.contains("data") ? std::stoll(me["data"].value("_id", std::string("0"))) : 0;
  }
  // Buys an entry for a card with a player's session; the server's answer.
  nlohmann::json Buy(const std::string& token, const std::string& card) {
    return Call(http::Method::Post, "/purchaseBet", {{"mode", "wallet"}, {"gameId", card}}, token);
  }
  // A player whose session is open, as after a log-in.
  void SignIn(const std::string& name = "ann", const std::string& country = "Kenya") {
    const std::string token = NewPlayer(name, country);
    ASSERT_FALSE(token.empty()) << "no session for " << name;
    PlayerSettings::Login(name, kPassword);
    PlayerSettings::SetIsLoggedIn(true);
    PlayerSettings::SetIsGuest(false);
    PlayerSettings::SetCountry(country);
    APIManager::SetToken("b " + token);
  }
  // A finished match on a card: both players seated in a room of their own, the match made
  // by the first, settled by the server (as its replay of the room would), then reported.
  // A paid card needs both players' entries bought before.
  void PlayMatch(const std::string& token, const std::string& one, const std::string& two, const std::string& card,
                 int goalsOne, int goalsTwo, const std::string& matchType = "oneononeBet") {
    const std::string room = "table-room-" + std::to_string(++rooms);
    seats->Seat(room, AccountId(one), AccountId(two));
    const auto made = Call(http::Method::Post, "/createNewMatch",
                           {{"playerOneUserName", one}, {"playerTwoUserName", two}, {"oneonone", card},
                            {"matchType", matchType}, {"roomName", room}},
                           token);
    ASSERT_TRUE(made.contains("data")) << made.dump();
    seats->Settle(room, goalsOne, goalsTwo);
    const std::string winner = goalsOne > goalsTwo ? one : goalsTwo > goalsOne ? two : "DRAW";
    const auto result = Call(http::Method::Post, "/updateoneononmatch",
                             {{"matchId", made["data"].value("_id", std::string())}, {"winnerName", winner},
                              {"playerOneGoal", std::to_string(goalsOne)}, {"playerTwoGoal", std::to_string(goalsTwo)},
                              {"matchDuration", "120"}, {"isGameValid", "true"}, {"oneonone", card}, {"roomName", room}},
                             token);
    ASSERT_EQ(result.value("status", false), true) << result.dump();
  }

  // Runs frames until the client sent `count` requests to `path` and their answers were shown.
  bool Answered(std::string_view path, std::size_t count = 1) {
    return RunUntil([&] { return client.RequestsTo(path).size() >= count; }) && RunUntil([&] { return !Loading(); });
  }

  std::map<std::string, std::string> tokens;  // each player's session, by name
  int rooms = 0;
  std::shared_ptr<server::TestSeats> seats = std::make_shared<server::TestSeats>();
  server::TestServer backend{server::WithSeats(server::AllModules, seats)};
  RecordingHttpClient client;
  http::CurlHttpClient direct;
  GlobalSettings settings;
  ClientServices* services = nullptr;
};
