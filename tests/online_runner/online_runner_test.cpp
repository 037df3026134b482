// Two match runner processes play a whole match through the real server (game
// backend and rooms) on a loopback port; one side is killed mid-match and
// restarted, rejoins, replays the log and ends on the same checksum; and a
// hundred seeded pairs end on the result the server's own replay settled.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "servers/modules/all_modules.h"
#include "tests/fakes/child_process.h"
#include "tests/server_harness/test_client.h"
#include "tests/fakes/fake_game_server.h"
#include "tests/server_harness/test_server.h"

namespace {

// A runner process playing in `room` as the next free throwaway player of `home`.
std::unique_ptr<fakes::ChildProcess> Runner(uint16_t port, const std::string& room, const std::filesystem::path& home,
                                            const std::string& seed = "5", std::vector<std::string> more = {}) {
  std::vector<std::string> argv{DF_SIM_RUNNER, "--online", "127.0.0.1:" + std::to_string(port), "--room", room, "--slot", "auto", "--seed", seed};
  argv.insert(argv.end(), more.begin(), more.end());
  return std::make_unique<fakes::ChildProcess>(
      argv,
      std::map<std::string, std::string>{{"DF_DATA_DIR", (home / "data").string()}, {"DF_KEY_DIR", (home / "keys").string()}});
}

class OnlineRunners : public ::testing::Test {
 protected:
  // The runners play as fast as they can (500 steps a second, inputs two steps ahead): on a loaded
  // machine a side held up past the usual 50 ms step time-out would lose its turns as if gone.
  // Each side registers a throwaway player, logs in and connects, all from this one address.
  // Forty sides start at once: at the usual password cost their 80 hashes queue on the
  // server's few hashing threads, which yield to every side already playing, and on a
  // loaded machine the last registrations wait past the runner's 30 s bound on a call.
  // What is checked here is the match, not the hashing or the store's durability: a cheap
  // cost keeps the queue short, and without a sync per commit the accounts, sessions and
  // results of a batch do not wait on each other's disk writes under the one write lock.
  OnlineRunners()
      : server_(server::AllModules, [](server::ServerConfig& c) {
          c.durableSync = false;
          c.roomStepTimeoutMs = 1000;
          c.registrationsPerHour = 1000;
          c.loginAttemptsPerMinute = 1000;
          c.maxConnectionsPerAddress = 1000;
          c.passwordPasses = 1;
          c.passwordMemoryKiB = 64;
        }) {
    home_ = std::filesystem::temp_directory_path() / ("df-online-" + std::to_string(getpid()));
    std::filesystem::create_directories(home_);
  }
  ~OnlineRunners() override { std::filesystem::remove_all(home_); }

  server::TestServer server_;
  std::filesystem::path home_;
};

TEST(OnlineRunnerAnswers, AnAnswerThatIsNoRegistrationEndsInOneShortClearLine) {
  struct Case {
    const char* what;
    fakes::ScriptedReply reply;
  } cases[] = {
      {"a status of \"ok\"", fakes::ScriptedReply::Json(R"({"status":"ok","message":"welcome"})")},
      {"a status of 1", fakes::ScriptedReply::Json(R"({"status":1})")},
      {"a 4 MB refusal", fakes::ScriptedReply::Text(std::string(4u << 20, 'x'), 500)},
      {"not JSON", fakes::ScriptedReply::Text("<html>\x01\x02</html>", 200)},
  };
  const auto home = std::filesystem::temp_directory_path() / ("df-online-answers-" + std::to_string(getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(home);
    fakes::FakeGameServer backend;
    backend.Route("POST", "/api/auth/registerWithTavrim", c.reply);
    auto runner = Runner(backend.Port(), "r", home);
    EXPECT_EQ(runner->Exit(), 1);
    std::size_t printed = 0;
    for (const std::string& line : runner->Lines()) printed += line.size();
    const std::string all = ::testing::PrintToString(runner->Lines());
    EXPECT_NE(all.find("registration failed"), std::string::npos) << all.substr(0, 2000);
    EXPECT_EQ(all.find("unexpected error"), std::string::npos) << all.substr(0, 2000);
    EXPECT_LT(printed, 2000u) << "a big answer is shown by its beginning only";
  }
  std::filesystem::remove_all(home);
}

TEST_F(OnlineRunners, TwoProcessesPlayAWholeMatchAndPrintTheSameResult) {
  auto a = Runner(server_.Port(), "duel", home_), b = Runner(server_.Port(), "duel", home_);
  EXPECT_NE(a->WaitFor("joined"), b->WaitFor("joined"));  // slot 0 and slot 1
  const std::string resultA = a->WaitFor("result: "), resultB = b->WaitFor("result: ");
  ASSERT_FALSE(resultA.empty()) << ::testing::PrintToString(a->Lines());
  EXPECT_EQ(resultA, resultB) << ::testing::PrintToString(b->Lines());
  EXPECT_EQ(a->Exit(), 0) << ::testing::PrintToString(a->Lines());
  EXPECT_EQ(b->Exit(), 0) << ::testing::PrintToString(b->Lines());
}

TEST_F(OnlineRunners, AKilledSideRestartsRejoinsAndEndsOnTheSameChecksum) {
  auto a = Runner(server_.Port(), "duel", home_), b = Runner(server_.Port(), "duel", home_);
  const std::string slotB = b->WaitFor("joined");
  ASSERT_FALSE(b->WaitFor("step 500").empty()) << ::testing::PrintToString(b->Lines());
  b->Kill();
  // The same command again: it takes back the killed side's account and place.
  b = Runner(server_.Port(), "duel", home_);
  EXPECT_EQ(b->WaitFor("joined"), slotB) << ::testing::PrintToString(b->Lines());
  const std::string resultA = a->WaitFor("result: "), resultB = b->WaitFor("result: ");
  ASSERT_FALSE(resultA.empty()) << ::testing::PrintToString(a->Lines());
  EXPECT_EQ(resultA, resultB) << ::testing::PrintToString(b->Lines());
  EXPECT_EQ(a->Exit(), 0) << ::testing::PrintToString(a->Lines());
  EXPECT_EQ(b->Exit(), 0) << ::testing::PrintToString(b->Lines());
}

// Pairs of sides play seeded matches side by side; each pair's result line is the server's
// settled one, from its own replay of the room's inputs.
TEST_F(OnlineRunners, AHundredSeededPairsEndOnTheResultTheServerSettled) {
  namespace st = server::testing;
  const uint16_t port = server_.Port();
  const auto reg = st::Call(port, "POST", "/api/auth/registerWithTavrim",
                            "userName=umpire&password=pw-umpire-1&confirmPassword=pw-umpire-1&countryOfRecidence=Kenya",
                            {{"Content-Type", "application/x-www-form-urlencoded"}});
  ASSERT_NE(reg.body.find("\"status\":true"), std::string::npos) << reg.body;
  const auto login = st::Call(port, "POST", "/api/auth/loginwithTavrin", R"({"userName":"umpire","password":"pw-umpire-1"})",
                              {{"Content-Type", "application/json"}});
  const nlohmann::json j = nlohmann::json::parse(login.body, nullptr, false);
  ASSERT_TRUE(j.contains("data") && j["data"].contains("token")) << login.body;
  const std::string token = j["data"]["token"].get<std::string>();
  const auto outcome = [&](const std::string& room) {
    // The referee settles on a thread of its own: with ten matches at once in a sanitizer build it may be seconds behind.
    for (int i = 0; i < 6000; ++i) {
      const auto r = st::Call(port, "GET", "/observer/outcome?room=" + room, "", {{"Authorization", token}});
      const nlohmann::json o = nlohmann::json::parse(r.body, nullptr, false);
      if (r.status == 200 && o.contains("outcome")) return o["outcome"].get<std::string>();
      usleep(10000);
    }
    return std::string();
  };
  constexpr int kPairs = 100, kAtOnce = 20;
  int agreed = 0;
  for (int from = 0; from < kPairs; from += kAtOnce) {
    std::vector<std::pair<std::unique_ptr<fakes::ChildProcess>, std::unique_ptr<fakes::ChildProcess>>> pairs;
    for (int seed = from; seed < from + kAtOnce; ++seed) {
      const std::string room = "seeded-" + std::to_string(seed), s = std::to_string(seed + 1);
      const std::vector<std::string> quick{"--goals", "1", "--steps-per-second", "2000", "--quiet"};
      pairs.emplace_back(Runner(port, room, home_ / room, s, quick), Runner(port, room, home_ / room, s, quick));
    }
    for (int i = 0; i < kAtOnce; ++i) {
      auto& [a, b] = pairs[static_cast<size_t>(i)];
      const std::string room = "seeded-" + std::to_string(from + i);
      const std::string lineA = a->WaitFor("result: "), lineB = b->WaitFor("result: ");
      ASSERT_FALSE(lineA.empty()) << room << ": " << ::testing::PrintToString(a->Lines()) << " / "
                                  << ::testing::PrintToString(b->Lines());
      EXPECT_EQ(lineA, lineB) << room;
      EXPECT_EQ(outcome(room), lineA) << room;
      agreed += lineA == lineB && outcome(room) == lineA;
      EXPECT_EQ(a->Exit(), 0) << ::testing::PrintToString(a->Lines());
      EXPECT_EQ(b->Exit(), 0) << ::testing::PrintToString(b->Lines());
    }
  }
  EXPECT_EQ(agreed, kPairs);
}

}  // namespace
