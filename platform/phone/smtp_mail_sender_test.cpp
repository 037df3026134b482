/*
 * Runs the SMTP sender against a fake server inside the test process, then checks both the
 * reported result and what the server recorded of the session. Sending is asynchronous: the answer
 * is posted to the fixture's queue, and SendAndWait drains that queue on the test thread until the
 * answer is there. The base settings turn STARTTLS off so that plain sessions work; the TLS cases
 * turn it on again and use a certificate made for the test. Cases that expect an exact refusal
 * text use port 1 and start no server.
 */
#include "platform/phone/smtp_mail_sender.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/log/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/phone/poster.h"
#include "tests/fakes/smtp/smtp_server.h"

namespace phone {
namespace {

// Computes expected text independently of the sender. Three bytes form a 24-bit number that is cut
// into four 6-bit indexes; missing bytes count as zero bits and their places become '='. For "Ma",
// n is 0x4D6100, the indexes are 19, 22 and 4, and the result is "TWE=". No line breaks are added,
// so a search for the result works only while the encoded text fits on one line of the mail.
std::string Base64(std::string_view bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to uint8_t keeps bytes above 127 from being sign-extended over the higher bits
    // where char is signed.
    uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

class SmtpMailSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test process has its own folder: ctest runs these cases side by side.
    dir_ = std::filesystem::temp_directory_path() / ("df_smtp_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    attachment_ = (dir_ / "savelog.txt").string();
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // a test sends it.
    std::ofstream(attachment_) << "{\n  \"logInfoList\": []\n}";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  MailSettings Settings(int port) {
    MailSettings s;
    s.host = "127.0.0.1";
    s.port = port;
    s.from = "game@example.test";
    s.user = "game@example.test";
    s.password = "pa55-word-xyz";
    s.to = "dev@example.test";
    s.requireStartTls = false;
    // Well below the roughly 30 seconds SendAndWait allows, which leaves room for the sender's own
    // timeout to be reported first.
    s.timeoutSeconds = 10;
    return s;
  }
  MailMessage Message() {
    return {"game@example.test", "dev@example.test", "Log: 2026-12-30T06:00:00+00:00", "the log body", {attachment_}};
  }
  // The callback writes to a local without a lock because it runs inside Drain on this thread. The
  // loop sleeps only when nothing was drained, so 3000 rounds of 10 ms give about 30 seconds.
  // After that it returns a Failed result whose text tells a silent sender from a reported
  // failure.
  MailResult SendAndWait(SmtpMailSender& sender, MailMessage message) {
    std::optional<MailResult> result;
    sender.Send(std::move(message), [&](MailResult r) { result = std::move(r); });
    for (int i = 0; i < 3000 && !result; ++i) {
      if (queue_.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return result.value_or(MailResult{MailStatus::Failed, "no answer in the test"});
  }

  // A fixture member, so it outlives the senders, which are locals of the test bodies and post to
  // it.
  engine::MainThreadQueue queue_;
  std::filesystem::path dir_;
  std::string attachment_;
};

TEST_F(SmtpMailSenderTest, DeliversTheMessageWithItsAttachment) {
  // Created before the sender so that the password check at the end covers everything logged
  // during the send.
  dflog::Capture capture;
  fakes::SmtpServer server;
  SmtpMailSender sender(Settings(server.Port()), PostTo(queue_));
  const MailResult result = SendAndWait(sender, Message());
  ASSERT_TRUE(result.Sent()) << result.error;
  const fakes::SmtpSession session = server.Session();
  // rfind with position 0 is a starts-with test: the MAIL FROM command may carry parameters after
  // the address. The recipient line is compared whole.
  EXPECT_EQ(session.mailFrom.rfind("MAIL FROM:<game@example.test>", 0), 0u) << session.mailFrom;
  EXPECT_EQ(session.rcptTo, "RCPT TO:<dev@example.test>");
  EXPECT_NE(session.data.find("Subject: Log: 2026-12-30T06:00:00+00:00\n"), std::string::npos) << session.data;
  EXPECT_NE(session.data.find("To: <dev@example.test>\n"), std::string::npos);
  EXPECT_NE(session.data.find("the log body"), std::string::npos);
  EXPECT_NE(session.data.find("filename=\"savelog.txt\""), std::string::npos) << session.data;
  EXPECT_NE(session.data.find(Base64("{\n  \"logInfoList\": []\n}")), std::string::npos) << session.data;
  // AUTH PLAIN sends an empty identity, the user and the password, separated by NUL bytes. The
  // explicit length is needed because a plain C string would end at the first NUL: 1 + 17 + 1 + 13
  // = 32.
  EXPECT_NE(session.credentials.find(Base64(std::string("\0game@example.test\0pa55-word-xyz", 32))), std::string::npos)
      << session.credentials;
  EXPECT_FALSE(capture.Contains("pa55-word-xyz"));
}

// This server is given no certificate, so a sender that insists on STARTTLS has to give up before
// it sends the login or the mail.
TEST_F(SmtpMailSenderTest, RequiresStartTlsByDefault) {
  fakes::SmtpServer server;
  MailSettings settings = Settings(server.Port());
  settings.requireStartTls = true;
  SmtpMailSender sender(settings, PostTo(queue_));
  EXPECT_EQ(SendAndWait(sender, Message()).status, MailStatus::Failed);
  EXPECT_TRUE(server.Session().credentials.empty()) << "credentials went out in the clear";
  EXPECT_TRUE(server.Session().data.empty());
  EXPECT_TRUE(MailSettings{}.requireStartTls);
}

class SmtpStartTlsTest : public SmtpMailSenderTest {
 protected:
  void SetUp() override {
    // The base SetUp must come first: it creates dir_, where the certificate file goes and which
    // TearDown removes as a whole.
    SmtpMailSenderTest::SetUp();
    certificate_ = fakes::MakeSelfSignedCertificate();
    caFile_ = (dir_ / "server.pem").string();
    std::ofstream(caFile_) << certificate_.certPem;
  }
  fakes::Certificate certificate_;
  std::string caFile_;
};

TEST_F(SmtpStartTlsTest, LogsInAndSendsOnlyInsideTheEncryptedSession) {
  fakes::SmtpServer server({.acceptLogin = true, .tls = certificate_});
  MailSettings settings = Settings(server.Port());
  settings.requireStartTls = true;
  settings.caFile = caFile_;
  SmtpMailSender sender(settings, PostTo(queue_));
  const MailResult result = SendAndWait(sender, Message());
  ASSERT_TRUE(result.Sent()) << result.error;
  const fakes::SmtpSession session = server.Session();
  EXPECT_TRUE(session.tlsEstablished);
  EXPECT_TRUE(session.credentialsOverTls);
  EXPECT_NE(session.data.find("filename=\"savelog.txt\""), std::string::npos);
}

// Differs from the successful case only in leaving caFile empty, so the self-signed certificate is
// checked against the system's and rejected. The startedTls check shows that the session got as
// far as the TLS start and did not fail earlier.
TEST_F(SmtpStartTlsTest, AnUntrustedCertificateStopsTheMailBeforeTheLogin) {
  fakes::SmtpServer server({.acceptLogin = true, .tls = certificate_});
  MailSettings settings = Settings(server.Port());
  settings.requireStartTls = true;
  SmtpMailSender sender(settings, PostTo(queue_));
  EXPECT_EQ(SendAndWait(sender, Message()).status, MailStatus::Failed);
  const fakes::SmtpSession session = server.Session();
  EXPECT_TRUE(session.startedTls);
  EXPECT_TRUE(session.credentials.empty());
  EXPECT_TRUE(session.data.empty());
}

TEST_F(SmtpMailSenderTest, ARefusedLoginIsAFailure) {
  fakes::SmtpServer server({.acceptLogin = false, .tls = std::nullopt});
  SmtpMailSender sender(Settings(server.Port()), PostTo(queue_));
  EXPECT_EQ(SendAndWait(sender, Message()).status, MailStatus::Failed);
  EXPECT_TRUE(server.Session().data.empty());
}

TEST_F(SmtpMailSenderTest, WithoutAnAccountItReportsNotConfigured) {
  dflog::Capture capture;
  // Pointers to members let one loop blank a different field each time. A blank user stays blank
  // because the default from `from` is filled in by FromConfig, which is not used here.
  for (auto blank : {&MailSettings::host, &MailSettings::user, &MailSettings::password, &MailSettings::to}) {
    MailSettings settings = Settings(1);
    settings.*blank = "";
    SmtpMailSender sender(settings, PostTo(queue_));
    EXPECT_FALSE(sender.Configured());
    const MailResult result = SendAndWait(sender, Message());
    EXPECT_EQ(result.status, MailStatus::NotConfigured);
    EXPECT_EQ(result.error, "not configured");
  }
}

TEST_F(SmtpMailSenderTest, RefusesHeaderInjectionAndMissingAttachments) {
  SmtpMailSender sender(Settings(1), PostTo(queue_));
  MailMessage injected = Message();
  // The CR LF would end the Subject line and turn the rest into a header of its own, here a Bcc.
  injected.subject = "Log\r\nBcc: victim@example.test";
  EXPECT_EQ(SendAndWait(sender, injected).error, "line break in a mail header");
  MailMessage missing = Message();
  missing.attachmentPaths = {"/nonexistent/savelog.txt"};
  EXPECT_EQ(SendAndWait(sender, missing).error, "attachment not found: /nonexistent/savelog.txt");
}

TEST_F(SmtpMailSenderTest, AnUnreachableServerIsAFailure) {
  int port;
  {
    // The server lives only inside this block, so its port was valid a moment ago but has no
    // listener when the sender connects.
    fakes::SmtpServer closed;
    port = closed.Port();
  }
  SmtpMailSender sender(Settings(port), PostTo(queue_));
  EXPECT_EQ(SendAndWait(sender, Message()).status, MailStatus::Failed);
}

TEST(MailSettings, ReadsTheAccountFromSettings) {
  Config config;
  config.Set("mail.host", "smtp.example.test");
  config.Set("mail.from", "game@example.test");
  config.Set("mail.password", "from-settings-only");
  config.Set("mail.to", "dev@example.test");
  const MailSettings s = MailSettings::FromConfig(config);
  EXPECT_EQ(s.port, 587);
  // mail.user was not set, so it takes the value of mail.from.
  EXPECT_EQ(s.user, "game@example.test");
  EXPECT_TRUE(s.requireStartTls);
  EXPECT_TRUE(s.Configured());
  EXPECT_FALSE(MailSettings::FromConfig(Config{}).Configured());
}

}  // namespace
}  // namespace phone
