#pragma once
// The one place where requests and answers are made fit for the log: values of
// secret fields (passwords, tokens, card data, keys) become "***" in JSON and
// form bodies, and secret headers are never shown.

#include <string>
#include <string_view>

#include "platform/http/http_types.h"

namespace api_log {

bool IsSecretKey(std::string_view key);

// A JSON or URL-encoded body with secret values replaced; other text as it is
// (the logger's own secret list still applies to it).
std::string RedactBody(std::string_view body);

// "POST <url> headers {...} body <redacted>" for the log.
std::string DescribeRequest(const http::Request& request, bool withBody);

}  // namespace api_log
