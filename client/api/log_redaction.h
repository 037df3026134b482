#pragma once
// The one place where requests and answers are made fit for the log: values of
// secret fields (passwords, tokens, card data, keys) become "***" in JSON and
// form bodies, and secret headers are never shown.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/http/http_types.h"
#include "platform/http/json_node.h"

namespace api_log {

bool IsSecretKey(std::string_view key);

// Longest text of a body that goes to the log; the rest is cut off.
inline constexpr std::size_t kLoggedBodyBytes = 2048;

// A JSON or URL-encoded body with secret values replaced, at most kLoggedBodyBytes.
// Any other body is never shown, not even in part: only its length and a hash.
std::string RedactBody(std::string_view body);
// The same for a body already parsed (`parsed` may be null: not JSON).
std::string RedactBody(std::string_view body, const http::JSONNode* parsed);
// What the log says of an answer that does not parse: its status, length and a
// short hash (to tell two answers apart), none of its text.
std::string DescribeUnreadable(long status, std::string_view body);

// The first `limit` bytes of a text, cut on a character boundary and marked
// when something was cut.
std::string Prefix(std::string_view text, std::size_t limit);

// "POST <url> headers {...} body <redacted>" for the log.
std::string DescribeRequest(const http::Request& request, bool withBody);

}  // namespace api_log
