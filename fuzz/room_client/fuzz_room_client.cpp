// A client that believes it reached a server and then receives whatever the input
// holds as server messages ("u16 length, bytes" each). It may disconnect; it may not crash.
#include <cstdlib>
#include <deque>

#include "platform/log/log.h"
#include "platform/rooms/room_client.h"

namespace {

// Plays the server's side from a queue it only points to, so the queue must outlive it; what the
// client sends is dropped.
struct Script : rooms::Transport {
  std::deque<rooms::TransportEvent>* events;
  explicit Script(std::deque<rooms::TransportEvent>* e) : events(e) {}
  void Open(const rooms::Endpoint&) override {}
  void Send(std::vector<uint8_t>) override {}
  void Close() override {}
  void Poll(std::vector<rooms::TransportEvent>& out) override {
    if (events->empty()) return;
    out.push_back(std::move(events->front()));
    events->pop_front();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dflog::SetConsoleEnabled(false);
  std::deque<rooms::TransportEvent> events;
  events.push_back({rooms::TransportEvent::Kind::Opened, {}, {}});
  events.push_back({rooms::TransportEvent::Kind::Message, rooms::proto::Encode(rooms::proto::Welcome{"local", 0}), {}});
  size_t at = 0;
  while (at + 2 <= size) {
    // The length is low byte first and cut to what is left: 05 00 41 42 asks for 5 bytes but
    // queues the 2 there are. A lone last byte is ignored.
    const size_t n = std::min<size_t>(size - at - 2, data[at] | (data[at + 1] << 8));
    at += 2;
    events.push_back({rooms::TransportEvent::Kind::Message, std::vector<uint8_t>(data + at, data + at + n), {}});
    at += n;
  }
  int64_t now = 0;
  // Every transport made here draws on the same queue, so a second one would go on where the first
  // stopped.
  rooms::RoomClient client([&] { return std::unique_ptr<rooms::Transport>(std::make_unique<Script>(&events)); }, [&] { return now; });
  rooms::ConnectSettings s;
  s.UserId = "p";
  client.Connect(s);
  // Events still queued when the client disconnects are never delivered.
  while (!events.empty() && client.State() != rooms::ClientState::Disconnected) {
    ++now;
    client.Service();
    if (client.InRoom()) {
      client.SetRoomProperties({{"k", int32_t{1}}});
      client.SendInput(0, 1);
    }
  }
  return 0;
}
