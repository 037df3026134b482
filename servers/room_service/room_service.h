#pragma once
// The room service's whole state and rules, apart from any socket: connections
// say hello with a player id and a session token, join lobbies, make, find and
// join rooms, share typed properties, and relay the lockstep inputs of a match.
// The transport feeds it messages and the clock; it answers through an Outbox.
// One call at a time, except ReceiveLockstep: the caller guards the service with
// a lock that is exclusive for every other call and shared among those.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/rooms_protocol/messages.h"
#include "servers/room_service/input_rules.h"
#include "servers/room_service/match_watcher.h"

namespace roomsrv {

using ConnId = uint64_t;
using Shared = std::shared_ptr<const std::vector<uint8_t>>;

// Every limit is a setting; past one, the request is refused with kLimitReached
// (rooms: kServerFull, members: kRoomFull).
struct Limits {
  int32_t MaxRooms = 10000;
  int32_t MaxRoomsPerAccount = 16;  // rooms an account has made that still stand
  int32_t MaxConnectionsPerAddress = 256;
  int32_t MaxTtlMs = 10 * 60 * 1000;  // the longest a kept place or an empty room waits (a room asking more, or for ever, gets this)
  size_t MaxRoomPropertyBytes = 64 * 1024;  // a room's properties and its members', together
  int32_t MaxMembers = 16;          // per room, whatever the room's own size
  int32_t MaxProperties = 64;       // per room, and per member
  size_t MaxValueBytes = 4096;      // one property's value
  size_t MaxNameBytes = 128;        // room names, property keys, player ids
  int32_t MessagesPerSecond = 2000;  // per connection (a match sends two a step); the burst is the same number
  int32_t MaxLogSteps = 60 * 60 * 60 * 2;  // two hours of steps at 60 a second
  size_t MaxLogBytes = 4 << 20;     // a room's kept log (compact: a whole match of ordinary inputs is far less)
  int32_t InputWindow = 600;        // how far ahead of the confirmed step an input may be
  int32_t StepTimeoutMs = 50;       // how long a step waits for a slot that sent nothing
  int32_t AbsentAfterMs = 1000;     // how long a connected slot is silent before it counts as not present
  int32_t HelloTimeoutMs = 10000;   // a connection that has not said hello by then is closed
  int32_t ClockOffsetMs = 0;        // added to the server timestamp (tests start it near the wrap)
  std::string Region = "local";
  CommandRules Commands;  // what a player's input may carry
  // How long after its start the match its players declared (their kMatchHeaderKey text)
  // may run by the server's own clock; nothing: it has no deadline. Past it (and the
  // grace, for a match clock a little behind), the server ends the match with the
  // end-match command, so that a side that stops sending cannot hold it past its deadline.
  std::function<std::optional<int64_t>(const std::string& header)> MatchDeadlineMs;
  int32_t DeadlineGraceMs = 2000;
  // How long from its declaration a room's match may run by a deadline outside it (a
  // tournament game's, ahead of its match's deadline); nothing: none. Then the server ends
  // it with the time-out command, the same end on both phones. Asked under the service's
  // lock: it must not call into the service.
  std::function<std::optional<int64_t>(const std::string& room)> MatchEndsInMs;
};

class Outbox {
 public:
  virtual ~Outbox() = default;
  virtual void Send(ConnId conn, Shared bytes) = 0;
  // Closes the connection after what was sent before; the reason is logged by the service.
  virtual void Close(ConnId conn) = 0;
};

// The player a live session token belongs to: its numeric id is who a member is (seats are
// held by it), its name what the room shows.
struct Verified {
  int64_t PlayerId = 0;
  std::string Name;
  bool MayComment = false;  // the account may take the commentator's role
};

// Checks a session token for the player id a connection says it is (a name or the number)
// and calls `done` with the token's player, or nothing, now or later (on the same loop).
// The service never accepts a connection before it answers with a player.
using TokenCheck =
    std::function<void(const std::string& userId, const std::string& token, std::function<void(std::optional<Verified>)> done)>;

struct ServiceStats {
  int64_t StepsConfirmed = 0;
  int64_t InputsLate = 0;      // arrived after their step was confirmed without them
  int64_t StepsTimedOut = 0;   // confirmed with a slot marked not present
  int64_t EndedAtDeadline = 0;  // matches the server ended by its own clock
  int64_t Desyncs = 0;
  int64_t ConnectionsClosed = 0;  // by the service, for a bad message or a refused token
  int64_t MessagesReceived = 0, MessagesSent = 0;  // one sent to each member counts once for each
};

class RoomService {
 public:
  RoomService(Limits limits, Outbox& out, TokenCheck check);
  ~RoomService();

  // `address`: where the connection comes from (the limit per address counts it).
  void Open(ConnId conn, int64_t nowMs, const std::string& address = {});
  void Receive(ConnId conn, std::span<const uint8_t> bytes, int64_t nowMs);
  // The same for a message decoded already (by the caller, outside whatever guards the service).
  void Receive(ConnId conn, rooms::proto::Decoded message, int64_t nowMs);
  // An input or checksum of a member of a room whose match runs: the bulk of the traffic.
  // Calls for different connections may run at once (each room has a lock of its own, the
  // Outbox is called from each caller's thread), but none beside any other call. False,
  // with nothing done, when the message is not such a one or needs more of the service
  // (the connection over its rate, say): then it goes to Receive.
  static bool IsLockstep(const rooms::proto::Decoded& message);
  bool ReceiveLockstep(ConnId conn, rooms::proto::Decoded& message, int64_t nowMs);
  // A WebSocket ping of the connection: it costs a message of the connection's rate like
  // any other. False when the connection is past its rate (the ping goes unanswered). May
  // run beside ReceiveLockstep calls, as it touches the connection's own state alone.
  bool AdmitPing(ConnId conn, int64_t nowMs);
  // The transport lost the connection: its member stays as inactive within the room's time-to-live.
  void Closed(ConnId conn, int64_t nowMs);
  // Confirms steps whose time is up, expires inactive members and empty rooms.
  void Tick(int64_t nowMs);

  int32_t ServerTime(int64_t nowMs) const;
  size_t RoomCount() const;
  size_t ConnectionCount() const;
  ServiceStats Stats() const;
  // The accounts in the room's two playing places (0 for an empty one); nothing for no such room.
  std::optional<std::array<int64_t, rooms::proto::kSlots>> SlotPlayers(const std::string& room) const;
  // Both players of the room have declared its match (the watcher follows it).
  bool MatchDeclared(const std::string& room) const;
  // The room's confirmed steps so far (empty for an unknown room).
  int32_t ConfirmedSteps(const std::string& room) const;
  // Bytes the rooms' state takes (logs, properties, members), without the connections' buffers.
  size_t ApproxBytes() const;

  // Called as steps are confirmed (room, first step, count), for measurements: from
  // ReceiveLockstep's callers too, so for different rooms at once.
  using StepObserver = std::function<void(const std::string& room, int32_t first, size_t count)>;
  void SetStepObserver(StepObserver observer);
  // Before the first connection: who settles the matches. Without one, a checksum
  // mismatch is reported to the whole room; with one, the watcher judges it.
  void SetMatchWatcher(MatchWatcher* watcher);
  // The watcher's judgement of a mismatch: `slot`'s simulation went wrong at `step`.
  // Only that player hears of it; the other plays on.
  void TellDesynced(const std::string& room, int slot, int32_t step, const std::array<uint64_t, rooms::proto::kSlots>& checksums);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace roomsrv
