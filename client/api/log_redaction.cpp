#include "client/api/log_redaction.h"

#include <algorithm>
#include <array>

#include "platform/http/json_node.h"
#include "platform/http/url.h"

namespace api_log {
namespace {

constexpr std::string_view kRedacted = "***";

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

using Json = http::JSONNode::Json;

void RedactJson(Json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (IsSecretKey(it.key()) && !it.value().is_null()) {
        it.value() = std::string(kRedacted);
      } else {
        RedactJson(it.value());
      }
    }
  } else if (value.is_array()) {
    for (auto& item : value) RedactJson(item);
  }
}

}  // namespace

bool IsSecretKey(std::string_view key) {
  static constexpr std::array<std::string_view, 16> kSecret = {
      "password", "confirmpassword", "token", "webtoken", "verificationtoken", "authorization",
      "fcmtoken", "cardnumber", "cvc", "expmonth", "expyear", "otp", "apikey", "iceserverpassword",
      "secret", "secretid"};
  const std::string lower = Lower(key);
  return std::find(kSecret.begin(), kSecret.end(), lower) != kSecret.end();
}

std::string RedactBody(std::string_view body) {
  if (auto node = http::JSONNode::Parse(body)) {
    Json copy = node->Raw();
    RedactJson(copy);
    return http::JSONNode(std::move(copy)).ToString();
  }
  if (body.find('=') != std::string_view::npos && body.find_first_of(" \n{") == std::string_view::npos) {
    if (auto fields = http::DecodeForm(body)) {
      std::string out;
      for (const auto& [name, value] : *fields) {
        if (!out.empty()) out += '&';
        const bool secret = IsSecretKey(name);
        out += http::EncodeForm({{name, secret ? std::string() : value}});  // "name=value"
        if (secret) out += kRedacted;
      }
      return out;
    }
  }
  return std::string(body);
}

std::string DescribeRequest(const http::Request& request, bool withBody) {
  std::string line = std::string(http::MethodName(request.method)) + " " + request.url;
  for (const auto& header : request.headers) {
    const bool secret = IsSecretKey(header.name);
    line += " [" + header.name + ": " + (secret ? std::string(kRedacted) : header.value) + "]";
  }
  if (!request.body.empty()) line += withBody ? " " + RedactBody(request.body) : " (body not logged)";
  return line;
}

}  // namespace api_log
