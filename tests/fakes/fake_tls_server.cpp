/*
 * Runs an HTTPS server on one background thread with a P-256 key and certificate made in the
 * constructor. The certificate is put into the TLS context and also written to a temporary PEM
 * file, which a client can be told to trust. Each connection then goes through accept, handshake,
 * one request, one reply and close, as a chain of callbacks that share the stream. The count of
 * answers is atomic, as the test's thread reads it while the loop runs.
 */
#include "tests/fakes/fake_tls_server.h"

#include <utility>  // boost 1.74 asio needs it before its own headers

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstdio>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <thread>

namespace fakes {
namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

struct Identity {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;
  ~Identity() {
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
};

void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Issuer and subject are the same certificate, as it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error("cannot make a certificate extension");
  // X509_add_ext stores a copy (-1 puts it last), so the extension made here still has to be
  // freed.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

void MakeSelfSigned(Identity& id) {
  id.key = EVP_EC_gen("P-256");
  id.certificate = X509_new();
  if (!id.key || !id.certificate) throw std::runtime_error("cannot make a test identity");
  // Versions count from zero: 2 means X.509 v3, the one that has extensions.
  X509_set_version(id.certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(id.certificate), 1);
  X509_gmtime_adj(X509_getm_notBefore(id.certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(id.certificate), 24 * 3600);
  X509_set_pubkey(id.certificate, id.key);
  X509_NAME* name = X509_get_subject_name(id.certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("df test server"), -1, -1, 0);
  X509_set_issuer_name(id.certificate, name);
  AddExtension(id.certificate, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(id.certificate, NID_subject_alt_name, "IP:127.0.0.1");
  // Signing comes last because the signature covers all the fields set above; a later change would
  // make it invalid.
  X509_sign(id.certificate, id.key, EVP_sha256());
}

}  // namespace

struct FakeTlsServer::Impl {
  Identity identity;
  asio::io_context io;
  ssl::context tls{ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  std::thread thread;
  std::string certificateFile;
  std::atomic<int> answered{0};

  void Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
      if (ec) return;
      auto stream = std::make_shared<ssl::stream<tcp::socket>>(std::move(socket), tls);
      stream->async_handshake(ssl::stream_base::server, [this, stream](beast::error_code hec) {
        // Returning drops the last reference to the stream, which closes the connection without
        // counting an answer.
        if (hec) return;  // the client refused our certificate
        auto buffer = std::make_shared<beast::flat_buffer>();
        auto request = std::make_shared<bhttp::request<bhttp::string_body>>();
        bhttp::async_read(*stream, *buffer, *request, [this, stream, buffer, request](beast::error_code rec, std::size_t) {
          if (rec) return;
          auto response = std::make_shared<bhttp::response<bhttp::string_body>>(bhttp::status::ok, 11);
          response->set(bhttp::field::content_type, "text/plain");
          response->body() = "ok";
          response->keep_alive(false);
          response->prepare_payload();
          // Counted before the write starts, so a client that has its reply finds it already in
          // Answered().
          ++answered;
          bhttp::async_write(*stream, *response, [stream, response](beast::error_code, std::size_t) {
            beast::error_code ignored;
            stream->lowest_layer().close(ignored);
          });
        });
      });
      // The next accept starts without waiting for this handshake, so a stalled client does not
      // block others.
      Accept();
    });
  }
};

FakeTlsServer::FakeTlsServer() : impl_(std::make_unique<Impl>()) {
  MakeSelfSigned(impl_->identity);
  SSL_CTX* ctx = impl_->tls.native_handle();
  SSL_CTX_use_certificate(ctx, impl_->identity.certificate);
  SSL_CTX_use_PrivateKey(ctx, impl_->identity.key);

  tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  impl_->acceptor.open(endpoint.protocol());
  impl_->acceptor.bind(endpoint);
  impl_->acceptor.listen();

  // Process id and port in the name keep servers that run at the same time from sharing a file.
  // Port() asks the acceptor, so this has to come after the bind.
  impl_->certificateFile = (std::filesystem::temp_directory_path() /
                            ("df_tls_" + std::to_string(::getpid()) + "_" + std::to_string(Port()) + ".pem"))
                               .string();
  if (std::FILE* f = std::fopen(impl_->certificateFile.c_str(), "w")) {
    PEM_write_X509(f, impl_->identity.certificate);
    std::fclose(f);
  }
  impl_->Accept();
  // The pending accept gives run() work from the start, so no work guard is needed.
  impl_->thread = std::thread([this] { impl_->io.run(); });
}

// Closes the acceptor on the loop's thread, then stops and joins it before the members are
// destroyed. Connections still in progress are not finished.
FakeTlsServer::~FakeTlsServer() {
  std::promise<void> closed;
  asio::post(impl_->io, [this, &closed] {
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
    closed.set_value();
  });
  closed.get_future().wait();
  impl_->io.stop();
  impl_->thread.join();
  std::filesystem::remove(impl_->certificateFile);
}

std::uint16_t FakeTlsServer::Port() const { return impl_->acceptor.local_endpoint().port(); }
std::string FakeTlsServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(Port()); }
std::string FakeTlsServer::CertificateFile() const { return impl_->certificateFile; }
int FakeTlsServer::Answered() const { return impl_->answered.load(); }

}  // namespace fakes
