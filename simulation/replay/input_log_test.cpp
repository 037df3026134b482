#include "simulation/replay/input_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <cstdio>

#include <unistd.h>

namespace replay {
namespace {

InputLog SampleLog() {
  InputLog log;
  log.UpdateRate = 30;
  log.AllSlotsLocal = false;
  log.Config = {1, 2, 3, 4, 5};
  log.Players = {{0, 0, 7, {9, 8, 7}}, {1, 12, 8, {}}};
  LoggedStep idle;
  idle[1].Present = false;
  log.Steps.assign(100, idle);
  log.Steps[40][0].Command = {3, 0, 1, 0, 0, 0};
  log.Steps[41][1] = {90, 25, true, {}};
  log.Checksums.assign(log.Steps.size(), 0);
  for (size_t i = 0; i < log.Checksums.size(); ++i) log.Checksums[i] = 0x0123456789abcdefULL * (i + 1);
  return log;
}

TEST(InputLogTest, RoundTripsEveryField) {
  const InputLog log = SampleLog();
  const InputLogReadResult back = ReadInputLog(WriteInputLog(log));
  ASSERT_TRUE(back.Log) << back.Error;
  EXPECT_EQ(*back.Log, log);
}

TEST(InputLogTest, IdleStepsAreStoredAsRuns) {
  InputLog log;
  log.Steps.assign(10000, LoggedStep{});
  EXPECT_LT(WriteInputLog(log).size(), 100u);
}

TEST(InputLogTest, RejectsDamagedData) {
  const std::vector<uint8_t> good = WriteInputLog(SampleLog());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<uint8_t> badMagic = good;
  badMagic[0] = 'X';
  std::vector<uint8_t> badVersion = good;
  badVersion[4] = 9;
  std::vector<uint8_t> oldVersion = good;  // written before the checksums changed form
  oldVersion[4] = 1;
  std::vector<uint8_t> plainFields = good;  // written before the checksums hashed plain blocks
  plainFields[4] = 2;
  std::vector<uint8_t> lastVersion = good;  // written before in-order pools hashed as one block
  lastVersion[4] = 3;
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  std::vector<uint8_t> hugeConfig = good;
  hugeConfig[14] = 0xff;  // the high byte of the configuration's length
  const Case cases[] = {
      {"empty", {}, "runs past the end"},
      {"magic", badMagic, "not an input log"},
      {"version", badVersion, "unsupported version 9"},
      {"older version", oldVersion, "a log of version 1, older than this build's 4: its checksums are of another form"},
      {"plain fields", plainFields, "a log of version 2, older than this build's 4: its checksums are of another form"},
      {"last version", lastVersion, "a log of version 3, older than this build's 4: its checksums are of another form"},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3), "exceeds the data"},
      {"trailing", trailing, "1 trailing bytes"},
      {"config length", hugeConfig, "runs past the end"},
  };
  for (const Case& c : cases) {
    const InputLogReadResult r = ReadInputLog(c.bytes);
    EXPECT_FALSE(r.Log) << c.name;
    EXPECT_NE(r.Error.find(c.error), std::string::npos) << c.name << ": " << r.Error;
  }
}

TEST(InputLogTest, RejectsARepeatedCommandAndEndlessRuns) {
  InputLog log;
  log.Steps.assign(1, LoggedStep{});
  log.Steps[0][0].Command = {12, 0};
  std::vector<uint8_t> bytes = WriteInputLog(log);
  // The single run's repeat count follows the header, the empty config and players.
  const size_t repeatAt = 4 + 2 + 4 + 1 + 4 + 1 + 4;
  bytes[repeatAt] = 2;
  EXPECT_NE(ReadInputLog(bytes).Error.find("repeated command"), std::string::npos);

  log.Steps[0][0].Command.clear();
  bytes = WriteInputLog(log);
  for (int i = 0; i < 4; ++i) bytes[repeatAt + static_cast<size_t>(i)] = 0xff;
  EXPECT_NE(ReadInputLog(bytes).Error.find("steps"), std::string::npos);
}

TEST(InputLogTest, SavesAndLoadsAFile) {
  const std::string path = ::testing::TempDir() + "input_log_test." + std::to_string(::getpid()) + ".dfil";
  std::string error;
  ASSERT_TRUE(SaveInputLog(path, SampleLog(), error)) << error;
  const InputLogReadResult back = LoadInputLog(path);
  ASSERT_TRUE(back.Log) << back.Error;
  EXPECT_EQ(*back.Log, SampleLog());
  std::remove(path.c_str());
}

TEST(InputLogTest, RefusesWhatIsNoLogFileBeforeReadingIt) {
  namespace fs = std::filesystem;
  // Its own folder: other checkouts run this test at the same time.
  const fs::path dir = fs::path(::testing::TempDir()) / ("input_log_test_dir." + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path big = dir / "big.dfil";
  { std::ofstream(big.string()).put('D'); }
  fs::resize_file(big, kMaxLogBytes + 1);  // sparse: nothing is written
  const struct {
    std::string path;
    const char* error;
  } cases[] = {
      {"", "the file name is empty"},
      {(dir / "missing.dfil").string(), "cannot be opened"},
      {dir.string(), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {big.string(), "an input log may have"},
  };
  for (const auto& c : cases) {
    const InputLogReadResult r = LoadInputLog(c.path);
    EXPECT_FALSE(r.Log) << c.path;
    EXPECT_NE(r.Error.find(c.error), std::string::npos) << c.path << ": " << r.Error;
  }
  std::string error;
  EXPECT_FALSE(SaveInputLog("", SampleLog(), error));
  EXPECT_NE(error.find("the file name is empty"), std::string::npos) << error;
  fs::remove_all(dir);
}

TEST(InputLogTest, ARunLongerThanAnHourIsRefused) {
  InputLog log = SampleLog();
  log.Checksums.clear();
  log.Steps.assign(static_cast<size_t>(kMaxLogSteps) + 1, LoggedStep{});
  const InputLogReadResult r = ReadInputLog(WriteInputLog(log));
  EXPECT_FALSE(r.Log);
  EXPECT_NE(r.Error.find("more than 216000 steps"), std::string::npos) << r.Error;
}

}  // namespace
}  // namespace replay
