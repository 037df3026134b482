/*
 * Turns requests and bodies into log text with secret values masked. A body is tried as JSON first
 * and then as form fields, and whatever fits neither is reduced to its length and a short hash.
 * JSON keys, form names and header names are all judged by the same key list. Masking comes before
 * shortening, so the size limit applies to the masked text.
 */
#include "client/api/log_redaction.h"

#include <openssl/evp.h>

#include <algorithm>
#include <iterator>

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

// Walks the tree in place. A secret key hides its whole value, including any object or list below
// it, while null stays visible: {"otp":null,"user":{"email":"x"}} becomes
// {"otp":null,"user":{"email":"***"}}.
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

// The first 16 hex digits of the SHA-256 of the bytes.
std::string ShortHash(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return "?";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // Each byte gives two digits, so the loop stops after 8 of the 32 digest bytes.
  for (unsigned int i = 0; i < length && out.size() < 16; ++i) {
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

std::string Length(std::string_view body) { return body.empty() ? "empty" : std::to_string(body.size()) + " bytes"; }

}  // namespace

bool IsSecretKey(std::string_view key) {
  // Secrets, and the player's personal data (identity documents and contact
  // details), which no log line or saved log may carry.
  static constexpr std::string_view kSecret[] = {
      "password", "confirmpassword", "token", "webtoken", "verificationtoken", "authorization",
      "fcmtoken", "cardnumber", "cvc", "expmonth", "expyear", "otp", "apikey", "iceserverpassword",
      "secret", "secretid",
      "base64", "selfie", "id_number", "idnumber", "fullname", "firstname", "middlename", "lastname",
      "dateofbirth", "birthday", "dob", "email", "mobile", "mobilenumber", "whatsapp", "phonenumber", "phone"};
  // Only the key is lowered, so entries in the list must be written in lower case. The whole key
  // has to match: "WebToken" does, "mytoken" does not.
  const std::string lower = Lower(key);
  return std::find(std::begin(kSecret), std::end(kSecret), lower) != std::end(kSecret);
}

std::string Prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // Here text[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut
  // moves back, so no character is split: "aé" is 3 bytes, and a limit of 2 keeps just "a".
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes in all)";
}

std::string RedactBody(std::string_view body) {
  const auto node = http::JSONNode::Parse(body);
  return RedactBody(body, node ? &*node : nullptr);
}

std::string RedactBody(std::string_view body, const http::JSONNode* parsed) {
  if (parsed) {
    // The masking works on a copy; the caller's parsed node keeps its real values.
    Json copy = parsed->Raw();
    RedactJson(copy);
    return Prefix(http::JSONNode(std::move(copy)).ToString(), kLoggedBodyBytes);
  }
  // Text with a space, a line break or an opening brace is not tried as a form and goes on to the
  // hash.
  if (body.find('=') != std::string_view::npos && body.find_first_of(" \n{") == std::string_view::npos) {
    if (auto fields = http::DecodeForm(body)) {
      std::string out;
      for (const auto& [name, value] : *fields) {
        if (!out.empty()) out += '&';
        const bool secret = IsSecretKey(name);
        // A secret is encoded as an empty value and the mask is added after it, so the asterisks
        // do not pass through the form encoding: "otp=12&id=5" becomes "otp=***&id=5".
        out += http::EncodeForm({{name, secret ? std::string() : value}});  // "name=value"
        if (secret) out += kRedacted;
      }
      return Prefix(out, kLoggedBodyBytes);
    }
  }
  return "(" + Length(body) + ", not JSON, sha256 " + ShortHash(body) + ")";
}

std::string DescribeUnreadable(long status, std::string_view body) {
  return "status " + std::to_string(status) + ", " + Length(body) + ", not JSON, sha256 " + ShortHash(body);
}

std::string DescribeRequest(const http::Request& request, bool withBody) {
  std::string line = std::string(http::MethodName(request.method)) + " " + request.url;
  for (const auto& header : request.headers) {
    const bool secret = IsSecretKey(header.name);
    line += " [" + header.name + ": " + (secret ? std::string(kRedacted) : header.value) + "]";
  }
  // An empty body adds nothing, so the "not logged" note also tells that there was a body.
  if (!request.body.empty()) line += withBody ? " " + RedactBody(request.body) : " (body not logged)";
  return line;
}

}  // namespace api_log
