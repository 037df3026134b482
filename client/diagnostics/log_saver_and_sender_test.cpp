/*
 * Drives the log saver through simulated runs of the app on a fake loop, with a fake mail sender
 * in place of a server and a temporary folder for the file. A typical test starts a run, logs
 * through dflog, sends the app to the background and reads the saved file back, then often starts
 * a second run to see what happens to that file. The saver's list, instance and mail sender are
 * static, so the fixture resets them around each test and StartRun empties the list again to
 * imitate a new process.
 */
#include "client/diagnostics/log_saver_and_sender.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/api/data_saver.h"
#include "platform/engine/atomic_file.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"

namespace {

// One run of the client is one loop with one saver; the file outlives it.
class LogSaverTest : public ::testing::Test {
 protected:
  // The data path and the mail sender must be in place before a saver starts, because it looks for
  // the old file and mails it at start-up.
  void SetUp() override {
    DataSaver::SetPersistentDataPath(folder.path.string());
    LogSaverAndSender::SetMailSender(mail);
    LogSaverAndSender::ResetLogs();
    LogSaverAndSender::_instance = nullptr;
  }
  // The sender and the path are process-wide, so without this they would carry over into whatever
  // test runs next.
  void TearDown() override {
    LogSaverAndSender::SetMailSender(nullptr);
    LogSaverAndSender::ResetLogs();
    DataSaver::SetPersistentDataPath(".");
  }

  struct Run {
    engine::FakeLoop loop;
    LogSaverAndSender* saver = nullptr;
  };
  // The recipient is set before the first frame, which then gives the start-up work its chance to
  // run. An earlier run has to be destroyed before this call: a saver that finds another one in
  // place destroys itself.
  std::unique_ptr<Run> StartRun() {
    LogSaverAndSender::ResetLogs();  // a new process starts with an empty list
    auto run = std::make_unique<Run>();
    {
      engine::Runtime::BuildScope scope(run->loop.runtime);
      run->saver = run->loop.runtime.CreateObject("LogSaver")->AddComponent<LogSaverAndSender>();
      run->saver->toEmail = "dev@example.test";
    }
    run->loop.Frame();
    return run;
  }
  // The app goes to the background and comes back.
  static void Pause(Run& run) {
    run.loop.runtime.SetApplicationPaused(true);
    run.loop.runtime.SetApplicationPaused(false);
  }
  std::string SavedPath() const { return DataSaver::PathOf("savelog"); }
  std::optional<LogInfo> Saved() const { return DataSaver::loadData<LogInfo>("savelog"); }
  static std::vector<std::string> Conditions(const LogInfo& info) {
    std::vector<std::string> out;
    for (const auto& entry : info.logInfoList) out.push_back(entry.condition);
    return out;
  }

  engine::TempFolder folder{"logsaver"};
  std::shared_ptr<phone::FakeMailSender> mail = std::make_shared<phone::FakeMailSender>();
};

// The inner block ends the first run before the second begins, leaving the file as the only link
// between them.
TEST_F(LogSaverTest, SavedOnPauseMailedAtTheNextStartThenDeleted) {
  {
    auto run = StartRun();
    dflog::Warning("disc stuck in the goal");
    Pause(*run);
  }
  ASSERT_TRUE(std::filesystem::exists(SavedPath()));
  const auto saved = Saved();
  ASSERT_TRUE(saved);
  ASSERT_EQ(Conditions(*saved), std::vector<std::string>{"disc stuck in the goal"});
  EXPECT_EQ(saved->logInfoList[0].type, 2);
  // The time itself varies, so only its length is compared: 10 characters for the date, 1 for the
  // T, 8 for the time and 6 for the offset make 25.
  EXPECT_EQ(saved->logInfoList[0].dateTime.size(), std::string("2026-12-30T07:19:52+00:00").size());

  // Capturing begins before the second run, since the message checked below is logged while that
  // run starts.
  dflog::Capture capture;
  auto next = StartRun();
  ASSERT_EQ(mail->sent.size(), 1u);
  const phone::MailMessage& sent = mail->sent[0];
  EXPECT_EQ(sent.to, "dev@example.test");
  EXPECT_TRUE(sent.subject.starts_with("Log: "));
  EXPECT_NE(sent.body.find("\"logInfoList\""), std::string::npos);
  EXPECT_NE(sent.body.find("disc stuck in the goal"), std::string::npos);
  // Only the path is compared, because the fake sender answers at once and the file is already
  // deleted by now.
  EXPECT_EQ(sent.attachmentPaths, std::vector<std::string>{SavedPath()});
  EXPECT_TRUE(capture.Contains("Found log to send!"));
  EXPECT_FALSE(std::filesystem::exists(SavedPath()));
}

// A first start is the normal case, so neither a missing-file message nor the found-log message
// may appear.
TEST_F(LogSaverTest, AStartWithoutASavedFileSendsNothingAndSaysNothing) {
  dflog::Capture capture;
  auto run = StartRun();
  EXPECT_TRUE(mail->sent.empty());
  EXPECT_FALSE(capture.Contains("File does not exist"));
  EXPECT_FALSE(capture.Contains("Found log to send!"));
}

// The file is valid but holds zero entries, so there is nothing to mail, and a deletion tied to a
// sent mail never comes.
TEST_F(LogSaverTest, AFileWithAnEmptyListIsNeitherMailedNorDeleted) {
  ASSERT_TRUE(DataSaver::SaveText("{\"logInfoList\": []}", "savelog"));
  auto run = StartRun();
  EXPECT_TRUE(mail->sent.empty());
  EXPECT_TRUE(std::filesystem::exists(SavedPath()));
}

// One case has an account whose mail is refused, the other has no account at all; both must end
// with the same saved list.
TEST_F(LogSaverTest, AFailedOrImpossibleMailKeepsTheLogForTheNextSave) {
  struct Case {
    const char* name;
    bool configured;
    bool sent;
  };
  for (const Case c : {Case{"refused", true, false}, Case{"no account", false, false}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one fixture, so the file and the sent mails of the first must be cleared
    // before the second.
    std::filesystem::remove_all(folder.path);
    mail->sent.clear();
    mail->configured = c.configured;
    mail->nextResult = {phone::MailStatus::Failed, "535 authentication failed"};
    {
      auto run = StartRun();
      dflog::Info("first run");
      // Losing focus is used here instead of a pause, so this second trigger for saving is covered
      // too.
      run->loop.runtime.SetApplicationFocus(false);
    }
    {
      auto run = StartRun();
      EXPECT_TRUE(std::filesystem::exists(SavedPath()));
      dflog::Info("second run");
      Pause(*run);
    }
    const auto saved = Saved();
    ASSERT_TRUE(saved);
    // StartRun emptied the list in memory, so "first run" can only have come from the file. The
    // comparison is exact: order counts, and an extra entry caused by the failed mail would fail
    // it.
    EXPECT_EQ(Conditions(*saved), (std::vector<std::string>{"first run", "second run"}));
  }
}

TEST_F(LogSaverTest, StartUpDoesNotWaitForTheMail) {
  {
    auto run = StartRun();
    dflog::Info("earlier run");
    Pause(*run);
  }
  // With this off, the fake sender keeps each completion callback in held instead of calling it.
  mail->answer = false;  // the server never answers
  auto run = StartRun();
  run->loop.Frames(3);
  // Further frames have passed and still just one mail is out, so waiting does not start another.
  ASSERT_EQ(mail->held.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(SavedPath()));

  // Saved while the mail was out: once it is sent, only this run's entries remain.
  dflog::Info("this run");
  Pause(*run);
  // Calling the held callback plays the server's late answer. The file was saved while the mail
  // was out, so success must take out the mailed entries without deleting the new one.
  mail->held[0]({phone::MailStatus::Sent, ""});
  const auto saved = Saved();
  ASSERT_TRUE(saved);
  const auto conditions = Conditions(*saved);
  EXPECT_EQ(std::count(conditions.begin(), conditions.end(), "earlier run"), 0);
  EXPECT_EQ(std::count(conditions.begin(), conditions.end(), "this run"), 1);
}

// The first message comes before StartRun resets the list, so it must be absent. "one" must
// survive the second pause, which shows that saving does not empty the list in memory.
TEST_F(LogSaverTest, EachSaveRewritesTheWholeListInArrivalOrder) {
  dflog::Info("before the saver");
  auto run = StartRun();
  dflog::Info("one");
  Pause(*run);
  dflog::Info("two");
  Pause(*run);
  const auto saved = Saved();
  ASSERT_TRUE(saved);
  const auto conditions = Conditions(*saved);
  EXPECT_EQ(std::count(conditions.begin(), conditions.end(), "before the saver"), 0);
  const auto one = std::find(conditions.begin(), conditions.end(), "one");
  const auto two = std::find(conditions.begin(), conditions.end(), "two");
  ASSERT_NE(one, conditions.end());
  ASSERT_NE(two, conditions.end());
  EXPECT_LT(one, two);
}

TEST_F(LogSaverTest, SavingIsSwitchedOffByTheSetting) {
  auto run = StartRun();
  // Switched off after start-up, so the setting has to be read at the time of saving.
  run->saver->enableSave = false;
  dflog::Info("kept in memory only");
  Pause(*run);
  EXPECT_FALSE(std::filesystem::exists(SavedPath()));
}

TEST_F(LogSaverTest, TheFileIsAsciiAndKeepsEveryCharacter) {
  auto run = StartRun();
  dflog::Info("Gooool \xE2\x9A\xBD na Nairobi");
  Pause(*run);
  const auto text = engine::ReadWholeFile(SavedPath());
  ASSERT_TRUE(text);
  for (const char c : *text) EXPECT_EQ(static_cast<unsigned char>(c) & 0x80, 0);
  const auto saved = Saved();
  ASSERT_TRUE(saved);
  const auto conditions = Conditions(*saved);
  EXPECT_NE(std::find(conditions.begin(), conditions.end(), "Gooool \xE2\x9A\xBD na Nairobi"), conditions.end());
}

TEST_F(LogSaverTest, ASecondSaverDestroysItself) {
  auto run = StartRun();
  LogSaverAndSender* second;
  {
    engine::Runtime::BuildScope scope(run->loop.runtime);
    second = run->loop.runtime.CreateObject("LogSaver2")->AddComponent<LogSaverAndSender>();
  }
  EXPECT_EQ(LogSaverAndSender::_instance.Get(), run->saver);
  EXPECT_TRUE(second->Owner().IsDestroyed());
  // The list is static and shared, so a listener left behind by the second saver would record this
  // message twice.
  dflog::Info("once");
  const auto conditions = Conditions(LogSaverAndSender::CurrentLogs());
  EXPECT_EQ(std::count(conditions.begin(), conditions.end(), "once"), 1);
}

}  // namespace
