#pragma once
// A small HTTPS server on 127.0.0.1 with a self-signed certificate made at
// start (valid for the address 127.0.0.1 only), for tests of certificate
// checks. Every request that gets through the handshake is answered 200 "ok".

#include <cstdint>
#include <memory>
#include <string>

namespace fakes {

class FakeTlsServer {
 public:
  FakeTlsServer();
  ~FakeTlsServer();
  FakeTlsServer(const FakeTlsServer&) = delete;
  FakeTlsServer& operator=(const FakeTlsServer&) = delete;

  std::uint16_t Port() const;
  std::string BaseUrl() const;          // "https://127.0.0.1:<port>"
  std::string CertificateFile() const;  // PEM; trusting it makes the server valid
  int Answered() const;                 // requests answered after a handshake

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace fakes
