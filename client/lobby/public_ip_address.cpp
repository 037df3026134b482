/*
 * Learns the public address by asking an echo URL and hands it to the API manager. Start sends the
 * first request, AddressFrom reads the response and Settle either stores the address or sets a
 * pause, which Update counts down before asking again. After the last allowed try it gives up with
 * a warning.
 */
#include "client/lobby/public_ip_address.h"

#include <arpa/inet.h>

#include "client/api/api_manager.h"
#include "platform/engine/runtime.h"
#include "platform/http/http_client.h"
#include "platform/http/json_node.h"
#include "platform/log/log.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\r' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The limit of 45 is the longest text form of an IPv6 address, one with an IPv4 tail.
bool IsAddress(const std::string& text) {
  unsigned char buffer[16];
  // The address goes into a header of every request: only its own characters may
  // be there (a NUL would hide the rest of the text from the check below).
  return !text.empty() && text.size() <= 45 && text.find_first_not_of("0123456789abcdefABCDEF:.") == std::string::npos &&
         (::inet_pton(AF_INET, text.c_str(), buffer) == 1 || ::inet_pton(AF_INET6, text.c_str(), buffer) == 1);
}

}  // namespace

std::optional<std::string> PublicIPAddress::AddressFrom(std::string_view body) {
  std::string text(Trim(body));
  if (IsAddress(text)) return text;
  if (!text.empty() && text.front() == '{') {
    if (const std::optional<JSONNode> node = JSONNode::Parse(text)) {
      const JSONNode ip = (*node)["ip"];
      if (ip.IsString() && IsAddress(ip.Value())) return ip.Value();
    }
  }
  return std::nullopt;
}

void PublicIPAddress::Start() {
  if (echoUrl.empty() || !client) return;
  Ask();
}

void PublicIPAddress::Ask() {
  inFlight_ = true;
  ++tries_;
  http::Request request;
  request.url = echoUrl;
  std::weak_ptr<bool> alive = alive_;
  client->Send(std::move(request), [this, alive](const http::Response& response) {
    // The object may be gone when the response comes, so no member is touched before this check.
    if (alive.expired()) return;
    inFlight_ = false;
    Settle(response.status >= 200 && response.status < 300 ? AddressFrom(response.body) : std::nullopt);
  });
}

void PublicIPAddress::Settle(std::optional<std::string> address) {
  if (address) {
    done_ = true;
    publicIpAddress = *address;
    APIManager::_publicIP = *address;
    dflog::Info("<color=cyan> Public IP : " + *address + " </color>");
    return;
  }
  if (tries_ >= kMaxTries) {
    done_ = true;
    dflog::Warning("the public address was not found");
    return;
  }
  // Doubles with each failure: kFirstPause after the first try, twice that after the second.
  wait_ = kFirstPause * (1 << (tries_ - 1));
}

void PublicIPAddress::Update() {
  // Zero tries means Start has not asked yet; Update does not begin the search itself.
  if (done_ || inFlight_ || tries_ == 0) return;
  wait_ -= engine::Time::UnscaledDeltaTime();
  if (wait_ <= 0) Ask();
}
