// The TLS the listener speaks, as a scanner would try it: TLS 1.2 with AEAD suites
// only and TLS 1.3; CBC suites and older versions are refused at the handshake.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "tests/server_harness/test_server.h"
#include "servers/core/tls.h"

namespace {

// A handshake with only `suites` (TLS 1.2) or at `version`; true when it completed.
bool Handshake(std::uint16_t port, int version, const char* suites) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
  SSL_CTX_set_min_proto_version(ctx, version);
  SSL_CTX_set_max_proto_version(ctx, version);
  SSL_CTX_set_security_level(ctx, 0);  // let the client offer what a scanner tries
  if (suites && SSL_CTX_set_cipher_list(ctx, suites) != 1) {
    SSL_CTX_free(ctx);
    return false;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval wait{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  bool done = false;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    done = SSL_connect(ssl) == 1;
    SSL_free(ssl);
  }
  ::close(fd);
  SSL_CTX_free(ctx);
  ERR_clear_error();
  return done;
}

TEST(TlsSuites, OnlyAeadSuitesInTls12AndTls13AreAccepted) {
  const auto folder = std::filesystem::temp_directory_path() / ("df_tls_suites_" + std::to_string(::getpid()));
  const server::LocalAuthority authority = server::MakeLocalAuthority(folder.string());
  {
    server::TestServer tls(nullptr, [&](server::ServerConfig& c) {
      c.tlsCert = authority.certFile;
      c.tlsKey = authority.keyFile;
    });
    struct Case {
      int version;
      const char* suites;
      bool accepted;
    } cases[] = {
        {TLS1_3_VERSION, nullptr, true},
        {TLS1_2_VERSION, "ECDHE-ECDSA-AES128-GCM-SHA256", true},
        {TLS1_2_VERSION, "ECDHE-ECDSA-AES256-GCM-SHA384", true},
        {TLS1_2_VERSION, "ECDHE-ECDSA-CHACHA20-POLY1305", true},
        {TLS1_2_VERSION, "ECDHE-ECDSA-AES128-SHA", false},     // CBC
        {TLS1_2_VERSION, "ECDHE-ECDSA-AES256-SHA", false},
        {TLS1_2_VERSION, "ECDHE-ECDSA-AES128-SHA256", false},
        {TLS1_2_VERSION, "ECDHE-ECDSA-AES256-SHA384", false},
        {TLS1_2_VERSION, "AES128-GCM-SHA256", false},          // no forward secrecy
        {TLS1_1_VERSION, nullptr, false},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(Handshake(tls.Port(), c.version, c.suites), c.accepted) << std::hex << c.version << " " << (c.suites ? c.suites : "");
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
