// Three connections say hello (the first hosts a room the others join) and then
// send whatever the input holds: each chunk is "u8 connection, u8 clock step,
// u16 length, bytes". Nothing may crash the relay, and it sends nothing to a
// connection it closed. A chunk may be a Send of a chat room message once a
// connection has left its room and joined one of the relay's own.
#include <cstdlib>
#include <set>

#include "platform/log/log.h"
#include "platform/rtc_protocol/signal_messages.h"
#include "servers/signalling/signalling_service.h"

namespace {

struct Sink : signalsrv::Outbox {
  std::set<uint64_t> closed;
  void Send(uint64_t conn, std::vector<uint8_t>) override {
    if (closed.count(conn)) std::abort();
  }
  void Close(uint64_t conn) override { closed.insert(conn); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  Sink sink;
  signalsrv::Limits limits;
  limits.ClientsPerRoom = 2;
  limits.MessageBurst = 16;
  signalsrv::SignallingService service(limits, sink, [](std::string_view token) -> std::optional<server::Identity> {
    if (token.size() != 1) return std::nullopt;
    return server::Identity{token[0], std::string(token)};
  });
  int64_t now = 1;
  for (uint64_t c = 1; c <= 3; ++c) {
    service.Open(c, "127.0.0.1", now);
    service.Receive(c, rtc::proto::Encode(rtc::proto::Hello{std::string(1, static_cast<char>('a' + c))}), now);
    if (c == 1) service.Receive(c, rtc::proto::Encode(rtc::proto::StartServer{"room"}), now);
    else service.Receive(c, rtc::proto::Encode(rtc::proto::ConnectTo{"room"}), now);
  }
  size_t at = 0;
  while (at + 4 <= size) {
    const uint64_t conn = 1 + data[at] % 3;
    now += data[at + 1];
    const size_t n = std::min<size_t>(size - at - 4, data[at + 2] | (data[at + 3] << 8));
    at += 4;
    if (!sink.closed.count(conn)) service.Receive(conn, {data + at, n}, now);
    at += n;
    service.Tick(now);
  }
  for (uint64_t c = 1; c <= 3; ++c) service.Closed(c);
  // Only the relay's own global room outlives its clients.
  if (service.RoomCount() != (service.HasRoom("Global") ? 1u : 0u)) std::abort();
  return 0;
}
