#include "platform/http/default_client.h"

#include "platform/http/curl_http_client.h"

namespace http {

std::unique_ptr<HttpClient> MakeDefaultClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace http
