#pragma once
// Mail submission: one plain-text message with file attachments, sent in the
// background; the result comes back on the main loop.

#include <functional>
#include <string>
#include <vector>

namespace phone {

struct MailMessage {
  std::string from;
  std::string to;
  std::string subject;
  std::string body;
  std::vector<std::string> attachmentPaths;
};

enum class MailStatus { Sent, NotConfigured, Failed };

struct MailResult {
  MailStatus status = MailStatus::Failed;
  std::string error;  // empty when sent
  bool Sent() const { return status == MailStatus::Sent; }
};

using MailDone = std::function<void(MailResult)>;

class MailSender {
 public:
  virtual ~MailSender() = default;
  // False when no account is configured: Send then answers NotConfigured.
  virtual bool Configured() const = 0;
  // The sender address the account sends as (its user name unless set apart).
  virtual std::string SenderAddress() const = 0;
  // Never blocks; `done` runs on the main loop.
  virtual void Send(MailMessage message, MailDone done) = 0;
};

// Records messages; answers with the scripted result (sent unless told otherwise).
class FakeMailSender : public MailSender {
 public:
  bool Configured() const override { return configured; }
  std::string SenderAddress() const override { return "sender@example.test"; }
  void Send(MailMessage message, MailDone done) override;

  bool configured = true;
  MailResult nextResult{MailStatus::Sent, ""};
  bool answer = true;  // false: hold the callback, as a server that never answers
  std::vector<MailMessage> sent;
  std::vector<MailDone> held;
};

}  // namespace phone
