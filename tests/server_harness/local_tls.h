#pragma once
// TLS for a test suite's server: a local certificate authority made once for the suite,
// the server's settings that serve its certificate, and clients that trust it or not.
//
//   static void SetUpTestSuite() { tls_.Make("df_chat_certs"); }
//   static void TearDownTestSuite() { tls_.Remove(); }
//   Fixture() : Base(tls_.Serve()) { tls_.Trust(endpoint_); }
//   for (const auto& e : server::LocalTls::Untrusting(endpoint_)) ...  // each is refused

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "servers/core/config.h"
#include "servers/core/tls.h"

namespace server {

class LocalTls {
 public:
  // The authority's files, in a temporary folder of this process's own.
  void Make(const std::string& name) {
    folder_ = (std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))).string();
    authority_ = MakeLocalAuthority(folder_);
  }
  void Remove() const { std::filesystem::remove_all(folder_); }

  // The server's settings: TLS with the authority's certificate.
  std::function<void(ServerConfig&)> Serve() const {
    return [this](ServerConfig& c) {
      c.tlsCert = authority_.certFile;
      c.tlsKey = authority_.keyFile;
    };
  }

  // A client endpoint that speaks TLS and trusts the authority.
  template <class Endpoint>
  void Trust(Endpoint& e) const {
    e.Tls = true;
    e.CaFile = authority_.caFile;
  }

  // What the server must turn away: a client trusting only the system's authorities, and
  // one speaking plain WebSocket to the TLS port.
  template <class Endpoint>
  static std::vector<Endpoint> Untrusting(const Endpoint& trusted) {
    Endpoint systemTrust = trusted;
    systemTrust.CaFile.clear();
    Endpoint plain = trusted;
    plain.Tls = false;
    plain.CaFile.clear();
    return {systemTrust, plain};
  }

 private:
  std::string folder_;
  LocalAuthority authority_;
};

}  // namespace server
