// Four clients of one of the relay's chat rooms (two of them one account) send
// whatever the input holds: each chunk is "u8 connection, u8 clock step, u16
// length, text". Nothing may crash the host, nothing goes to a connection that is
// not in the room, and a private record reaches only its addressee's connections
// or its sender's own.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "servers/signalling/chat_room_host.h"

namespace {

const std::map<uint16_t, std::string> kNames = {{2, "ann"}, {3, "bob"}, {4, "bob"}, {5, "cy"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  std::map<uint16_t, bool> in;
  uint16_t from = 0;
  signalsrv::ChatRoomLimits limits;
  limits.PrivateAddresseesPerMinute = 2;
  signalsrv::ChatRoomHost host(limits, [&](uint16_t to, const std::string& text) {
    if (!in[to]) std::abort();
    const auto m = nlohmann::json::parse(text, nullptr, false);
    if (!m.is_object()) std::abort();
    if (m.value("type", "") == "Private" && kNames.at(to) != m.value("target", "") && kNames.at(to) != kNames.at(from)) std::abort();
  }, [](int64_t blocker) { return blocker == 3 ? std::set<std::string>{"cy"} : std::set<std::string>{}; });
  for (const auto& [at, name] : kNames) {
    in[at] = true;
    host.Joined(at, name, at == 4 ? 3 : at);
  }
  int64_t now = 1;
  size_t at = 0;
  while (at + 4 <= size) {
    from = static_cast<uint16_t>(2 + data[at] % 4);
    now += data[at + 1] * 1000;
    const size_t n = std::min<size_t>(size - at - 4, data[at + 2] | (data[at + 3] << 8));
    at += 4;
    if (data[at - 4] >= 250) {
      // A client leaves; it may come back later.
      if (in[from]) host.Left(from), in[from] = false;
      else in[from] = true, host.Joined(from, kNames.at(from), from == 4 ? 3 : from);
    } else if (in[from]) {
      host.Received(from, std::string_view(reinterpret_cast<const char*>(data + at), n), now);
    }
    at += n;
  }
  return 0;
}
