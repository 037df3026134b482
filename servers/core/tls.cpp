/*
 * Sets up TLS for a server from PEM files, and makes such files for local use. MakeLocalAuthority
 * creates two P-256 keys, has MakeCertificate build a self-signed authority and a server
 * certificate signed by it, and writes them with WritePem. The paths it returns for the server's
 * certificate and key are what MakeServerTlsContext takes. Failures that are checked end in
 * std::runtime_error, and the unique_ptr aliases free the OpenSSL objects on the way out.
 */
#include "servers/core/tls.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace server {

namespace fs = std::filesystem;

namespace {

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// The context names issuer and subject because some values are worked out from them: "hash" is
// computed from the subject's public key, so the key must be set before this is called.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error("cannot make a certificate extension");
  // X509_add_ext stores a copy, at the end because of -1, so the extension made here still has to
  // be freed.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A null issuer makes the certificate self-signed; issuerKey must then be the private half of key
// itself, otherwise that of the issuer.
Cert MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool authority) {
  Cert cert(X509_new());
  if (!cert) throw std::runtime_error("cannot make a certificate");
  // Versions count from zero, so 2 means X.509 v3, the first that can carry extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // Clearing the top bit keeps the serial number from needing a seventeenth byte in its signed
  // encoding: a first byte 0xF3 becomes 0x73.
  serial[0] &= 0x7F;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
  BN_free(bn);
  // Starting an hour back lets a client whose clock is somewhat slow accept a certificate made
  // just now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), authority ? 3650L * 24 * 3600 : 825L * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509* signer = issuer ? issuer : cert.get();
  // For a self-signed certificate this reads the subject filled in just above, so the subject has
  // to come first.
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (authority) {
    // With pathlen:0 the authority can sign end certificates but no further authority below it.
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    // Clients compare the host they dialled with these names, so another address or name needs an
    // entry here.
    AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  }
  AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  // The signature covers everything set before, so any change to the certificate belongs above
  // this line.
  if (X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0) throw std::runtime_error("cannot sign a certificate");
  return cert;
}

// Writes the certificate when there is one, otherwise the key, unencrypted; the caller passes null
// for the other.
void WritePem(const fs::path& path, X509* cert, EVP_PKEY* key) {
  // Keys are private to this user from the first byte on.
  const mode_t old = ::umask(077);
  std::FILE* f = std::fopen(path.c_str(), "w");
  ::umask(old);
  if (!f) throw std::runtime_error("cannot write " + path.string());
  const int ok = cert ? PEM_write_X509(f, cert) : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  // Buffered bytes may reach the disk only at fclose, so its result counts as a write error too.
  // Closing before the check also releases the file when the PEM write failed.
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

boost::asio::ssl::context MakeServerTlsContext(const std::string& certFile, const std::string& keyFile) {
  namespace ssl = boost::asio::ssl;
  ssl::context context(ssl::context::tls_server);
  context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                      ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
  // TLS 1.2 offers only forward-secret AEAD suites (the widely used "intermediate"
  // profile): no CBC suite, whose padding checks leak timing. TLS 1.3 has only AEAD.
  SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
  if (SSL_CTX_set_cipher_list(context.native_handle(), kTls12Suites) != 1) throw std::runtime_error("cannot set the TLS suites");
  boost::system::error_code ec;
  context.use_certificate_chain_file(certFile, ec);
  if (ec) throw std::runtime_error("cannot use the certificate " + certFile + ": " + ec.message());
  // The certificate is loaded first, so OpenSSL can report a key that does not belong to it here,
  // at start-up.
  context.use_private_key_file(keyFile, ssl::context::pem, ec);
  if (ec) throw std::runtime_error("cannot use the key " + keyFile + ": " + ec.message());
  return context;
}

LocalAuthority MakeLocalAuthority(const std::string& folder) {
  const fs::path dir(folder);
  LocalAuthority out{(dir / "ca.pem").string(), (dir / "server.pem").string(), (dir / "server.key").string()};
  // If one of the three is missing, all are made anew, since a new server certificate must match
  // the authority beside it. Clients that hold the old ca.pem then have to load the new one.
  if (fs::exists(out.caFile) && fs::exists(out.certFile) && fs::exists(out.keyFile)) return out;
  fs::create_directories(dir);
  Key caKey(EVP_EC_gen("P-256"));
  Key serverKey(EVP_EC_gen("P-256"));
  if (!caKey || !serverKey) throw std::runtime_error("cannot make keys");
  Cert ca = MakeCertificate(caKey.get(), "discfootball local authority", nullptr, caKey.get(), true);
  Cert leaf = MakeCertificate(serverKey.get(), "discfootball local server", ca.get(), caKey.get(), false);
  WritePem(dir / "ca.key", nullptr, caKey.get());
  WritePem(out.keyFile, nullptr, serverKey.get());
  WritePem(out.certFile, leaf.get(), nullptr);
  // ca.pem is written last, so a first run that stops earlier leaves the check above unmet and the
  // next call starts over.
  WritePem(out.caFile, ca.get(), nullptr);
  return out;
}

}  // namespace server
