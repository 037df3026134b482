#include "platform/phone/smtp_mail_sender.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/log/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/phone/poster.h"

namespace phone {
namespace {

std::string Base64(std::string_view bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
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

// A plain SMTP submission server on 127.0.0.1 for one session: it records the
// envelope, the credentials and the message, and can refuse the log-in.
class LoopbackSmtpServer {
 public:
  explicit LoopbackSmtpServer(bool acceptLogin = true) : acceptLogin_(acceptLogin) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackSmtpServer() {
    stop_ = true;
    thread_.join();
    close(listener_);
  }

  int Port() const { return port_; }
  // Read after the client's result arrived (the session has ended by then).
  std::string mailFrom, rcptTo, credentials, data;
  bool sawStartTls = false;

 private:
  std::optional<std::string> ReadLine(int fd) {
    for (;;) {
      if (const size_t end = buffer_.find("\r\n"); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return line;
      }
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) {
        if (stop_) return std::nullopt;
        continue;
      }
      char chunk[4096];
      const ssize_t got = read(fd, chunk, sizeof chunk);
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }
  static void Say(int fd, std::string_view text) { [[maybe_unused]] auto n = write(fd, text.data(), text.size()); }

  void Serve() {
    pollfd p{listener_, POLLIN, 0};
    while (!stop_ && poll(&p, 1, 100) <= 0) {
    }
    if (stop_) return;
    const int fd = accept(listener_, nullptr, nullptr);
    Say(fd, "220 loopback ESMTP\r\n");
    while (auto line = ReadLine(fd)) {
      const std::string verb = line->substr(0, line->find(' '));
      if (verb == "EHLO") {
        Say(fd, "250-loopback\r\n250-AUTH PLAIN LOGIN\r\n250 SIZE 1000000\r\n");
      } else if (verb == "STARTTLS") {
        sawStartTls = true;
        Say(fd, "502 not here\r\n");
      } else if (verb == "AUTH") {
        const bool plain = line->rfind("AUTH PLAIN", 0) == 0;
        std::string answer = plain && line->size() > 11 ? line->substr(11) : "";
        if (answer.empty()) {
          Say(fd, plain ? "334 \r\n" : "334 VXNlcm5hbWU6\r\n");
          answer = ReadLine(fd).value_or("");
          if (!plain) {
            Say(fd, "334 UGFzc3dvcmQ6\r\n");
            answer += " " + ReadLine(fd).value_or("");
          }
        }
        credentials = answer;
        Say(fd, acceptLogin_ ? "235 accepted\r\n" : "535 refused\r\n");
      } else if (verb == "MAIL") {
        mailFrom = *line;
        Say(fd, "250 ok\r\n");
      } else if (verb == "RCPT") {
        rcptTo = *line;
        Say(fd, "250 ok\r\n");
      } else if (verb == "DATA") {
        Say(fd, "354 go on\r\n");
        while (auto text = ReadLine(fd)) {
          if (*text == ".") break;
          data += *text + "\n";
        }
        Say(fd, "250 queued\r\n");
      } else if (verb == "QUIT") {
        Say(fd, "221 bye\r\n");
        break;
      } else {
        Say(fd, "502 unknown\r\n");
      }
    }
    close(fd);
  }

  bool acceptLogin_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::string buffer_;
  std::thread thread_;
};

class SmtpMailSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test process has its own folder: ctest runs these cases side by side.
    dir_ = std::filesystem::temp_directory_path() / ("df_smtp_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    attachment_ = (dir_ / "savelog.txt").string();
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
    s.timeoutSeconds = 10;
    return s;
  }
  MailMessage Message() {
    return {"game@example.test", "dev@example.test", "Log: 2026-12-30T06:00:00+00:00", "the log body", {attachment_}};
  }
  MailResult SendAndWait(SmtpMailSender& sender, MailMessage message) {
    std::optional<MailResult> result;
    sender.Send(std::move(message), [&](MailResult r) { result = std::move(r); });
    for (int i = 0; i < 3000 && !result; ++i) {
      if (queue_.Drain() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return result.value_or(MailResult{MailStatus::Failed, "no answer in the test"});
  }

  engine::MainThreadQueue queue_;
  std::filesystem::path dir_;
  std::string attachment_;
};

TEST_F(SmtpMailSenderTest, DeliversTheMessageWithItsAttachment) {
  dflog::Capture capture;
  LoopbackSmtpServer server;
  SmtpMailSender sender(Settings(server.Port()), PostTo(queue_));
  const MailResult result = SendAndWait(sender, Message());
  ASSERT_TRUE(result.Sent()) << result.error;
  EXPECT_EQ(server.mailFrom.rfind("MAIL FROM:<game@example.test>", 0), 0u) << server.mailFrom;
  EXPECT_EQ(server.rcptTo, "RCPT TO:<dev@example.test>");
  EXPECT_NE(server.data.find("Subject: Log: 2026-12-30T06:00:00+00:00\n"), std::string::npos) << server.data;
  EXPECT_NE(server.data.find("To: <dev@example.test>\n"), std::string::npos);
  EXPECT_NE(server.data.find("the log body"), std::string::npos);
  EXPECT_NE(server.data.find("filename=\"savelog.txt\""), std::string::npos) << server.data;
  EXPECT_NE(server.data.find(Base64("{\n  \"logInfoList\": []\n}")), std::string::npos) << server.data;
  EXPECT_NE(server.credentials.find(Base64(std::string("\0game@example.test\0pa55-word-xyz", 32))), std::string::npos)
      << server.credentials;
  EXPECT_FALSE(capture.Contains("pa55-word-xyz"));
}

TEST_F(SmtpMailSenderTest, RequiresStartTlsByDefault) {
  LoopbackSmtpServer server;
  MailSettings settings = Settings(server.Port());
  settings.requireStartTls = true;
  SmtpMailSender sender(settings, PostTo(queue_));
  const MailResult result = SendAndWait(sender, Message());
  EXPECT_EQ(result.status, MailStatus::Failed);
  EXPECT_TRUE(server.credentials.empty()) << "credentials went out in the clear";
  EXPECT_TRUE(server.data.empty());
  EXPECT_TRUE(MailSettings{}.requireStartTls);
}

TEST_F(SmtpMailSenderTest, ARefusedLoginIsAFailure) {
  LoopbackSmtpServer server(false);
  SmtpMailSender sender(Settings(server.Port()), PostTo(queue_));
  const MailResult result = SendAndWait(sender, Message());
  EXPECT_EQ(result.status, MailStatus::Failed);
  EXPECT_TRUE(server.data.empty());
}

TEST_F(SmtpMailSenderTest, WithoutAnAccountItReportsNotConfigured) {
  dflog::Capture capture;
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
  injected.subject = "Log\r\nBcc: victim@example.test";
  EXPECT_EQ(SendAndWait(sender, injected).error, "line break in a mail header");
  MailMessage missing = Message();
  missing.attachmentPaths = {"/nonexistent/savelog.txt"};
  EXPECT_EQ(SendAndWait(sender, missing).error, "attachment not found: /nonexistent/savelog.txt");
}

TEST_F(SmtpMailSenderTest, AnUnreachableServerIsAFailure) {
  int port;
  { LoopbackSmtpServer closed; port = closed.Port(); }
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
  EXPECT_EQ(s.user, "game@example.test");
  EXPECT_TRUE(s.requireStartTls);
  EXPECT_TRUE(s.Configured());
  EXPECT_FALSE(MailSettings::FromConfig(Config{}).Configured());
}

}  // namespace
}  // namespace phone
