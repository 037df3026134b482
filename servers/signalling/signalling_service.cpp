#include "servers/signalling/signalling_service.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "platform/log/log.h"
#include "platform/rtc_protocol/signal_messages.h"
#include "servers/core/http_message.h"
#include "servers/core/rate_limiter.h"
#include "servers/core/session_service.h"

namespace signalsrv {

namespace proto = rtc::proto;

namespace {

server::RateLimiter::Clock::time_point At(int64_t nowMs) {
  return server::RateLimiter::Clock::time_point(std::chrono::milliseconds(nowMs));
}

bool UsableRoomName(std::string_view s, size_t max) {
  if (s.empty() || s.size() > max || !server::IsValidUtf8(s)) return false;
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

enum class Role { None, Host, Client };

// A relay connection's own part: the room it hosts or joined.
struct RelayConn {
  Role role = Role::None;
  std::string room;
  uint16_t idAtHost = 0;  // a client's connection id on its host's side
};

server::SessionLimits SessionLimitsOf(const Limits& l) {
  return {l.ConnectionsPerAccount, l.ConnectionsPerAddress, l.HelloTimeoutMs};
}

}  // namespace

struct SignallingService::State : server::SessionService<SignallingService::State, proto::Wire, RelayConn> {
  State(Limits l, Outbox& o, Verifier v)
      : SessionService("signalling", SessionLimitsOf(l), o, std::move(v)),
        limits(std::move(l)),
        accountMessages(limits.MessageBurst, limits.MessagesPerSecond * 60),
        addressMessages(limits.AddressMessageBurst, limits.AddressMessagesPerSecond * 60) {}

  struct Room {
    ConnId host = 0;
    std::map<uint16_t, ConnId> clients;
    uint16_t next = 2;
  };
  struct ByteBucket {
    double tokens = 0;
    int64_t atMs = 0;
  };

  Limits limits;
  server::RateLimiter accountMessages, addressMessages;
  std::map<std::string, Room> rooms;
  std::map<int64_t, size_t> hosted;
  std::map<int64_t, ByteBucket> bytes;
  SignallingStats stats;

  bool TakeBytes(int64_t player, size_t n, int64_t nowMs) {
    ByteBucket& b = bytes[player];
    if (b.atMs == 0) b.tokens = limits.ByteBurst;
    b.tokens = std::min(limits.ByteBurst, b.tokens + static_cast<double>(nowMs - b.atMs) * limits.BytesPerSecond / 1000.0);
    b.atMs = nowMs;
    if (b.tokens < static_cast<double>(n)) return false;
    b.tokens -= static_cast<double>(n);
    return true;
  }

  void OnWelcome(ConnId id, Conn& c, const proto::Hello&, bool) { Send(id, proto::Welcome{c.name, c.playerId}); }

  void OnRequest(ConnId id, Conn& c, const proto::Message& m, int64_t nowMs) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, proto::StartServer>) OnStart(id, c, x);
          else if constexpr (std::is_same_v<T, proto::ConnectTo>) OnConnect(id, c, x);
          else if constexpr (std::is_same_v<T, proto::Send>) OnSend(id, c, x, nowMs);
          else if constexpr (std::is_same_v<T, proto::Disconnect>) OnDisconnect(id, c, x);
          else if constexpr (std::is_same_v<T, proto::StopServer>) OnStop(id, c);
        },
        m);
  }

  void OnStart(ConnId id, Conn& c, const proto::StartServer& m) {
    const auto fail = [&](int16_t code, std::string why) {
      CountRefused();
      Send(id, proto::ServerInitFailed{UsableRoomName(m.Room, limits.MaxRoomNameBytes) ? m.Room : std::string(), code, std::move(why)});
    };
    if (c.role != Role::None) return fail(proto::codes::kBusy, "this network is in a room already");
    if (!UsableRoomName(m.Room, limits.MaxRoomNameBytes)) return fail(proto::codes::kBadMessage, "a room name that cannot be used");
    if (rooms.count(m.Room)) return fail(proto::codes::kRoomTaken, "the room has a host");
    if (hosted[c.playerId] >= limits.RoomsPerAccount) return fail(proto::codes::kTooManyRooms, "too many rooms hosted by this account");
    if (rooms.size() >= limits.MaxRooms) return fail(proto::codes::kTooManyRooms, "the relay holds too many rooms");
    rooms[m.Room].host = id;
    ++hosted[c.playerId];
    c.role = Role::Host;
    c.room = m.Room;
    Send(id, proto::ServerInitialized{m.Room});
  }

  void OnConnect(ConnId id, Conn& c, const proto::ConnectTo& m) {
    const auto fail = [&](int16_t code, std::string why) {
      CountRefused();
      Send(id, proto::ConnectionFailed{UsableRoomName(m.Room, limits.MaxRoomNameBytes) ? m.Room : std::string(), code, std::move(why)});
    };
    if (c.role != Role::None) return fail(proto::codes::kBusy, "this network is in a room already");
    if (!UsableRoomName(m.Room, limits.MaxRoomNameBytes)) return fail(proto::codes::kBadMessage, "a room name that cannot be used");
    const auto r = rooms.find(m.Room);
    if (r == rooms.end()) return fail(proto::codes::kNoSuchRoom, "no host has the room");
    Room& room = r->second;
    if (room.clients.size() >= limits.ClientsPerRoom) return fail(proto::codes::kRoomFull, "the room is full");
    // The next free id from 2 on, wrapping past 65535 (0 and 1 are never a client's).
    uint16_t at = room.next;
    while (at < 2 || room.clients.count(at)) at = static_cast<uint16_t>(at + 1);
    room.next = static_cast<uint16_t>(at + 1);
    room.clients[at] = id;
    c.role = Role::Client;
    c.room = m.Room;
    c.idAtHost = at;
    const Conn& host = conns.at(room.host);
    Send(id, proto::NewConnection{proto::kHostConnection, host.name, host.playerId});
    Send(room.host, proto::NewConnection{at, c.name, c.playerId});
  }

  void OnSend(ConnId id, Conn& c, const proto::Send& m, int64_t nowMs) {
    ConnId to = 0;
    uint16_t as = 0;
    if (c.role == Role::Host) {
      const Room& room = rooms.at(c.room);
      if (const auto it = room.clients.find(m.Connection); it != room.clients.end()) to = it->second, as = proto::kHostConnection;
    } else if (c.role == Role::Client && m.Connection == proto::kHostConnection) {
      to = rooms.at(c.room).host, as = c.idAtHost;
    }
    if (!to) return Fail(id, proto::Send::kType, proto::codes::kNoSuchConnection, "no connection " + std::to_string(m.Connection));
    if (!accountMessages.Allow("account:" + std::to_string(c.playerId), At(nowMs)) ||
        !addressMessages.Allow("address:" + c.address, At(nowMs)) || !TakeBytes(c.playerId, m.Bytes.size(), nowMs))
      return Fail(id, proto::Send::kType, proto::codes::kRateLimited, "too much relayed traffic");
    ++stats.Relayed;
    Send(to, proto::Received{as, m.Reliable, m.Bytes});
  }

  // A client leaves its room: its host hears of that connection alone.
  void Part(ConnId id, Conn& c) {
    const auto r = rooms.find(c.room);
    if (r != rooms.end()) {
      r->second.clients.erase(c.idAtHost);
      Send(r->second.host, proto::Disconnected{c.idAtHost});
    }
    c.role = Role::None;
    c.room.clear();
    c.idAtHost = 0;
    (void)id;
  }

  // A host ends its room: every client's connection to it goes.
  void EndRoom(Conn& hostConn) {
    const auto r = rooms.find(hostConn.room);
    if (r != rooms.end()) {
      for (const auto& [at, client] : r->second.clients) {
        Send(client, proto::Disconnected{proto::kHostConnection});
        if (const auto cc = conns.find(client); cc != conns.end()) {
          cc->second.role = Role::None;
          cc->second.room.clear();
          cc->second.idAtHost = 0;
        }
      }
      rooms.erase(r);
    }
    if (const auto h = hosted.find(hostConn.playerId); h != hosted.end() && h->second > 0 && --h->second == 0) hosted.erase(h);
    hostConn.role = Role::None;
    hostConn.room.clear();
  }

  void OnDisconnect(ConnId id, Conn& c, const proto::Disconnect& m) {
    if (c.role == Role::Client && m.Connection == proto::kHostConnection) {
      Part(id, c);
      return Send(id, proto::Disconnected{proto::kHostConnection});
    }
    if (c.role == Role::Host) {
      Room& room = rooms.at(c.room);
      if (const auto it = room.clients.find(m.Connection); it != room.clients.end()) {
        const ConnId client = it->second;
        room.clients.erase(it);
        if (const auto cc = conns.find(client); cc != conns.end()) {
          cc->second.role = Role::None;
          cc->second.room.clear();
          cc->second.idAtHost = 0;
        }
        Send(client, proto::Disconnected{proto::kHostConnection});
        return Send(id, proto::Disconnected{m.Connection});
      }
    }
    Fail(id, proto::Disconnect::kType, proto::codes::kNoSuchConnection, "no connection " + std::to_string(m.Connection));
  }

  void OnStop(ConnId id, Conn& c) {
    if (c.role != Role::Host) return Fail(id, proto::StopServer::kType, proto::codes::kNoSuchRoom, "this network hosts no room");
    const std::string room = c.room;
    EndRoom(c);
    Send(id, proto::ServerClosed{room});
  }

  void OnLeave(ConnId id, Conn& c, bool last) {
    if (c.role == Role::Host) EndRoom(c);
    else if (c.role == Role::Client) Part(id, c);
    if (last) bytes.erase(c.playerId);
  }
};

SignallingService::SignallingService(Limits limits, Outbox& out, Verifier verify)
    : s_(std::make_unique<State>(std::move(limits), out, std::move(verify))) {}

SignallingService::~SignallingService() = default;

void SignallingService::Open(ConnId conn, std::string address, int64_t nowMs) { s_->Open(conn, std::move(address), nowMs); }

void SignallingService::Receive(ConnId conn, std::span<const uint8_t> bytes, int64_t nowMs) { s_->Receive(conn, bytes, nowMs); }

void SignallingService::Closed(ConnId conn) { s_->Closed(conn); }

void SignallingService::Tick(int64_t nowMs) { s_->Tick(nowMs); }

size_t SignallingService::RoomCount() const { return s_->rooms.size(); }

SignallingStats SignallingService::Stats() const {
  SignallingStats st = s_->stats;
  st.Refused = s_->Counts().Refused;
  st.ConnectionsClosed = s_->Counts().ConnectionsClosed;
  return st;
}

}  // namespace signalsrv
