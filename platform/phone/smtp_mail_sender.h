#pragma once
// Mail submission over SMTP (libcurl): STARTTLS required by default, the server's
// certificate checked, the account's user name and password from settings.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/phone/config.h"
#include "platform/phone/mail.h"
#include "platform/phone/poster.h"

namespace phone {

struct MailSettings {
  std::string host;
  int port = 587;
  std::string user;      // defaults to `from`
  std::string password;  // never logged
  std::string from;
  std::string to;
  bool requireStartTls = true;
  std::string caFile;  // certificates to trust instead of the system's (a private server)
  int timeoutSeconds = 30;

  // Keys "mail.host", "mail.port", "mail.user", "mail.password", "mail.from",
  // "mail.to", "mail.require_starttls", "mail.ca_file", "mail.timeout_seconds".
  static MailSettings FromConfig(const Config& config);
  bool Configured() const;
};

class SmtpMailSender : public MailSender {
 public:
  SmtpMailSender(MailSettings settings, Poster toMainLoop);
  ~SmtpMailSender() override;
  SmtpMailSender(const SmtpMailSender&) = delete;
  SmtpMailSender& operator=(const SmtpMailSender&) = delete;

  bool Configured() const override { return settings_.Configured(); }
  std::string SenderAddress() const override { return settings_.from; }
  void Send(MailMessage message, MailDone done) override;

 private:
  struct Job {
    MailMessage message;
    MailDone done;
  };
  void Work();
  MailResult Submit(const MailMessage& message) const;

  const MailSettings settings_;
  const Poster post_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace phone
