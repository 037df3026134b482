// Registration, log-in and sessions over the wire.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "servers/game/backend.h"
#include "servers/game/game_module.h"
#include "tests/server_harness/test_client.h"
#include "tests/server_harness/test_server.h"

namespace {

namespace st = server::testing;
using nlohmann::json;

// Each test gets its own server with only the game module and a clock moved by hand. The clock is
// declared before the server because the server's options read it; members are destroyed in
// reverse order, so it also outlives the server.
class Accounts : public ::testing::Test {
 protected:
  std::int64_t clock = 1'800'000'000;
  server::TestServer server{[this](const server::ServerConfig&) {
    std::vector<std::unique_ptr<server::Module>> m;
    game::GameOptions options;
    // Reads the fixture's clock at each call, so a test ends a session by adding seconds instead
    // of waiting.
    options.now = [this] { return clock; };
    options.sessionLifetime = std::chrono::seconds(3600);
    m.push_back(std::make_unique<game::GameModule>(options));
    return m;
  }};

  // The values go into the form body as they are, so a caller must percent-encode special
  // characters itself. An empty confirm repeats the password, which is the ordinary case.
  st::HttpReply Register(const std::string& name, const std::string& password, const std::string& confirm = "") {
    return st::Call(server.Port(), "POST", "/api/auth/registerWithTavrim",
                    "userName=" + name + "&password=" + password + "&confirmPassword=" +
                        (confirm.empty() ? password : confirm) + "&countryOfRecidence=Kenya&gender=male&whatsapp=%2B2547&uid=d.1",
                    {{"Content-Type", "application/x-www-form-urlencoded"}});
  }
  // Sends JSON where Register sends a form, so between them the two helpers cover both kinds of
  // body.
  st::HttpReply LogIn(const std::string& name, const std::string& password) {
    return st::Call(server.Port(), "POST", "/api/auth/loginwithTavrin",
                    json{{"userName", name}, {"password", password}, {"fcmToken", ""}, {"uid", "d.1"},
                         {"loginType", "mobile"}, {"idempotentKey", "k"}}
                        .dump(),
                    {{"Content-Type", "application/json"}});
  }
  // Parses without exceptions: a body that is not JSON gives a discarded value.
  static json Body(const st::HttpReply& r) { return json::parse(r.body, nullptr, false); }
};

TEST_F(Accounts, ARegisteredPlayerLogsInAndTheTokenNamesThePlayer) {
  EXPECT_EQ(Body(Register("ann", "secret1"))["status"], true);
  // Logs in with another case than it registered. The answer below must carry "ann", the stored
  // spelling, and not the one typed here.
  const st::HttpReply login = LogIn("ANN", "secret1");
  ASSERT_EQ(login.status, 200);
  const json data = Body(login)["data"];
  EXPECT_EQ(data["userName"], "ann");
  EXPECT_EQ(data["countryOfRecidence"], "Kenya");
  EXPECT_FALSE(data.contains("password"));
  const std::string token = data["token"];
  EXPECT_GE(token.size(), 40u);
  const json taken = Body(st::Call(server.Port(), "GET", "/api/auth/checkUsernameAvailability/ann"));
  EXPECT_EQ(taken["status"], false);
  EXPECT_EQ(taken["message"], "User name is taken");
  EXPECT_EQ(Body(st::Call(server.Port(), "GET", "/api/auth/checkUsernameAvailability/bob"))["data"]["isAvailable"], true);
}

TEST_F(Accounts, RegistrationRefusesTakenNamesMismatchedPasswordsAndBadNames) {
  // The first case below relies on this account being there.
  Register("ann", "secret1");
  // The HTTP status and the body's "status" are checked apart, because a taken name or a bad
  // password answers 200 with false, while a malformed name answers 400.
  struct Case {
    std::string name, password, confirm;
    int status;
    bool ok;
  } cases[] = {
      {"Ann", "secret1", "", 200, false},        // taken, whatever the case
      {"bob", "secret1", "secret2", 200, false},  // confirmation differs
      {"bob", "short", "", 200, false},
      {"ab", "secret1", "", 400, false},
      {std::string(40, 'x'), "secret1", "", 400, false},
      {"b%01b", "secret1", "", 400, false},       // control character
      {"bob%27%3B%20DROP%20TABLE%20players%3B--", "secret1", "", 200, true},
  };
  // The last case decodes to a 27-byte name with a quote and semicolons, within the limit of 32.
  // It must be accepted, since the name reaches the database as a bound value and not as part of
  // the statement.
  for (const Case& c : cases) {
    const st::HttpReply r = Register(c.name, c.password, c.confirm);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(Body(r)["status"], c.ok) << c.name << " " << r.body;
  }
  EXPECT_EQ(LogIn("ann", "secret1").status, 200) << "the players table is still there";
}

TEST_F(Accounts, AWrongPasswordIsRefusedAndRepeatedAttemptsAreLimited) {
  Register("ann", "secret1");
  const json wrong = Body(LogIn("ann", "nope"));
  EXPECT_EQ(wrong["status"], false);
  EXPECT_FALSE(wrong.contains("data"));
  // Counts the 429 answers among twelve more wrong guesses. The exact limit comes from the
  // server's configuration, so the test asks only that it is reached.
  int limited = 0;
  for (int i = 0; i < 12; ++i) limited += LogIn("ann", "nope").status == 429;
  EXPECT_GT(limited, 0);
}

TEST_F(Accounts, ALogInElsewhereOrTheEndOfItsLifetimeEndsASession) {
  Register("ann", "secret1");
  const std::string first = Body(LogIn("ann", "secret1"))["data"]["token"];
  // Opening the second session revokes the first, so the first token must fail from here on
  // although its lifetime has hardly begun.
  const std::string second = Body(LogIn("ann", "secret1"))["data"]["token"];
  EXPECT_NE(first, second);
  auto check = [&](const std::string& token) {
    return st::Call(server.Port(), "GET", "/api/auth/checkAuthentication", "", {{"Authorization", "b " + token}});
  };
  const st::HttpReply old = check(first);
  EXPECT_EQ(old.status, 401);
  EXPECT_NE(Body(old)["message"].get<std::string>().find("already logged in"), std::string::npos)
      << "the client's way back to its log-in page";
  EXPECT_EQ(Body(check(second))["data"]["userName"], "ann");
  // The lifetime is 3600 seconds: at 3599 the session still holds, and two more make 3601, past
  // its end.
  clock += 3599;
  EXPECT_EQ(check(second).status, 200);
  clock += 2;
  EXPECT_EQ(check(second).status, 401);
  // An empty token is refused before any session is looked up.
  EXPECT_EQ(check("").status, 401);
}

TEST(AccountsUnderLoad, AFullHashingQueueAnswersBusyAtOnce) {
  // A hashing queue of length 0 takes no job, so this needs no real load to reach the busy answer.
  server::TestServer busy(
      [](const server::ServerConfig&) {
        std::vector<std::unique_ptr<server::Module>> m;
        m.push_back(std::make_unique<game::GameModule>());
        return m;
      },
      [](server::ServerConfig& c) { c.hashingQueue = 0; });
  const st::HttpReply signup = st::Call(busy.Port(), "POST", "/api/auth/registerWithTavrim",
                                        "userName=ann&password=secret1&confirmPassword=secret1&countryOfRecidence=Kenya",
                                        {{"Content-Type", "application/x-www-form-urlencoded"}});
  // No player "ann" exists here. Log-in still sends an unknown name to the hashing pool, so it
  // meets the full queue just as the registration does.
  const st::HttpReply login = st::Call(busy.Port(), "POST", "/api/auth/loginwithTavrin",
                                       json{{"userName", "ann"}, {"password", "secret1"}}.dump(),
                                       {{"Content-Type", "application/json"}});
  for (const st::HttpReply& r : {signup, login}) {
    EXPECT_EQ(r.status, 503) << r.body;
    EXPECT_NE(r.body.find("busy"), std::string::npos) << r.body;
    bool retryAfter = false;
    for (const auto& [name, value] : r.headers) retryAfter = retryAfter || (name == "Retry-After" && value == "1");
    EXPECT_TRUE(retryAfter);
  }
}

// A hashing thread runs at a low priority; were it to store the account or the session
// itself, a starved one would hold the store's write lock while every other write waited.
TEST(AccountsUnderLoad, WhatFollowsAHashingIsStoredAtTheOrdinaryPriority) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const auto folder = std::filesystem::temp_directory_path() / ("df_after_hashing_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // On Linux each thread has its own niceness, so the thread's id is passed and the answer is for
  // whichever thread calls this.
  const auto niceness = [] { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); };
  const int ordinary = niceness();
  {
    game::Backend backend(folder.string(), server::ServerConfig{}, game::GameOptions{});
    // -100 lies outside the range of niceness values, so a stage that never ran cannot pass for
    // one that did.
    std::atomic<int> hashedAt{-100}, storedAt{-100};
    std::promise<int> answered;
    // The outer closure runs as the hashing stage and the one it returns as the storing stage;
    // each notes the niceness of its own thread.
    game::OnHashingPool(
        backend, game::Backend::kLogIns, [&](server::Response r) { answered.set_value(r.status); },
        [&] {
          hashedAt = niceness();
          return game::AfterHashing([&] {
            storedAt = niceness();
            return game::Plain({{"status", true}});
          });
        });
    auto status = answered.get_future();
    // Waiting with a time limit makes a lost answer fail the test; get() alone would wait for
    // ever.
    ASSERT_EQ(status.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(status.get(), 200);
    // The hashing pool asks for a niceness of 5. From an ordinary 0 that gives 5, while a process
    // already running at 10 is expected to stay at 10.
    EXPECT_EQ(hashedAt.load(), std::max(ordinary, 5)) << "the hashing itself yields";
    EXPECT_EQ(storedAt.load(), ordinary) << "the store is written at the ordinary priority";
  }
  std::filesystem::remove_all(folder);
}

// `discfootball-server --content DIR` is where the game backend finds its seed data.
TEST(SeedData, TheServersContentFolderHoldsTheSeed) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("df_seed_" + std::to_string(::getpid()));
  fs::create_directories(root / "content" / "server");
  fs::create_directories(root / "data");
  // The second backend gets a data folder of its own, so nothing stored by the first can influence
  // it.
  fs::create_directories(root / "data2");
  {
    std::ifstream shipped(std::string(DF_SOURCE_CONTENT) + "/server/seed.json");
    json seed = json::parse(shipped);
    // A changed value in the copied seed shows which file was read: a backend that fell back on
    // the shipped folder would not return 4321.
    seed["startingBalance"] = 4321;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the backend opens it.
    std::ofstream(root / "content" / "server" / "seed.json") << seed.dump();
  }
  server::ServerConfig config;
  config.contentDir = (root / "content").string();
  {
    game::Backend backend((root / "data").string(), config, game::GameOptions{});
    backend.SeedIfEmpty();
    EXPECT_EQ(backend.StartingBalance(), 4321);
  }
  // A folder given in the configuration is used even if it does not exist. The backend must fail
  // on it and not turn to another content folder.
  config.contentDir = (root / "missing").string();
  {
    game::Backend backend((root / "data2").string(), config, game::GameOptions{});
    try {
      backend.SeedIfEmpty();
      ADD_FAILURE() << "a content folder without seed data was accepted";
    } catch (const std::exception& e) {
      // The error has to name the folder, so that whoever starts the server can see which path was
      // wrong.
      EXPECT_NE(std::string(e.what()).find((root / "missing").string()), std::string::npos) << e.what();
    }
  }
  fs::remove_all(root);
}

}  // namespace
