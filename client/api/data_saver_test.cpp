/*
 * Exercises the file store and the result outbox built on it against a real temporary folder. The
 * tests save through one call, then check the outcome through another: a load, the log capture, or
 * the raw file on disk. Damaged content is planted with SaveText, which writes text without
 * parsing it, so the later load is what meets the damage. The folder is process-wide state in
 * DataSaver, so the fixture points it at its own place before each test.
 */
#include "client/api/data_saver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/api/api_records.h"
#include "client/api/result_outbox.h"
#include "platform/engine/atomic_file.h"
#include "platform/log/log.h"

namespace {

class DataStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an interrupted earlier run may have left; the data folder is then absent until a
    // test saves something.
    std::filesystem::remove_all(root);
    DataSaver::SetPersistentDataPath(root.string());
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // One folder per test: the tests run in parallel processes.
  std::filesystem::path root = std::filesystem::temp_directory_path() /
                               ("df_data_saver_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(DataStore, ARecordRoundTripsWithTextBeyondAscii) {
  // The bytes are UTF-8 sequences of two and three bytes, so a writer or reader that handled only
  // ASCII would change the value.
  RequestData saved{"name", "Zo\xC3\xAB \xE2\x9A\xBD M\xC3\xBCller"};
  DataSaver::saveData(saved, "savelog");
  EXPECT_TRUE(std::filesystem::exists(root / "data" / "savelog.txt"));
  const auto loaded = DataSaver::loadData<RequestData>("savelog");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->value, saved.value);
  EXPECT_TRUE(DataSaver::deleteData("savelog"));
  // The file is gone but its folder remains, so this load ends at the file check.
  EXPECT_FALSE(DataSaver::loadData<RequestData>("savelog"));
}

TEST_F(DataStore, MissingFolderOrFileGiveNothingWithTheirMessage) {
  {
    dflog::Capture log;
    EXPECT_FALSE(DataSaver::loadData<RequestData>("savelog"));
    EXPECT_FALSE(DataSaver::deleteData("savelog"));
    EXPECT_TRUE(log.Contains(dflog::Level::Warning, "Directory does not exist"));
  }
  // Saving under another name creates the folder, so the calls below pass the folder check and
  // reach the missing file.
  DataSaver::saveData(RequestData{"a", "b"}, "other");
  dflog::Capture log;
  EXPECT_FALSE(DataSaver::loadData<RequestData>("savelog"));
  EXPECT_FALSE(DataSaver::deleteData("savelog"));
  EXPECT_TRUE(log.Contains("File does not exist"));
}

TEST_F(DataStore, AnUnreadableFileGivesNothing) {
  DataSaver::SaveText("{broken", "savelog");
  dflog::Capture log;
  EXPECT_FALSE(DataSaver::loadData<RequestData>("savelog"));
  EXPECT_TRUE(log.Contains(dflog::Level::Warning, "Error: "));
}

TEST_F(DataStore, AFailedWriteIsReportedAndReturnsNormally) {
  std::filesystem::create_directories(root);
  // A regular file named "data" blocks the folder the save needs. The root has to exist first,
  // because a stream creates no folders.
  std::ofstream(root / "data") << "a file where the folder should be";
  dflog::Capture log;
  DataSaver::saveData(RequestData{"k", "new"}, "savelog");
  EXPECT_TRUE(log.Contains(dflog::Level::Warning, "Failed To PlayerInfo Data to: "));
  EXPECT_TRUE(log.Contains(dflog::Level::Warning, "Error: "));
}

TEST_F(DataStore, SavedFilesAreReadableByTheirOwnerOnly) {
  ASSERT_TRUE(DataSaver::SaveText("player data", "savelog"));
  const auto perms = std::filesystem::status(DataSaver::PathOf("savelog")).permissions();
  // The mask drops bits outside the owner, group and others permissions before comparing; what
  // remains must be exactly owner read and write.
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(DataStore, KeptResultsAreReplacedPerMatchAndPlayerAndRemovedWhenSettled) {
  ResultOutbox outbox;
  MatchEndData a, b;
  a.matchId = "m1";
  a.playerOneGoal = 1;
  b.matchId = "m2";
  outbox.Keep("ann", a);
  outbox.Keep("ann", b);
  outbox.Keep("bob", a);
  a.playerOneGoal = 3;
  outbox.Keep("ann", a);
  auto pending = ResultOutbox().Pending("ann");  // a fresh reader sees what is on disk
  ASSERT_EQ(pending.size(), 2u);
  // Keeping m1 again removes the old entry and puts the new one last: m1, m2 becomes m2, m1, with
  // the goal count going from 1 to 3.
  EXPECT_EQ(pending[1].matchId, "m1");
  EXPECT_EQ(pending[1].playerOneGoal, 3);
  ASSERT_EQ(outbox.Pending("bob").size(), 1u);
  EXPECT_EQ(outbox.Pending("bob")[0].playerOneGoal, 1);
  outbox.Remove("ann", "m1");
  outbox.Remove("ann", "m2");
  EXPECT_TRUE(outbox.Pending("ann").empty());
  EXPECT_EQ(outbox.Pending("bob").size(), 1u) << "another player's result is untouched";
}

TEST_F(DataStore, AnUnreadableOutboxIsMovedAsideNotOverwritten) {
  // Three kinds of damage: valid JSON with an object where the match id belongs, valid JSON with
  // an object instead of the list, and JSON that is cut off.
  for (const char* text : {R"({"kept":[{"player":"ann","result":{"matchId":{}}}]})", R"({"kept":{"x":1}})", "{"}) {
    SCOPED_TRACE(text);
    DataSaver::SaveText(text, ResultOutbox::kFileName);
    ResultOutbox outbox;
    EXPECT_TRUE(outbox.Pending("ann").empty());
    const std::string aside = DataSaver::PathOf(ResultOutbox::kFileName) + ".unreadable";
    EXPECT_EQ(engine::ReadWholeFile(aside), text);
    // Frees the ".unreadable" name; otherwise the next round's file would get a numbered name and
    // the check would read the old text.
    std::filesystem::remove(aside);
  }
}

TEST_F(DataStore, EachUnreadableOutboxGetsItsOwnNameAndTheNextResultIsKeptBesideThem) {
  const std::string path = DataSaver::PathOf(ResultOutbox::kFileName);
  const std::string damaged[] = {R"({"kept":[{"player":"ann","result":{"matchId":"m1"}})", R"({"kept":[{"player":"ann")"};
  for (const std::string& text : damaged) {
    // In the second round this replaces the good outbox left by the first, so only that round's
    // m-next is there at the end.
    DataSaver::SaveText(text, ResultOutbox::kFileName);
    MatchEndData next;
    next.matchId = "m-next";
    EXPECT_TRUE(ResultOutbox().Keep("ann", next));
  }
  EXPECT_EQ(engine::ReadWholeFile(path + ".unreadable"), damaged[0]);
  EXPECT_EQ(engine::ReadWholeFile(path + ".unreadable.1"), damaged[1]);
  ASSERT_EQ(ResultOutbox().Pending("ann").size(), 1u);

  // Something in its place that is no file at all is set aside the same way.
  std::filesystem::remove(path);
  // A folder now occupies the outbox's path. Two names are already taken, so it moves to
  // ".unreadable.2", and m3 is the only result afterwards because the earlier outbox was removed.
  std::filesystem::create_directories(path);
  MatchEndData third;
  third.matchId = "m3";
  EXPECT_TRUE(ResultOutbox().Keep("ann", third));
  EXPECT_TRUE(std::filesystem::is_directory(path + ".unreadable.2"));
  ASSERT_EQ(ResultOutbox().Pending("ann").size(), 1u);
  EXPECT_EQ(ResultOutbox().Pending("ann")[0].matchId, "m3");
}

TEST_F(DataStore, AnUnreadableRecordIsSetAsideBeforeTheNextSaveWritesOverIt) {
  DataSaver::SaveText("{broken", "savelog");
  EXPECT_FALSE(DataSaver::loadData<RequestData>("savelog"));
  DataSaver::saveData(RequestData{"k", "new"}, "savelog");
  EXPECT_EQ(engine::ReadWholeFile(DataSaver::PathOf("savelog") + ".unreadable"), "{broken");
  // A failed load falls back to a default record, so it shows up as a failed comparison.
  EXPECT_EQ(DataSaver::loadData<RequestData>("savelog").value_or(RequestData{}).value, "new");
}

}  // namespace
