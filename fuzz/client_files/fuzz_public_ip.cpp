// Any bytes as the echo service's answer with the phone's public address: an
// address is taken only when it is one (it goes into a header of every request,
// so nothing else may pass), else nothing.
#include <arpa/inet.h>

#include <cstdlib>

#include "client/lobby/public_ip_address.h"
#include "platform/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  const auto address = PublicIPAddress::AddressFrom(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!address) return 0;
  if (address->empty() || address->find_first_not_of("0123456789abcdefABCDEF:.") != std::string::npos) std::abort();
  unsigned char buffer[16];
  if (::inet_pton(AF_INET, address->c_str(), buffer) != 1 && ::inet_pton(AF_INET6, address->c_str(), buffer) != 1) std::abort();
  return 0;
}
