/*
 * Checks the settings store mostly by way of its file: a test changes values in one store, lets it
 * go, and opens a second one on the same path to see what really reached the disk. The
 * damaged-file tests write the bytes themselves first, since a store reads its file in its
 * constructor. For the same reason a log capture has to exist before the store whose lines it
 * should catch. The last two tests leave the store out and call the atomic file write directly.
 */
#include "platform/engine/stored_settings.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/atomic_file.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace engine {
namespace {

// The folder's name comes from the tag and the process id, so tests run in one process get the
// same path; TempFolder clears it before and after, which keeps one test's file from the next. It
// does not create the folder.
class StoredSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_ / "prefs.json"; }
  TempFolder folder_{"settings"};
  // Copied from folder_, so it must stay declared after it: members are initialised in the order
  // of declaration.
  std::filesystem::path dir_ = folder_.path;
};

// Save is not called here on purpose: the values must reach the file through the setters alone.
// The inner braces end the first store before the second one loads.
TEST_F(StoredSettingsTest, ValuesSurviveARestart) {
  {
    StoredSettings s(File());
    s.SetInt("count", 7);
    s.SetFloat("volume", 0.25f);
    s.SetString("language", "sw");
    s.SetString("pID", "player-1");
    s.DeleteKey("pID");
  }
  StoredSettings reopened(File());
  EXPECT_EQ(reopened.GetInt("count"), 7);
  EXPECT_FLOAT_EQ(reopened.GetFloat("volume"), 0.25f);
  EXPECT_EQ(reopened.GetString("language"), "sw");
  EXPECT_FALSE(reopened.HasKey("pID"));
  EXPECT_EQ(reopened.GetString("pID", "none"), "none");
}

// The defaults differ from 0, so a store that ignored the given default and returned a plain zero
// would fail here.
TEST_F(StoredSettingsTest, AKeyReadAsAnotherKindGivesTheDefault) {
  StoredSettings s;
  s.SetString("k", "text");
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_FLOAT_EQ(s.GetFloat("k", 2.5f), 2.5f);
  s.SetInt("k", 3);  // a key holds one kind: the new value replaces the text
  EXPECT_EQ(s.GetInt("k"), 3);
  EXPECT_EQ(s.GetString("k", "d"), "d");
}

// Without the write in DeleteAll, the reopened store would still find a = 1 and b = 2 from the two
// setters before it.
TEST_F(StoredSettingsTest, DeleteAllIsWrittenThrough) {
  {
    StoredSettings s(File());
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    s.DeleteAll();
  }
  StoredSettings reopened(File());
  EXPECT_FALSE(reopened.HasKey("a"));
  EXPECT_FALSE(reopened.HasKey("b"));
}

// Five changes make five writes of the file. The folder is listed while the store is still open,
// so a temporary file cannot be excused as removed on closing.
TEST_F(StoredSettingsTest, WritesLeaveNoTemporaryFileBehind) {
  StoredSettings s(File());
  for (int i = 0; i < 5; ++i) s.SetInt("n", i);
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
}

TEST_F(StoredSettingsTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  // An ofstream does not create missing folders; without this the damaged file would silently not
  // be there and the store would find nothing to move aside.
  std::filesystem::create_directories(dir_);
  // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
  // store reads them.
  std::ofstream(File()) << "{ not json";
  dflog::Capture capture;
  StoredSettings s(File());
  EXPECT_FALSE(s.HasKey("anything"));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "corrupt"));
  auto aside = File();
  aside += ".corrupt";
  EXPECT_EQ(ReadWholeFile(aside).value_or(""), "{ not json");
}

// Round 0 moves "{ damaged 0" to ".corrupt" and writes n = 0 into a new file. Round 1 replaces
// that file with "{ damaged 1", finds ".corrupt" taken, uses ".corrupt.1" and writes n = 1, the
// value read at the end.
TEST_F(StoredSettingsTest, ASecondCorruptFileDoesNotReplaceTheFirstOneKeptAside) {
  for (int round = 0; round < 2; ++round) {
    // The write returns an optional error, so an empty result, false here, means success.
    ASSERT_FALSE(WriteFileAtomically(File(), "{ damaged " + std::to_string(round)));
    StoredSettings s(File());
    s.SetInt("n", round);
  }
  auto first = File(), second = File();
  first += ".corrupt";
  second += ".corrupt.1";
  EXPECT_EQ(ReadWholeFile(first).value_or(""), "{ damaged 0");
  EXPECT_EQ(ReadWholeFile(second).value_or(""), "{ damaged 1");
  EXPECT_EQ(StoredSettings(File()).GetInt("n"), 1);
}

TEST_F(StoredSettingsTest, ANonFiniteNumberIsRefusedWhereItIsSetAndTheOtherValuesStay) {
  {
    StoredSettings s(File());
    s.SetString("pID", "player-1");
    s.SetFloat("MasterVolume", 0.5f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
      // One capture per value, so that a line logged for the first cannot satisfy the check for
      // the next.
      dflog::Capture capture;
      s.SetFloat("MasterVolume", bad);
      EXPECT_TRUE(capture.Contains(dflog::Level::Error, "'MasterVolume' is not a finite number"));
      EXPECT_EQ(s.GetFloat("MasterVolume"), 0.5f);
    }
  }
  // JSON has no number for NaN or infinity, so a bad value let through could spoil the whole file;
  // the reopened store shows that the file still loads and the neighbouring text is intact.
  dflog::Capture capture;
  StoredSettings reopened(File());
  EXPECT_EQ(reopened.GetFloat("MasterVolume"), 0.5f);
  EXPECT_EQ(reopened.GetString("pID"), "player-1") << "the player stays logged in";
  EXPECT_FALSE(capture.Contains(dflog::Level::Error, "corrupt"));
}

// The numbers sit just outside the ranges: 4294967296 is 2^32, which would become 0 if cut to 32
// bits, and -2147483649 is one below the smallest int. 1e300 is far above the largest float.
// "count" holds 2147483647, the largest int, which must still be accepted.
TEST_F(StoredSettingsTest, OneValueThatCannotBeUsedReadsAsItsDefaultAndCostsNothingElse) {
  const char* bad[] = {
      R"({"type":"int","value":1e300})",         R"({"type":"int","value":4294967296})",
      R"({"type":"int","value":-2147483649})",   R"({"type":"int","value":"7"})",
      R"({"type":"float","value":null})",        R"({"type":"float","value":1e300})",
      R"({"type":"string","value":5})",          R"({"type":"colour","value":1})",
      R"("just text")",                          R"({"value":1})",
      R"([{"type":"float","value":0.5}])",       R"({"type":"float","value":[0.5]})",
  };
  for (const char* entry : bad) {
    SCOPED_TRACE(entry);
    // Clears the copy kept for the previous entry; otherwise this one would go to ".corrupt.1" and
    // the checks below would read the older bytes.
    std::filesystem::remove_all(dir_);
    ASSERT_FALSE(WriteFileAtomically(File(), std::string(R"({"version":1,"values":{"pID":{"type":"string","value":"player-1"},)") +
                                                 R"("count":{"type":"int","value":2147483647},"odd":)" + entry + "}}"));
    dflog::Capture capture;
    StoredSettings s(File());
    EXPECT_EQ(s.GetString("pID"), "player-1");
    EXPECT_EQ(s.GetInt("count"), 2147483647);
    EXPECT_FALSE(s.HasKey("odd"));
    EXPECT_EQ(s.GetInt("odd", 42), 42);
    EXPECT_EQ(s.GetFloat("odd", 0.75f), 0.75f);
    EXPECT_TRUE(capture.Contains(dflog::Level::Warning, "value 'odd'"));
    // The damaged bytes are kept before anything is written over them; the usable
    // values are in the file again and read back on the next start.
    auto aside = File();
    aside += ".corrupt";
    EXPECT_NE(ReadWholeFile(aside).value_or("").find(entry), std::string::npos);
    s.SetInt("count", 3);
    EXPECT_NE(ReadWholeFile(aside).value_or("").find(entry), std::string::npos) << "a save leaves the kept bytes";
    StoredSettings reopened(File());
    EXPECT_EQ(reopened.GetString("pID"), "player-1");
    EXPECT_EQ(reopened.GetInt("count"), 3);
  }
}

// "sub" does not exist yet, so the first write has to create it. The second text is shorter than
// the first, so leftover bytes at the end would show.
TEST_F(StoredSettingsTest, AtomicWriteReplacesTheWholeFileWithTheGivenMode) {
  const auto path = dir_ / "sub" / "file.bin";
  ASSERT_FALSE(WriteFileAtomically(path, "first version, longer").has_value());
  ASSERT_FALSE(WriteFileAtomically(path, "second", 0600).has_value());
  EXPECT_EQ(ReadWholeFile(path).value_or(""), "second");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits and keeps the nine permission bits.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StoredSettingsTest, AFailedWriteKeepsTheOldFile) {
  std::filesystem::create_directories(dir_);
  const auto path = dir_ / "keep.txt";
  ASSERT_FALSE(WriteFileAtomically(path, "old").has_value());
  // A folder where the temporary file should go makes the write fail before the rename.
  std::filesystem::create_directories(path.string() + ".tmp." + std::to_string(::getpid()));
  // The folder blocks the write only as long as the temporary name is the path plus ".tmp." and
  // the process id; change that form in both places.
  EXPECT_TRUE(WriteFileAtomically(path, "new").has_value());
  EXPECT_EQ(ReadWholeFile(path).value_or(""), "old");
}

}  // namespace
}  // namespace engine
