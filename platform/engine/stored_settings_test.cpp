#include "platform/engine/stored_settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/engine/atomic_file.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace engine {
namespace {

class StoredSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_ / "prefs.json"; }
  TempFolder folder_{"settings"};
  std::filesystem::path dir_ = folder_.path;
};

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

TEST_F(StoredSettingsTest, AKeyReadAsAnotherKindGivesTheDefault) {
  StoredSettings s;
  s.SetString("k", "text");
  EXPECT_EQ(s.GetInt("k", -1), -1);
  EXPECT_FLOAT_EQ(s.GetFloat("k", 2.5f), 2.5f);
  s.SetInt("k", 3);  // a key holds one kind: the new value replaces the text
  EXPECT_EQ(s.GetInt("k"), 3);
  EXPECT_EQ(s.GetString("k", "d"), "d");
}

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

TEST_F(StoredSettingsTest, WritesLeaveNoTemporaryFileBehind) {
  StoredSettings s(File());
  for (int i = 0; i < 5; ++i) s.SetInt("n", i);
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
}

TEST_F(StoredSettingsTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
  std::filesystem::create_directories(dir_);
  std::ofstream(File()) << "{ not json";
  dflog::Capture capture;
  StoredSettings s(File());
  EXPECT_FALSE(s.HasKey("anything"));
  EXPECT_TRUE(capture.Contains(dflog::Level::Error, "corrupt"));
  auto aside = File();
  aside += ".corrupt";
  EXPECT_EQ(ReadWholeFile(aside).value_or(""), "{ not json");
}

TEST_F(StoredSettingsTest, AtomicWriteReplacesTheWholeFileWithTheGivenMode) {
  const auto path = dir_ / "sub" / "file.bin";
  ASSERT_FALSE(WriteFileAtomically(path, "first version, longer").has_value());
  ASSERT_FALSE(WriteFileAtomically(path, "second", 0600).has_value());
  EXPECT_EQ(ReadWholeFile(path).value_or(""), "second");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StoredSettingsTest, AFailedWriteKeepsTheOldFile) {
  std::filesystem::create_directories(dir_);
  const auto path = dir_ / "keep.txt";
  ASSERT_FALSE(WriteFileAtomically(path, "old").has_value());
  // A folder where the temporary file should go makes the write fail before the rename.
  std::filesystem::create_directories(path.string() + ".tmp." + std::to_string(::getpid()));
  EXPECT_TRUE(WriteFileAtomically(path, "new").has_value());
  EXPECT_EQ(ReadWholeFile(path).value_or(""), "old");
}

}  // namespace
}  // namespace engine
