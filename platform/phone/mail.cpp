/*
 * Records each message first, then runs `done` inside Send, or holds it when configured with
 * `answer` false.
 */
#include "platform/phone/mail.h"

namespace phone {

void FakeMailSender::Send(MailMessage message, MailDone done) {
  sent.push_back(std::move(message));
  if (!configured) {
    done({MailStatus::NotConfigured, "not configured"});
  } else if (answer) {
    done(nextResult);
  } else {
    held.push_back(std::move(done));
  }
}

}  // namespace phone
