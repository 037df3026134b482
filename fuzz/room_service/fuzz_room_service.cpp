// Three connections say hello and then send whatever the input holds: each chunk is
// "u8 connection, u8 clock step, u16 length, bytes". Nothing may crash the service,
// and it sends nothing to a connection it closed.
#include <cstdlib>
#include <set>

#include "platform/log/log.h"
#include "servers/room_service/room_service.h"

namespace {

struct Sink : roomsrv::Outbox {
  std::set<roomsrv::ConnId> closed;
  void Send(roomsrv::ConnId conn, roomsrv::Shared) override {
    if (closed.count(conn)) std::abort();
  }
  void Close(roomsrv::ConnId conn) override { closed.insert(conn); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  Sink sink;
  roomsrv::Limits limits;
  limits.MaxRooms = 4;
  limits.InputWindow = 64;
  roomsrv::RoomService service(limits, sink, [](const std::string&, const std::string& token, std::function<void(bool)> done) {
    done(token == "ok");
  });
  int64_t now = 0;
  for (roomsrv::ConnId c = 1; c <= 3; ++c) {
    service.Open(c, now);
    service.Receive(c, rooms::proto::Encode(rooms::proto::Hello{"p" + std::to_string(c), "ok", ""}), now);
  }
  size_t at = 0;
  while (at + 4 <= size) {
    const roomsrv::ConnId conn = 1 + data[at] % 3;
    now += data[at + 1];
    const size_t n = std::min<size_t>(size - at - 4, data[at + 2] | (data[at + 3] << 8));
    at += 4;
    if (!sink.closed.count(conn)) service.Receive(conn, {data + at, n}, now);
    at += n;
    service.Tick(now);
  }
  for (roomsrv::ConnId c = 1; c <= 3; ++c) service.Closed(c, now);
  service.Tick(now + 10000000);
  return 0;
}
