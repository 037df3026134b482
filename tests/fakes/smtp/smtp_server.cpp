/*
 * Plays the server side of one SMTP session with blocking sockets on a thread of its own. The
 * constructor binds and listens, then the thread waits for a client, reads its commands line by
 * line and answers them until QUIT or the end of the connection. A connection starts plain and may
 * switch to TLS, after which the same read and write calls go through OpenSSL. What the client
 * sent is gathered in a session record under a mutex, and Session() returns a copy of it at any
 * moment.
 */
#include "tests/fakes/smtp/smtp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace fakes {
namespace {

std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(size));
}

void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// One connection, plain at first and TLS after STARTTLS.
class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {
    // A read that gets nothing for ten seconds fails, so a silent client cannot block the thread,
    // and the join in the server's destructor, for good.
    timeval timeout{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  }
  ~Connection() {
    if (ssl_) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    if (ctx_) SSL_CTX_free(ctx_);
    close(fd_);
  }

  // Loads the certificate and key from PEM text and runs the server's handshake. The context takes
  // its own references, so the local objects are freed whether or not loading worked. SSL_set_fd
  // does not pass on ownership: the destructor still closes the descriptor.
  bool StartTls(const Certificate& certificate) {
    ctx_ = SSL_CTX_new(TLS_server_method());
    BIO* certBio = BIO_new_mem_buf(certificate.certPem.data(), static_cast<int>(certificate.certPem.size()));
    BIO* keyBio = BIO_new_mem_buf(certificate.keyPem.data(), static_cast<int>(certificate.keyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    const bool loaded = cert && key && SSL_CTX_use_certificate(ctx_, cert) == 1 && SSL_CTX_use_PrivateKey(ctx_, key) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!loaded) return false;
    ssl_ = SSL_new(ctx_);
    SSL_set_fd(ssl_, fd_);
    // Drops plain bytes that arrived together with the STARTTLS line, so they are not taken for
    // commands sent under TLS.
    buffer_.clear();
    return SSL_accept(ssl_) == 1;
  }

  // Returns the next line without its CRLF, and nullopt when the peer closed, the read failed or
  // it timed out. One read may bring several lines or part of one: "A\r\nB" gives "A" now, and "B"
  // stays in the buffer until its CRLF arrives.
  std::optional<std::string> ReadLine() {
    for (;;) {
      if (const size_t end = buffer_.find("\r\n"); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return line;
      }
      char chunk[4096];
      const long got = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : static_cast<long>(read(fd_, chunk, sizeof chunk));
      if (got <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }

  void Say(std::string_view text) {
    if (ssl_) {
      SSL_write(ssl_, text.data(), static_cast<int>(text.size()));
    } else {
      [[maybe_unused]] const ssize_t n = write(fd_, text.data(), text.size());
    }
  }

  bool Secure() const { return ssl_ != nullptr; }

 private:
  int fd_;
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  std::string buffer_;
};

}  // namespace

Certificate MakeSelfSignedCertificate() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  X509_sign(cert, key, EVP_sha256());

  Certificate out;
  BIO* certBio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(certBio, cert);
  // BioText copies the text out, which has to happen before BIO_free releases the memory it points
  // to.
  out.certPem = BioText(certBio);
  BIO* keyBio = BIO_new(BIO_s_mem());
  // No cipher and no password: the key is written unencrypted, so StartTls can read it back
  // without a prompt.
  PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
  out.keyPem = BioText(keyBio);
  BIO_free(certBio);
  BIO_free(keyBio);
  X509_free(cert);
  EVP_PKEY_free(key);
  return out;
}

SmtpServer::SmtpServer() : SmtpServer(Options{}) {}

SmtpServer::SmtpServer(Options options) : options_(std::move(options)) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port is still zero here, so the system picks a free one; getsockname reads it back.
  bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener_, 1);
  socklen_t size = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // Started last, when the listener and the options that Serve() uses are ready.
  thread_ = std::thread([this] { Serve(); });
}

SmtpServer::~SmtpServer() {
  // The flag is looked at only while waiting for a client. A session already under way is not cut
  // short, so the join waits until it ends.
  stop_ = true;
  thread_.join();
  close(listener_);
}

SmtpSession SmtpServer::Session() const {
  std::lock_guard lock(mutex_);
  return session_;
}

void SmtpServer::Serve() {
  pollfd p{listener_, POLLIN, 0};
  // Waits in steps of 50 ms so that the stop flag is noticed even if no client ever connects.
  while (!stop_ && poll(&p, 1, 50) <= 0) {
  }
  if (stop_) return;
  Connection c(accept(listener_, nullptr, nullptr));
  // Changes are recorded before the matching reply is sent, so a client that has seen the reply
  // finds them in Session().
  const auto record = [this](auto&& change) {
    std::lock_guard lock(mutex_);
    change(session_);
  };
  c.Say("220 loopback ESMTP\r\n");
  while (auto line = c.ReadLine()) {
    const std::string verb = line->substr(0, line->find(' '));
    if (verb == "EHLO" || verb == "HELO") {
      // "250-" says that more lines follow and "250 " marks the last one. STARTTLS is left out
      // once the connection is secure, and a client that sends it anyway gets 502.
      c.Say(options_.tls && !c.Secure() ? "250-loopback\r\n250-STARTTLS\r\n250 AUTH PLAIN LOGIN\r\n"
                                        : "250-loopback\r\n250 AUTH PLAIN LOGIN\r\n");
    } else if (verb == "STARTTLS" && options_.tls && !c.Secure()) {
      record([](SmtpSession& s) { s.startedTls = true; });
      c.Say("220 go ahead\r\n");
      if (!c.StartTls(*options_.tls)) break;
      record([](SmtpSession& s) { s.tlsEstablished = true; });
    } else if (verb == "AUTH") {
      const bool plain = line->rfind("AUTH PLAIN", 0) == 0;
      // "AUTH PLAIN " is 11 characters long, so "AUTH PLAIN QUJD" gives "QUJD". Without an answer
      // on the same line the client is prompted: once for PLAIN, twice for the other form, whose
      // two lines are kept with a space between them.
      std::string answer = plain && line->size() > 11 ? line->substr(11) : "";
      if (answer.empty()) {
        c.Say(plain ? "334 \r\n" : "334 VXNlcm5hbWU6\r\n");
        answer = c.ReadLine().value_or("");
        if (!plain) {
          c.Say("334 UGFzc3dvcmQ6\r\n");
          answer += " " + c.ReadLine().value_or("");
        }
      }
      record([&](SmtpSession& s) {
        s.credentials = answer;
        s.credentialsOverTls = c.Secure();
      });
      c.Say(options_.acceptLogin ? "235 accepted\r\n" : "535 refused\r\n");
    } else if (verb == "MAIL") {
      record([&](SmtpSession& s) { s.mailFrom = *line; });
      c.Say("250 ok\r\n");
    } else if (verb == "RCPT") {
      record([&](SmtpSession& s) { s.rcptTo = *line; });
      c.Say("250 ok\r\n");
    } else if (verb == "DATA") {
      c.Say("354 go on\r\n");
      std::string data;
      while (auto text = c.ReadLine()) {
        if (*text == ".") break;
        // A client doubles a dot at the start of a line so that it is not taken for the end mark:
        // "..x" is stored as ".x", and a lone "." ends the message.
        data += (text->rfind("..", 0) == 0 ? text->substr(1) : *text) + "\n";
      }
      record([&](SmtpSession& s) { s.data = data; });
      c.Say("250 queued\r\n");
    } else if (verb == "QUIT") {
      c.Say("221 bye\r\n");
      break;
    } else {
      c.Say("502 unknown\r\n");
    }
  }
  // Reached after QUIT, a lost connection, a timeout or a failed handshake, but not when the
  // server is stopped before a client came.
  record([](SmtpSession& s) { s.ended = true; });
}

}  // namespace fakes
