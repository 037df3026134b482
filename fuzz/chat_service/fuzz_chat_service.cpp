// Three connections say hello on one channel and then send whatever the input
// holds: each chunk is "u8 connection, u8 clock step, u16 length, bytes". Nothing
// may crash the chat service, and it sends nothing to a connection it closed.
#include <cstdlib>
#include <set>

#include "platform/chat_protocol/chat_messages.h"
#include "platform/log/log.h"
#include "servers/chat/chat_service.h"

namespace {

struct Sink : chatsrv::Outbox {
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
  chatsrv::Limits limits;
  limits.MaxChannels = 8;
  limits.HistoryBytes = 512;
  chatsrv::ChatService service(limits, sink, [](std::string_view token) -> std::optional<server::Identity> {
    if (token.size() != 1) return std::nullopt;
    return server::Identity{token[0], std::string(token)};
  });
  int64_t now = 1;
  for (uint64_t c = 1; c <= 3; ++c) {
    service.Open(c, "127.0.0.1", now);
    service.Receive(c, chat::proto::Encode(chat::proto::Hello{std::string(1, static_cast<char>('a' + c)), "", "1.0", 2}), now);
    service.Receive(c, chat::proto::Encode(chat::proto::Subscribe{{"Global"}, 0, -1, true}), now);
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
  return 0;
}
