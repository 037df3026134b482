/*
 * Builds curl-backed clients with the authority path SetDefaultTrust stored last; each client gets
 * its own copy, so later changes don't reach it.
 */
#include "platform/http/default_client.h"

#include "platform/http/curl_http_client.h"

namespace http {

namespace {
std::string& Trust() {
  static std::string caFile;
  return caFile;
}
}  // namespace

void SetDefaultTrust(std::string caFile) { Trust() = std::move(caFile); }

std::unique_ptr<HttpClient> MakeDefaultClient() {
  CurlHttpClient::Options options;
  options.caBundlePath = Trust();
  return std::make_unique<CurlHttpClient>(options);
}

}  // namespace http
