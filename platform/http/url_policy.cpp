/*
 * Decides from the text of an address alone whether it may be fetched, giving a reason when not.
 * The scheme is matched in lower case only.
 */
#include "platform/http/url_policy.h"

#include <array>

namespace http {
namespace {

constexpr std::array<std::string_view, 3> kLoopbackHosts{"127.0.0.1", "[::1]", "localhost"};

// The host of "scheme://host[:port][/...]", without the port.
std::string_view HostOf(std::string_view rest) {
  // Cut first, so an @ or a colon in the path or query cannot shift the host.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  // Colons inside the brackets belong to the address. Without a closing bracket npos + 1 wraps to
  // 0 and the host is empty.
  if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

std::string UrlRefusal(std::string_view url) {
  if (url.empty()) return "no address is set";
  if (url.starts_with("https://")) return HostOf(url.substr(8)).empty() ? "the address has no host" : "";
  if (!url.starts_with("http://")) return "only http and https addresses are fetched";
  std::string_view host = HostOf(url.substr(7));
  for (std::string_view loopback : kLoopbackHosts)
    if (host == loopback) return {};
  return "plain http is only for this machine; use https for " + std::string(host);
}

}  // namespace http
