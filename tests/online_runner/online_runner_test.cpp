// Two match runner processes play a whole match through the real server (game
// backend and rooms) on a loopback port; one side is killed mid-match and
// restarted, rejoins, replays the log and ends on the same checksum.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "servers/modules/all_modules.h"
#include "tests/fakes/child_process.h"
#include "tests/server_harness/test_server.h"

namespace {

// A runner process playing in `room` as the next free throwaway player of `home`.
std::unique_ptr<fakes::ChildProcess> Runner(uint16_t port, const std::string& room, const std::filesystem::path& home) {
  return std::make_unique<fakes::ChildProcess>(
      std::vector<std::string>{DF_SIM_RUNNER, "--online", "127.0.0.1:" + std::to_string(port), "--room", room, "--slot", "auto", "--seed", "5"},
      std::map<std::string, std::string>{{"DF_DATA_DIR", (home / "data").string()}, {"DF_KEY_DIR", (home / "keys").string()}});
}

class OnlineRunners : public ::testing::Test {
 protected:
  // The runners play as fast as they can (500 steps a second, inputs two steps ahead): on a loaded
  // machine a side held up past the usual 50 ms step time-out would lose its turns as if gone.
  OnlineRunners() : server_(server::AllModules, [](server::ServerConfig& c) { c.roomStepTimeoutMs = 1000; }) {
    home_ = std::filesystem::temp_directory_path() / ("df-online-" + std::to_string(getpid()));
    std::filesystem::create_directories(home_);
  }
  ~OnlineRunners() override { std::filesystem::remove_all(home_); }

  server::TestServer server_;
  std::filesystem::path home_;
};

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

}  // namespace
