#pragma once
// TLS for the listener, and the local certificate authority that `make run`
// and the tests use: a CA made on this machine, and a server certificate for
// 127.0.0.1 and localhost signed by it. Clients trust exactly that CA and keep
// verification on.

#include <utility>  // boost 1.74 asio needs it before its own headers

#include <boost/asio/ssl/context.hpp>
#include <string>

namespace server {

// The TLS 1.2 suites the server offers (OpenSSL names), strongest first.
inline constexpr const char* kTls12Suites =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES256-GCM-SHA384:"
    "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

// TLS 1.2 or newer, with the certificate chain and key of the PEM files.
// Throws std::runtime_error naming the file that cannot be used.
boost::asio::ssl::context MakeServerTlsContext(const std::string& certFile, const std::string& keyFile);

struct LocalAuthority {
  std::string caFile;    // ca.pem: what a client trusts
  std::string certFile;  // server.pem
  std::string keyFile;   // server.key (mode 0600)
};

// Writes ca.pem, ca.key, server.pem and server.key into `folder` unless all
// are there already (then keeps them). Throws std::runtime_error on failure.
LocalAuthority MakeLocalAuthority(const std::string& folder);

}  // namespace server
