/*
 * Relays messages between players' connections: a connection can host a named room, join one as a
 * client, or join a conference of equal members, and its traffic is forwarded from there. The
 * session base tracks connections and verified identities and calls the On... hooks of State,
 * where OnRequest picks the handler by message type. A connection has one role at a time, and that
 * role mirrors an entry in the room or conference maps, so each way in or out must change both
 * sides together. Forwarded traffic is first charged to limits per account and per address.
 * Nothing here takes a lock, so the caller must serialise all calls, the chat refresh included.
 */
#include "servers/signalling/signalling_service.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <set>

#include "platform/log/log.h"
#include "platform/rtc_protocol/match_voice_room.h"
#include "platform/rtc_protocol/private_call_room.h"
#include "platform/rtc_protocol/signal_messages.h"
#include "servers/core/http_message.h"
#include "servers/core/rate_limiter.h"
#include "servers/core/session_service.h"

namespace signalsrv {

namespace proto = rtc::proto;

namespace {

// Puts the caller's milliseconds on the limiter's clock type, so the message limits run on the
// same nowMs as the byte allowance.
server::RateLimiter::Clock::time_point At(int64_t nowMs) {
  return server::RateLimiter::Clock::time_point(std::chrono::milliseconds(nowMs));
}

// The maximum is in bytes, not characters. The cast to unsigned is needed where char is signed: a
// byte such as 0xC3, the start of "é", would otherwise be negative, count as below 0x20 and get
// the name refused.
bool UsableRoomName(std::string_view s, size_t max) {
  if (s.empty() || s.size() > max || !server::IsValidUtf8(s)) return false;
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

// None is the only role from which a room can be started or a room or conference joined; the other
// three answer kBusy.
enum class Role { None, Host, Client, Member };

// A relay connection's own part: the room it hosts or joined.
struct RelayConn {
  Role role = Role::None;
  // A key into rooms for a host or a client, into conferences for a member; empty while the role
  // is None.
  std::string room;
  uint16_t idAtHost = 0;  // a client's connection id on its host's side; a member's number
  bool listener = false;   // a member that gets no media
};

// The values are matched by position, so their order has to follow the fields of SessionLimits.
server::SessionLimits SessionLimitsOf(const Limits& l) {
  return {l.ConnectionsPerAccount, l.ConnectionsPerAddress, l.HelloTimeoutMs};
}

}  // namespace

struct SignallingService::State : server::SessionService<SignallingService::State, proto::Wire, RelayConn> {
  // The base reads its limits from l before l is moved into the member. The three limiters read
  // the member, which is declared ahead of them and so already filled. Rates per second are
  // multiplied by 60 because the limiter is given a rate per minute: 10 a second becomes 600.
  State(Limits l, Outbox& o, Verifier v, ListenerRule r, ChatRoomHost::BlockRule b, MemberRule m, MatchPlayersRule p)
      : SessionService("signalling", SessionLimitsOf(l), o, std::move(v)),
        limits(std::move(l)),
        listenerRule(std::move(r)),
        blockRule(std::move(b)),
        memberRule(std::move(m)),
        matchPlayers(std::move(p)),
        accountMessages(limits.MessageBurst, limits.MessagesPerSecond * 60),
        addressMessages(limits.AddressMessageBurst, limits.AddressMessagesPerSecond * 60),
        accountMedia(limits.MediaBurst, limits.MediaPacketsPerSecond * 60) {}

  // Members are keyed by their number, which starts at 1 and is the name under which the others
  // hear them. An empty conference is erased, so numbering starts afresh with the next one of that
  // name.
  struct Conference {
    std::map<uint16_t, ConnId> members;
    uint16_t next = 1;
  };

  // Either host or chat is set, and chat decides which: code must test it before it uses host as a
  // connection. Client ids start at 2 because 1 stands for the host.
  struct Room {
    ConnId host = 0;  // none for a chat room the relay hosts
    std::unique_ptr<ChatRoomHost> chat;
    std::map<uint16_t, ConnId> clients;
    uint16_t next = 2;
  };
  // A player's allowance of relayed bytes. An atMs of 0 marks a bucket not used yet.
  struct ByteBucket {
    double tokens = 0;
    int64_t atMs = 0;
  };

  Limits limits;
  ListenerRule listenerRule;
  ChatRoomHost::BlockRule blockRule;
  MemberRule memberRule;
  MatchPlayersRule matchPlayers;
  server::RateLimiter accountMessages, addressMessages, accountMedia;
  // The map's nodes do not move when others are added or erased; a chat room's send callback
  // relies on that, as it keeps a pointer to its Room.
  std::map<std::string, Room> rooms;
  std::map<std::string, Conference> conferences;
  // How many rooms each player hosts now, over all his connections; EndRoom drops the entry when
  // it reaches zero.
  std::map<int64_t, size_t> hosted;
  std::map<int64_t, ByteBucket> bytes;
  SignallingStats stats;

  // Refills by the time passed, up to the burst, then pays for n bytes. With a burst of 1000 and
  // 500 bytes a second, 200 tokens after 2000 ms become min(1000, 200 + 1000) = 1000, and a
  // message of 300 bytes leaves 700. A message larger than the burst never passes. nowMs must not
  // run backwards, since a negative span would take tokens away.
  bool TakeBytes(int64_t player, size_t n, int64_t nowMs) {
    ByteBucket& b = bytes[player];
    if (b.atMs == 0) b.tokens = limits.ByteBurst;
    b.tokens = std::min(limits.ByteBurst, b.tokens + static_cast<double>(nowMs - b.atMs) * limits.BytesPerSecond / 1000.0);
    // Moved on even when the message is then refused: the refill up to now is already in tokens
    // and would be counted twice.
    b.atMs = nowMs;
    if (b.tokens < static_cast<double>(n)) return false;
    b.tokens -= static_cast<double>(n);
    return true;
  }

  // Answers with the name and id held on the connection, not with values from the hello.
  void OnWelcome(ConnId id, Conn& c, const proto::Hello&, bool) { Send(id, proto::Welcome{c.name, c.playerId}); }

  // A message type without a branch here is dropped with no answer to the sender, so a new request
  // needs its own branch.
  void OnRequest(ConnId id, Conn& c, const proto::Message& m, int64_t nowMs) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, proto::StartServer>) OnStart(id, c, x);
          else if constexpr (std::is_same_v<T, proto::ConnectTo>) OnConnect(id, c, x);
          else if constexpr (std::is_same_v<T, proto::Send>) OnSend(id, c, x, nowMs);
          else if constexpr (std::is_same_v<T, proto::Disconnect>) OnDisconnect(id, c, x);
          else if constexpr (std::is_same_v<T, proto::StopServer>) OnStop(id, c);
          else if constexpr (std::is_same_v<T, proto::JoinConference>) OnJoinConference(id, c, x);
          else if constexpr (std::is_same_v<T, proto::LeaveConference>) OnLeaveConference(id, c);
          else if constexpr (std::is_same_v<T, proto::ConferenceSend>) OnConferenceSend(id, c, x, nowMs);
        },
        m);
  }

  // All checks come before the first change, so a refused request leaves no room behind and the
  // connection's role untouched.
  void OnStart(ConnId id, Conn& c, const proto::StartServer& m) {
    const auto fail = [&](int16_t code, std::string why) {
      // A name that fails the check is answered with an empty one, so unusable bytes are not
      // echoed to the client.
      CountRefused();
      Send(id, proto::ServerInitFailed{UsableRoomName(m.Room, limits.MaxRoomNameBytes) ? m.Room : std::string(), code, std::move(why)});
    };
    if (c.role != Role::None) return fail(proto::codes::kBusy, "this network is in a room already");
    if (!UsableRoomName(m.Room, limits.MaxRoomNameBytes)) return fail(proto::codes::kBadMessage, "a room name that cannot be used");
    if (rooms.count(m.Room) || ChatRoomHost::Resident(m.Room)) return fail(proto::codes::kRoomTaken, "the room has a host");
    if (hosted[c.playerId] >= limits.RoomsPerAccount) return fail(proto::codes::kTooManyRooms, "too many rooms hosted by this account");
    // Rooms and conferences share one maximum; OnConnect and OnJoinConference test the same sum.
    if (rooms.size() + conferences.size() >= limits.MaxRooms) return fail(proto::codes::kTooManyRooms, "the relay holds too many rooms");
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
    // Without a member rule, rooms for members alone admit nobody.
    if (ChatRoomHost::MembersOnly(m.Room) && !(memberRule && memberRule(c.playerId, m.Room)))
      return fail(proto::codes::kNotAllowed, "the room is its members' alone");
    auto r = rooms.find(m.Room);
    // A chat room comes into being with its first client; until then the name is only reserved by
    // OnStart.
    if (r == rooms.end() && ChatRoomHost::Resident(m.Room)) {
      if (rooms.size() + conferences.size() >= limits.MaxRooms) return fail(proto::codes::kTooManyRooms, "the relay holds too many rooms");
      r = OpenChatRoom(m.Room);
    }
    if (r == rooms.end()) return fail(proto::codes::kNoSuchRoom, "no host has the room");
    Room& room = r->second;
    if (room.clients.size() >= (room.chat ? limits.ClientsPerChatRoom : limits.ClientsPerRoom))
      return fail(proto::codes::kRoomFull, "the room is full");
    // The next free id from 2 on, wrapping past 65535 (0 and 1 are never a client's).
    uint16_t at = room.next;
    while (at < 2 || room.clients.count(at)) at = static_cast<uint16_t>(at + 1);
    // The search goes on from the last id given, so an id just freed is not reused until the
    // numbers come round. After 65535 the stored value is 0, and the next search steps over 0 and
    // 1 to 2. It ends only while the client limit leaves one of the 65534 ids free.
    room.next = static_cast<uint16_t>(at + 1);
    // Must precede chat->Joined below: the chat room's callback looks its receiver up in this map,
    // and the history for the newcomer would be dropped if he were not in it.
    room.clients[at] = id;
    c.role = Role::Client;
    c.room = m.Room;
    c.idAtHost = at;
    if (room.chat) {
      // Sent before Joined, so the client knows connection 1 before the first message from it
      // arrives.
      Send(id, proto::NewConnection{proto::kHostConnection, ChatRoomHost::kHostName, 0});
      return room.chat->Joined(at, c.name, c.playerId);
    }
    // The host's connection is sure to exist, because OnLeave ends the room when its host goes;
    // at() would throw otherwise.
    const Conn& host = conns.at(room.host);
    Send(id, proto::NewConnection{proto::kHostConnection, host.name, host.playerId});
    Send(room.host, proto::NewConnection{at, c.name, c.playerId});
  }

  // A chat room the relay hosts: what its host sends goes to one client as from connection 1.
  std::map<std::string, Room>::iterator OpenChatRoom(const std::string& name) {
    const auto r = rooms.emplace(name, Room{}).first;
    // The callback below may keep this pointer: the node stays in place, and the chat host that
    // holds the callback is owned by this same Room. blockRule is copied into each chat host, as
    // later rooms need it too.
    Room* room = &r->second;
    room->chat = std::make_unique<ChatRoomHost>(limits.ChatRooms, [this, room](uint16_t at, const std::string& text) {
      const auto to = room->clients.find(at);
      // Also reached when a player leaves: Part removes him first, so nothing more goes to him.
      if (to == room->clients.end()) return;
      ++stats.Relayed;
      Send(to->second, proto::Received{proto::kHostConnection, true, std::vector<uint8_t>(text.begin(), text.end())});
    }, blockRule);
    return r;
  }

  // Finds the receiver and the number under which the receiver knows the sender. If client 5 sends
  // to connection 1, the host gets it as from 5; if the host sends to 5, that client gets it as
  // from 1. A receiver still 0 after this means there is no such connection, which is answered
  // before any allowance is charged.
  void OnSend(ConnId id, Conn& c, const proto::Send& m, int64_t nowMs) {
    ConnId to = 0;
    uint16_t as = 0;
    if (c.role == Role::Host) {
      const Room& room = rooms.at(c.room);
      if (const auto it = room.clients.find(m.Connection); it != room.clients.end()) to = it->second, as = proto::kHostConnection;
    } else if (c.role == Role::Client && m.Connection == proto::kHostConnection) {
      Room& room = rooms.at(c.room);
      // Has to return before the next line, because a chat room has no host connection to send to.
      if (room.chat) return ToChatRoom(id, c, room, m, nowMs);
      to = room.host, as = c.idAtHost;
    }
    if (!to) return Fail(id, proto::Send::kType, proto::codes::kNoSuchConnection, "no connection " + std::to_string(m.Connection));
    if (!AllowRelayed(c, m.Bytes.size(), nowMs)) return Fail(id, proto::Send::kType, proto::codes::kRateLimited, "too much relayed traffic");
    ++stats.Relayed;
    Send(to, proto::Received{as, m.Reliable, m.Bytes});
  }

  // Checked from left to right, stopping at the first refusal: a message the account limit refuses
  // costs the address and the byte allowance nothing.
  bool AllowRelayed(const Conn& c, size_t bytes, int64_t nowMs) {
    return accountMessages.Allow("account:" + std::to_string(c.playerId), At(nowMs)) &&
           addressMessages.Allow("address:" + c.address, At(nowMs)) && TakeBytes(c.playerId, bytes, nowMs);
  }

  void ToChatRoom(ConnId id, const Conn& c, Room& room, const proto::Send& m, int64_t nowMs) {
    // Charged before the text is handed on, so traffic over the limit is never parsed as JSON.
    if (!AllowRelayed(c, m.Bytes.size(), nowMs)) return Fail(id, proto::Send::kType, proto::codes::kRateLimited, "too much relayed traffic");
    const std::string_view text(reinterpret_cast<const char*>(m.Bytes.data()), m.Bytes.size());
    // A private record to somebody absent is answered twice: the chat room sends its own
    // "PrivateRefused" with the reason, and the Fail below follows.
    if (!room.chat->Received(c.idAtHost, text, nowMs)) {
      CountRefused();
      Fail(id, proto::Send::kType, proto::codes::kNotAllowed, "the chat room took no such message");
    }
  }

  // A client leaves its room: its host hears of that connection alone.
  void Part(ConnId id, Conn& c) {
    const auto r = rooms.find(c.room);
    if (r != rooms.end()) {
      // Comes before Left, which sends the new player list to those who remain, and before the
      // test for an empty room.
      r->second.clients.erase(c.idAtHost);
      if (!r->second.chat) Send(r->second.host, proto::Disconnected{c.idAtHost});
      else r->second.chat->Left(c.idAtHost);
      // The global room keeps its history for whoever comes next; the others end with their last client.
      if (r->second.chat && r->second.clients.empty() && r->first != "Global") rooms.erase(r);
    }
    // Reset last, since the room's name and the id are still needed above.
    c.role = Role::None;
    c.room.clear();
    c.idAtHost = 0;
    (void)id;
  }

  // A host ends its room: every client's connection to it goes.
  void EndRoom(Conn& hostConn) {
    // Used both when the host asks for it and when its connection goes.
    const auto r = rooms.find(hostConn.room);
    if (r != rooms.end()) {
      for (const auto& [at, client] : r->second.clients) {
        Send(client, proto::Disconnected{proto::kHostConnection});
        if (const auto cc = conns.find(client); cc != conns.end()) {
          // Without this reset the clients would be answered kBusy on their next attempt to join a
          // room.
          cc->second.role = Role::None;
          cc->second.room.clear();
          cc->second.idAtHost = 0;
        }
      }
      rooms.erase(r);
    }
    // The test for more than zero keeps the unsigned count from wrapping round.
    if (const auto h = hosted.find(hostConn.playerId); h != hosted.end() && h->second > 0 && --h->second == 0) hosted.erase(h);
    hostConn.role = Role::None;
    hostConn.room.clear();
  }

  // A client can only drop connection 1, its host; a host drops one client by number and keeps the
  // room. In both cases each side is told: the client hears that 1 is gone, the host hears the
  // client's number.
  void OnDisconnect(ConnId id, Conn& c, const proto::Disconnect& m) {
    if (c.role == Role::Client && m.Connection == proto::kHostConnection) {
      Part(id, c);
      return Send(id, proto::Disconnected{proto::kHostConnection});
    }
    if (c.role == Role::Host) {
      Room& room = rooms.at(c.room);
      if (const auto it = room.clients.find(m.Connection); it != room.clients.end()) {
        // Copied out first, because erasing the entry invalidates the iterator.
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
    // A copy, since EndRoom clears c.room before the answer is sent.
    const std::string room = c.room;
    EndRoom(c);
    Send(id, proto::ServerClosed{room});
  }

  void OnJoinConference(ConnId id, Conn& c, const proto::JoinConference& m) {
    const auto fail = [&](int16_t code, std::string why) {
      CountRefused();
      Send(id, proto::ConferenceFailed{UsableRoomName(m.Room, limits.MaxRoomNameBytes) ? m.Room : std::string(), code, std::move(why)});
    };
    if (c.role != Role::None) return fail(proto::codes::kBusy, "this network is in a room already");
    if (!UsableRoomName(m.Room, limits.MaxRoomNameBytes)) return fail(proto::codes::kBadMessage, "a room name that cannot be used");
    // A one-to-one call's room lets in its two players alone, by the names the relay verified.
    if (!proto::PrivateCallAdmits(m.Room, c.name)) return fail(proto::codes::kNotAllowed, "a call of two other players");
    if (proto::IsMatchVoiceRoom(m.Room) && !PlaysMatchOf(m.Room, c.playerId))
      return fail(proto::codes::kNotAllowed, "the voice room of another match");
    const auto existing = conferences.find(m.Room);
    // Only a new conference counts against the maximum; joining an existing one is possible even
    // when the relay is full.
    if (existing == conferences.end() && rooms.size() + conferences.size() >= limits.MaxRooms)
      return fail(proto::codes::kTooManyRooms, "the relay holds too many rooms");
    if (existing != conferences.end() && existing->second.members.size() >= limits.MembersPerConference)
      return fail(proto::codes::kRoomFull, "the conference is full");
    // Creates the conference if there is none. It stands after the last check, so a refusal never
    // leaves an empty one behind.
    Conference& conf = conferences[m.Room];
    uint16_t at = conf.next;
    while (at < 1 || conf.members.count(at)) at = static_cast<uint16_t>(at + 1);
    conf.next = static_cast<uint16_t>(at + 1);
    c.role = Role::Member;
    c.room = m.Room;
    c.idAtHost = at;
    // Decided once, on joining, and kept for the whole stay. With no rule nobody is a listener.
    c.listener = listenerRule && listenerRule(c.playerId, m.Room);
    Send(id, proto::ConferenceJoined{m.Room, at, c.listener});
    // Introduces both ways: the newcomer hears of each member and each member of him. He has
    // learned his own number just before.
    for (const auto& [number, other] : conf.members) {
      const Conn& o = conns.at(other);
      Send(id, proto::MemberJoined{number, o.name, o.playerId, o.listener});
      Send(other, proto::MemberJoined{at, c.name, c.playerId, c.listener});
    }
    // Added only after the loop, so that he is not introduced to himself.
    conf.members[at] = id;
  }

  // A match's voice room by its one spelling, for one of the match's two players.
  bool PlaysMatchOf(std::string_view room, int64_t playerId) const {
    // A name that yields no match id, a missing rule and an unknown match all mean no. A player id
    // of zero or below is turned away before the comparison, so it cannot equal a like value in
    // the pair.
    const std::optional<int64_t> match = proto::MatchOfVoiceRoom(room);
    if (!match || !matchPlayers || playerId <= 0) return false;
    const auto players = matchPlayers(*match);
    return players && ((*players)[0] == playerId || (*players)[1] == playerId);
  }

  // Whether a payload of this kind goes from one member to another.
  static bool Reaches(proto::Payload kind, const Conn& from, const Conn& to) {
    // Text from a player reaches everybody, text from a listener only the other listeners. Every
    // other kind passes between players alone.
    if (kind == proto::Payload::Text) return !from.listener || to.listener;
    return !from.listener && !to.listener;
  }

  void OnConferenceSend(ConnId id, Conn& c, const proto::ConferenceSend& m, int64_t nowMs) {
    if (c.role != Role::Member) return Fail(id, proto::ConferenceSend::kType, proto::codes::kNoSuchRoom, "this network is in no conference");
    const auto kind = static_cast<proto::Payload>(m.Kind);
    if (c.listener && kind != proto::Payload::Text)
      return Fail(id, proto::ConferenceSend::kType, proto::codes::kNotAllowed, "a listener sends no media");
    // Audio and video draw on an allowance of their own, so a steady voice stream does not use up
    // the account's messages. The address limit and the byte allowance are shared by all kinds.
    const bool media = kind == proto::Payload::Audio || kind == proto::Payload::Video;
    const std::string account = "account:" + std::to_string(c.playerId);
    if (!(media ? accountMedia.Allow(account, At(nowMs)) : accountMessages.Allow(account, At(nowMs))) ||
        !addressMessages.Allow("address:" + c.address, At(nowMs)) || !TakeBytes(c.playerId, m.Bytes.size(), nowMs))
      return Fail(id, proto::ConferenceSend::kType, proto::codes::kRateLimited, "too much relayed traffic");
    // Counted, and charged above, once for each message sent, however many members receive it.
    ++stats.Relayed;
    const proto::Message out = proto::ConferenceReceived{c.idAtHost, m.Kind, m.Reliable, m.Bytes};
    std::set<ConnId> to;
    // The role Member guarantees that the conference exists, as it is erased only when its last
    // member leaves.
    for (const auto& [number, other] : conferences.at(c.room).members)
      if (other != id && Reaches(kind, c, conns.at(other))) to.insert(other);
    SendAll(to, out);
  }

  void LeaveConference(Conn& c) {
    const auto f = conferences.find(c.room);
    if (f != conferences.end()) {
      // Taken out first, so the loop tells only those who remain.
      f->second.members.erase(c.idAtHost);
      for (const auto& [number, other] : f->second.members) Send(other, proto::MemberLeft{c.idAtHost});
      if (f->second.members.empty()) conferences.erase(f);
    }
    c.role = Role::None;
    c.room.clear();
    c.idAtHost = 0;
    c.listener = false;
  }

  void OnLeaveConference(ConnId id, Conn& c) {
    if (c.role != Role::Member) return Fail(id, proto::LeaveConference::kType, proto::codes::kNoSuchRoom, "this network is in no conference");
    // Kept aside because LeaveConference sets the number to 0, and the answer has to carry the old
    // one.
    const uint16_t self = c.idAtHost;
    LeaveConference(c);
    Send(id, proto::MemberLeft{self});
  }

  // Undoes whatever role the connection had, so that no map keeps its id. The byte allowance
  // belongs to the player, not the connection, and therefore stays until last is set.
  void OnLeave(ConnId id, Conn& c, bool last) {
    if (c.role == Role::Host) EndRoom(c);
    else if (c.role == Role::Client) Part(id, c);
    else if (c.role == Role::Member) LeaveConference(c);
    if (last) bytes.erase(c.playerId);
  }
};

SignallingService::SignallingService(Limits limits, Outbox& out, Verifier verify, ListenerRule listener, ChatRoomHost::BlockRule blocks,
                                     MemberRule members, MatchPlayersRule matchPlayers)
    : s_(std::make_unique<State>(std::move(limits), out, std::move(verify), std::move(listener), std::move(blocks),
                                 std::move(members), std::move(matchPlayers))) {}

// Defined here because State is a complete type only in this place, and the unique_ptr needs that
// to delete it.
SignallingService::~SignallingService() = default;

void SignallingService::Open(ConnId conn, std::string address, int64_t nowMs) { s_->Open(conn, std::move(address), nowMs); }

void SignallingService::Receive(ConnId conn, std::span<const uint8_t> bytes, int64_t nowMs) { s_->Receive(conn, bytes, nowMs); }

void SignallingService::Closed(ConnId conn) { s_->Closed(conn); }

void SignallingService::Tick(int64_t nowMs) { s_->Tick(nowMs); }

// Rooms hosted by players have no chat and are skipped. Refresh sends through the callbacks made
// in OpenChatRoom, so it needs the same exclusion as Receive; the module holds the service's mutex
// around it.
void SignallingService::RefreshChatRooms() {
  for (auto& [name, room] : s_->rooms)
    if (room.chat) room.chat->Refresh();
}

// Conferences are not included, while the global room, once opened, is counted even when nobody is
// in it.
size_t SignallingService::RoomCount() const { return s_->rooms.size(); }

bool SignallingService::HasRoom(const std::string& name) const { return s_->rooms.count(name) > 0; }

SignallingStats SignallingService::Stats() const {
  // A copy is filled in: Relayed is counted by State, the other two figures are fetched from the
  // session base at the moment of asking.
  SignallingStats st = s_->stats;
  st.Refused = s_->Counts().Refused;
  st.ConnectionsClosed = s_->Counts().ConnectionsClosed;
  return st;
}

}  // namespace signalsrv
