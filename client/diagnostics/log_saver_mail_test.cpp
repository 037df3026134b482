// The log saver against a real mail-submission server on the loopback.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "client/api/data_saver.h"
#include "client/diagnostics/log_saver_and_sender.h"
#include "platform/engine/test_support.h"
#include "platform/log/log.h"
#include "platform/phone/smtp_mail_sender.h"
#include "tests/fakes/poll_until.h"
#include "tests/fakes/smtp/smtp_server.h"

namespace {

// The port is that of a running server, so the server must be created first. STARTTLS is not
// demanded, which lets the session run unencrypted on the loopback.
phone::MailSettings Account(int port) {
  phone::MailSettings s;
  s.host = "127.0.0.1";
  s.port = port;
  s.from = s.user = "game@example.test";
  s.password = "pa55-word-xyz";
  s.to = "dev@example.test";
  s.requireStartTls = false;
  s.timeoutSeconds = 10;
  return s;
}

// The name ends up in both the test's name and its folder, so it has to be unique and made of
// characters valid in each.
struct Case {
  const char* name;
  bool acceptLogin;
  bool fileKept;
};

class LogSaverMailTest : public ::testing::TestWithParam<Case> {};

// The earlier run is imitated by writing its file directly, so a single saver start is enough to
// set off the mail.
TEST_P(LogSaverMailTest, ThePreviousRunsLogIsMailedAndDeletedOnlyWhenSent) {
  engine::TempFolder folder{std::string("logsaver_smtp_") + GetParam().name};
  DataSaver::SetPersistentDataPath(folder.path.string());
  LogSaverAndSender::ResetLogs();
  LogSaverAndSender::_instance = nullptr;
  ASSERT_TRUE(DataSaver::SaveText(
      R"({"logInfoList":[{"condition":"disc stuck","stackTrace":"","type":2,"dateTime":"2026-12-30T07:00:00+00:00"}]})",
      "savelog"));

  fakes::SmtpServer::Options options;
  options.acceptLogin = GetParam().acceptLogin;
  // Declared before the loop, so it is destroyed after it and outlives the saver that talks to it.
  fakes::SmtpServer server(options);
  engine::FakeLoop loop;
  // Results are posted to the main loop, so they arrive only while frames run; this is why the
  // waits below keep calling Frame.
  LogSaverAndSender::SetMailSender(std::make_shared<phone::SmtpMailSender>(Account(server.Port()), phone::MainLoopPoster()));
  {
    engine::Runtime::BuildScope scope(loop.runtime);
    auto* saver = loop.runtime.CreateObject("LogSaver")->AddComponent<LogSaverAndSender>();
    saver->yourEmail = "game@example.test";
    saver->toEmail = "dev@example.test";
  }
  ASSERT_TRUE(fakes::PollUntil([&] { loop.Frame(0.01); }, [&] { return server.Session().ended; }));
  // In the refused case the file is there from the start and the next wait ends at once. These
  // frames give a wrong deletion time to show up.
  loop.Frames(20, 0.01);
  // The answer reaches the main loop a little after the session ends.
  fakes::PollUntil([&] { loop.Frame(0.01); },
                   [&] { return std::filesystem::exists(DataSaver::PathOf("savelog")) == GetParam().fileKept; },
                   std::chrono::seconds(5));
  EXPECT_EQ(std::filesystem::exists(DataSaver::PathOf("savelog")), GetParam().fileKept);
  const fakes::SmtpSession session = server.Session();
  if (GetParam().acceptLogin) {
    EXPECT_NE(session.rcptTo.find("dev@example.test"), std::string::npos);
    EXPECT_NE(session.data.find("Subject: Log: "), std::string::npos);
    EXPECT_NE(session.data.find("savelog.txt"), std::string::npos);
  }

  // The sender is held statically and would otherwise outlast this test's server and loop.
  LogSaverAndSender::SetMailSender(nullptr);
  DataSaver::SetPersistentDataPath(".");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, LogSaverMailTest,
                         ::testing::Values(Case{"sent", true, false}, Case{"refused", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
