#pragma once
// The signalling relay's state and rules, apart from any socket. A connection
// says hello with a session token and is that player from then on; it hosts one
// data room under a name, or joins the host of one. The relay carries every
// payload itself (no peer ever learns another's address), between a room's host
// and each of its clients only: a client reaches the host alone, the host each
// client by its connection id. Each side is told the verified player behind the
// other. Only the host leaving ends a room; a client leaving ends its own
// connection. The chat rooms (the global one, a league's, a tournament's) the
// relay hosts itself, a league's or a tournament's for its members alone. A conference is a room of equals instead: each member reaches
// every other, each payload stamped with its sender's member number; a member
// the listener rule names (a match's spectator) gets no media and its texts
// reach the other listeners only. A league or tournament match's voice room lets in
// that match's two players alone, as the game backend recorded them. Limits hold per account and per address.
// One call at a time: the module guards the service with a lock.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "servers/core/binary_service_host.h"
#include "servers/signalling/chat_room_host.h"

namespace signalsrv {

using ConnId = uint64_t;

struct Limits {
  size_t MaxRoomNameBytes = 96;
  size_t ClientsPerRoom = 32;
  size_t ClientsPerChatRoom = 2000;  // a room the relay hosts itself
  ChatRoomLimits ChatRooms;
  size_t RoomsPerAccount = 8;  // hosted at once
  size_t MaxRooms = 20000;
  size_t ConnectionsPerAccount = 8;
  size_t ConnectionsPerAddress = 64;
  double MessagesPerSecond = 30;  // relayed payloads, per account
  double MessageBurst = 60;
  double AddressMessagesPerSecond = 200;  // the same, for all accounts of one address
  double AddressMessageBurst = 400;
  double BytesPerSecond = 256 * 1024;  // relayed bytes, per account
  double ByteBurst = 512 * 1024;
  int32_t HelloTimeoutMs = 10000;
  size_t MembersPerConference = 16;
  double MediaPacketsPerSecond = 120;  // a call's audio and video, per account
  double MediaBurst = 240;
};

// Whether a player joins the conference of that name as a listener only.
using ListenerRule = std::function<bool(int64_t playerId, std::string_view room)>;
// Whether a player may join the league's or the tournament's chat room of that name
// (without one, nobody joins those rooms; the global room is everyone's).
using MemberRule = std::function<bool(int64_t playerId, std::string_view room)>;
// The two players of a game backend's match, which alone enter its voice room; nothing
// for no such match (and no voice room is entered without the rule).
using MatchPlayersRule = std::function<std::optional<std::array<int64_t, 2>>(int64_t matchId)>;

using Outbox = server::SocketOutbox;
using Verifier = server::TokenVerifier;

struct SignallingStats {
  int64_t Relayed = 0, Refused = 0, ConnectionsClosed = 0;
};

class SignallingService {
 public:
  SignallingService(Limits limits, Outbox& out, Verifier verify, ListenerRule listener = {}, ChatRoomHost::BlockRule blocks = {},
                    MemberRule members = {}, MatchPlayersRule matchPlayers = {});
  ~SignallingService();

  void Open(ConnId conn, std::string address, int64_t nowMs);
  void Receive(ConnId conn, std::span<const uint8_t> bytes, int64_t nowMs);
  void Closed(ConnId conn);
  void Tick(int64_t nowMs);
  // About once a second: the chat rooms' player lists that changed go out again.
  void RefreshChatRooms();

  size_t RoomCount() const;
  bool HasRoom(const std::string& name) const;
  SignallingStats Stats() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace signalsrv
