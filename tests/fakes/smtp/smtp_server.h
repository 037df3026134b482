#pragma once
// A mail-submission server on 127.0.0.1 (random port) for one session, for tests
// of mail clients: it can offer STARTTLS with a certificate of its own, accept or
// refuse the log-in, and records the envelope, the credentials and the message.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace fakes {

// A self-signed certificate for "127.0.0.1" (as IP address and name), PEM text.
struct Certificate {
  std::string certPem;
  std::string keyPem;
};
Certificate MakeSelfSignedCertificate();

struct SmtpSession {
  bool startedTls = false;      // the client asked for STARTTLS
  bool tlsEstablished = false;  // and the handshake completed
  std::string credentials;      // the AUTH answer(s) as sent, Base64
  bool credentialsOverTls = false;
  std::string mailFrom;         // "MAIL FROM:..." line
  std::string rcptTo;           // "RCPT TO:..." line
  std::string data;             // the message, lines joined with "\n", dot-stuffing undone
  bool ended = false;
};

class SmtpServer {
 public:
  struct Options {
    bool acceptLogin = true;
    std::optional<Certificate> tls;  // set: STARTTLS is offered
  };
  SmtpServer();
  explicit SmtpServer(Options options);
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  int Port() const { return port_; }
  SmtpSession Session() const;

 private:
  void Serve();

  Options options_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  SmtpSession session_;
  std::thread thread_;
};

}  // namespace fakes
