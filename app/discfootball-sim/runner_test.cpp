// The match runner fed bad input: one clear line and a non-zero exit, never an
// abort, and never a result line that claims more than was checked.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "simulation/replay/input_log.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  // Stays -1 when the pipe could not be opened, a value no test expects.
  int Exit = -1;
  std::string Output;  // stdout and stderr
};

// Quotes for the shell but escapes nothing, so the text must not hold a single quote itself.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Runs the real program through the shell. The variable in front of the command applies to that
// one run, and without contentDir the run inherits the test's own environment. With --quiet a good
// run prints just its result line, and 2>&1 brings error lines into the same text.
RunResult RunSim(const std::string& args, const std::string& contentDir = {}) {
  const std::string env = contentDir.empty() ? "" : "DF_CONTENT_DIR=" + Quoted(contentDir) + " ";
  const std::string command = env + Quoted(DF_SIM_RUNNER) + " --quiet " + args + " 2>&1";
  RunResult r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer;
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) r.Output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  // A death by signal becomes 128 plus its number, so an abort (signal 6) reads as 134 and cannot
  // pass for the expected 0, 1 or 2.
  r.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: tests (and other checkouts' tests) run side by side.
    dir = fs::path(::testing::TempDir()) /
          ("discfootball_sim_test." + std::to_string(::getpid()) + "." +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process numbers come round again, so a folder left by an earlier run may carry this name.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A recorded match, cut or changed by `edit`, saved under `name`.
  std::string Log(const std::string& name, void (*edit)(replay::InputLog&)) {
    const std::string whole = (dir / "whole.dfil").string();
    // The match is played once per test: a second call finds whole.dfil and reuses it.
    if (!fs::exists(whole)) {
      EXPECT_EQ(RunSim("--seed 3 --record " + Quoted(whole)).Exit, 0);
    }
    // Read afresh from disk on each call, so one edit does not carry over into the next log.
    replay::InputLogReadResult read = replay::LoadInputLog(whole);
    EXPECT_TRUE(read.Log) << read.Error;
    edit(*read.Log);
    const std::string path = (dir / name).string();
    std::string error;
    EXPECT_TRUE(replay::SaveInputLog(path, *read.Log, error)) << error;
    return path;
  }

  // The shipped stadium without one file.
  std::string ContentWithout(const char* file) {
    // The missing file is part of the folder name, so several such copies can stand side by side
    // in one test.
    const fs::path content = dir / (std::string("content-") + file);
    fs::create_directories(content);
    fs::copy(fs::path(DF_CONTENT_SOURCE) / "stadium", content / "stadium");
    fs::remove(content / "stadium" / file);
    return content.string();
  }

  fs::path dir;
};

TEST_F(RunnerTest, BadInputGivesOneClearLineAndAFailingExit) {
  const std::string cut = Log("cut.dfil", [](replay::InputLog& log) {
    // Both lists are cut to the same length: 1000 steps become 500 steps with 500 checksums. What
    // is left still verifies, so the replay gets as far as the check for the match's end.
    log.Steps.resize(log.Steps.size() / 2);
    log.Checksums.resize(log.Steps.size());
  });
  // The steps stay whole, so the missing checksums are the only thing the replay can object to.
  const std::string unchecked = Log("unchecked.dfil", [](replay::InputLog& log) { log.Checksums.clear(); });
  // Exit 2 stands for a command line that was refused, 1 for a run that started and failed. An
  // empty content leaves the content folder as the environment has it.
  const struct {
    const char* name;
    std::string args;
    std::string content;
    int exit;
    const char* says;
  } cases[] = {
      {"a folder", "--replay " + Quoted(dir.string()), {}, 1, "is not a regular file"},
      {"a device", "--replay /dev/zero", {}, 1, "is not a regular file"},
      {"no replay name", "--replay ''", {}, 2, "--replay needs a file name"},
      {"no record name", "--record ''", {}, 2, "--record needs a file name"},
      {"an option for a record name", "--seed 3 --record --quiet", {}, 2, "--record needs a value, not the option '--quiet'"},
      {"an option for a seed", "--seed --goals 3", {}, 2, "--seed needs a value, not the option '--goals'"},
      {"too many goals", "--goals 60", {}, 2, "--goals needs a number from 1 to 10"},
      {"too long a clock", "--minutes 33", {}, 2, "--minutes needs a number from 1 to 10"},
      {"a cut log", "--replay " + Quoted(cut), {}, 1, "before the match ended"},
      {"no checksums", "--replay " + Quoted(unchecked), {}, 1, "nothing could be verified"},
      {"no bot", "--seed 3", ContentWithout("bot.json"), 1, "(from bot.json)"},
      {"no map", "--seed 3", ContentWithout("map.json"), 1, "(from map.json)"},
  };
  for (const auto& c : cases) {
    const RunResult r = RunSim(c.args, c.content);
    EXPECT_EQ(r.Exit, c.exit) << c.name << ": " << r.Output;
    EXPECT_NE(r.Output.find(c.says), std::string::npos) << c.name << ": " << r.Output;
    // No failing case may print a result line, even next to its error.
    EXPECT_EQ(r.Output.find("result:"), std::string::npos) << c.name;
  }
}

TEST_F(RunnerTest, ARecordIsWrittenWholeOrNotAtAllAndAnOlderOneSurvivesAFailure) {
  const std::string log = (dir / "match.dfil").string();
  ASSERT_EQ(RunSim("--seed 3 --record " + Quoted(log)).Exit, 0);
  // Taken before the failing run, to show later that the old record kept its length.
  const auto size = fs::file_size(log);
  EXPECT_FALSE(fs::exists(log + ".writing")) << "no temporary file is left";
  // Where the new record is written first is taken: the write fails, the old record stays whole.
  fs::create_directories(log + ".writing");
  // Another seed plays another match, so the old record is not simply written again. The folder in
  // the way makes the temporary file impossible to open.
  const RunResult failed = RunSim("--seed 4 --record " + Quoted(log));
  EXPECT_EQ(failed.Exit, 1) << failed.Output;
  EXPECT_NE(failed.Output.find("cannot write"), std::string::npos) << failed.Output;
  EXPECT_EQ(fs::file_size(log), size);
  EXPECT_TRUE(replay::LoadInputLog(log).Log) << "the older record still reads";
}

TEST_F(RunnerTest, AWholeLogReplaysToTheResultItRecorded) {
  const std::string log = (dir / "match.dfil").string();
  const RunResult played = RunSim("--seed 3 --record " + Quoted(log));
  ASSERT_EQ(played.Exit, 0) << played.Output;
  const RunResult replayed = RunSim("--replay " + Quoted(log));
  EXPECT_EQ(replayed.Exit, 0) << replayed.Output;
  // Compares the whole output, so the result line, built from the final match, the step count and
  // the last checksum, must agree exactly.
  EXPECT_EQ(replayed.Output, played.Output);
}

}  // namespace
