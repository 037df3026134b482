#pragma once
// A basic network a test drives: what its owner asked for and sent, and the
// events the test gives it. The factory keeps a pointer to each network it makes.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtc/network.h"

namespace rtc::fake {

struct FakeNetwork : Network {
  std::vector<std::string> asked;
  std::deque<NetworkEvent> events;
  std::vector<std::string> sent;
  std::string name = "ann";
  void StartServer(const std::string& room) override { asked.push_back("host " + room); }
  void Connect(const std::string& room) override { asked.push_back("join " + room); }
  bool SendData(ConnectionId to, std::span<const uint8_t> b, bool) override {
    sent.push_back(std::to_string(to) + ":" + std::string(b.begin(), b.end()));
    return true;
  }
  void Disconnect(ConnectionId c) override { asked.push_back("drop " + std::to_string(c)); }
  void StopServer() override {}
  void Update() override {}
  bool Dequeue(NetworkEvent& out) override {
    if (events.empty()) return false;
    out = events.front();
    events.pop_front();
    return true;
  }
  void Flush() override {}
  void Dispose() override {}
  const std::string& LocalName() const override { return name; }
};

struct FakeFactory : NetworkFactory {
  std::vector<FakeNetwork*>* made;
  explicit FakeFactory(std::vector<FakeNetwork*>* m) : made(m) {}
  std::unique_ptr<Network> CreateBasicNetwork(const NetworkSettings&) override {
    auto n = std::make_unique<FakeNetwork>();
    made->push_back(n.get());
    return n;
  }
};

// A connection opened to `who` (player id `playerId`; 0 is the relay itself).
inline NetworkEvent Opened(ConnectionId id, const std::string& who, int64_t playerId = 0) {
  NetworkEvent e;
  e.Type = NetEventType::NewConnection;
  e.Connection = id;
  e.PeerName = who;
  e.PeerId = playerId;
  return e;
}

inline NetworkEvent Text(ConnectionId from, const std::string& json) {
  NetworkEvent e;
  e.Type = NetEventType::ReliableMessageReceived;
  e.Connection = from;
  e.Bytes.assign(json.begin(), json.end());
  return e;
}

}  // namespace rtc::fake
