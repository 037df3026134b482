/*
 * Describes how each room message is laid out on the wire, and turns messages into bytes and back.
 * Messages of plain members get a FieldsOf list, while those with ranges, nested parts or lists
 * get a Fields template that checks values as it goes. kFields hands these descriptions to both
 * Encode and Decode, so one description serves writing and reading, and the order of its
 * statements is the wire format. Decode applies the size limits and returns either a message or
 * the reason it was refused.
 */
#include "platform/rooms_protocol/messages.h"

#include "platform/rooms_protocol/field_io.h"

#include <cstdint>
#include <utility>

namespace rooms::proto {

using wire::Is;

// Messages whose fields are plain members, each listed once in wire order (found by
// argument-dependent lookup from the codec's Fields).
template <class M>
  requires Is<M, LeaveLobby> || Is<M, LobbyLeft> || Is<M, Left>
constexpr auto FieldsOf(const M*) {
  // These three have no body: the version and type bytes are the whole message.
  return wire::FieldList<>{};
}
// The order here is the wire order. Swapping two entries still round-trips within one build, but a
// peer built with the old order would misread the message.
constexpr auto FieldsOf(const Hello*) { return wire::FieldList<&Hello::UserId, &Hello::Token, &Hello::AppVersion>{}; }
constexpr auto FieldsOf(const LeaveRoom*) { return wire::FieldList<&LeaveRoom::BecomeInactive>{}; }
constexpr auto FieldsOf(const FindFriends*) { return wire::FieldList<&FindFriends::Ids>{}; }
constexpr auto FieldsOf(const Ping*) { return wire::FieldList<&Ping::ClientTime>{}; }
constexpr auto FieldsOf(const Welcome*) { return wire::FieldList<&Welcome::Region, &Welcome::ServerTime>{}; }
constexpr auto FieldsOf(const MemberLeft*) { return wire::FieldList<&MemberLeft::Actor, &MemberLeft::Inactive>{}; }
constexpr auto FieldsOf(const MasterChanged*) { return wire::FieldList<&MasterChanged::Actor>{}; }
constexpr auto FieldsOf(const PropertiesChanged*) {
  return wire::FieldList<&PropertiesChanged::Actor, &PropertiesChanged::Sender, &PropertiesChanged::Props,
                         &PropertiesChanged::Listed, &PropertiesChanged::Open, &PropertiesChanged::Visible>{};
}
constexpr auto FieldsOf(const Pong*) { return wire::FieldList<&Pong::ClientTime, &Pong::ServerTime>{}; }

namespace {

using wire::In;
using wire::Out;

std::string Number(const char* what, int64_t n) { return what + std::to_string(n); }

// Must stay above EnterRoom and JoinRandom, which call it: RoomOptions lives in namespace rooms,
// so argument-dependent lookup would not find this overload here. The same holds for Predicate
// below.
template <class Io, class M>
  requires Is<M, RoomOptions>
void Fields(Io& io, M& o) {
  io(o.MaxPlayers);
  // 0 passes because it means no limit; 256 and -1 are refused. The reason is passed as a
  // callable, so its text need not be built for a value that passes.
  io.Check(o.MaxPlayers >= 0 && o.MaxPlayers <= 255, [&] { return Number("a room size of ", o.MaxPlayers); });
  io(o.IsOpen);
  io(o.IsVisible);
  io(o.PlayerTtlMs);
  // -1 is a real value, a place kept for ever, so refusal starts at -2. The empty-room time below
  // has no such value and stops at 0.
  io.Check(o.PlayerTtlMs >= -1, [&] { return Number("a player time-to-live of ", o.PlayerTtlMs); });
  io(o.EmptyRoomTtlMs);
  io.Check(o.EmptyRoomTtlMs >= 0, [&] { return Number("an empty-room time-to-live of ", o.EmptyRoomTtlMs); });
  io(o.Props);
  io(o.Listed);
  io(o.Lobby);
  // Both bounds are inclusive and match LobbyType. A new lobby type needs the upper bound raised
  // here, in JoinLobby's fields and in JoinRandom's.
  io.Enum(o.Type, 0, 1, "lobby type");
  io(o.Plugins);
}

template <class Io, class M>
  requires Is<M, Member>
void Fields(Io& io, M& m) {
  io(m.Actor);
  // Members count from 1, so 0 is refused here, although SetProperties accepts it.
  io.Check(m.Actor >= 1, [&] { return Number("actor number ", m.Actor); });
  io(m.UserId);
  io(m.Active);
  io(m.Props);
}

template <class Io, class M>
  requires Is<M, Predicate>
void Fields(Io& io, M& p) {
  io(p.Key);
  // The operations start at 1, so a zero byte is not a valid predicate.
  io.Enum(p.Kind, 1, 3, "filter predicate");
  io.List(p.Values, kMaxList, "filter values", [&](auto& v) { io(v); });
  // Reads as "if Equals, then exactly one value"; none or two are refused. NotIn has no such check
  // and may hold any number, even none.
  io.Check(p.Kind != Predicate::Op::Equals || p.Values.size() == 1,
           [&] { return Number("an equality with ", static_cast<int64_t>(p.Values.size())) + " values"; });
  // The size is tested first, so the two elements are not indexed in a shorter list. The values 0
  // and 5 pass; 1 and the text "9" do not, as text is never parsed into a number.
  io.Check(p.Kind != Predicate::Op::Range || (p.Values.size() == 2 && std::holds_alternative<int32_t>(p.Values[0]) &&
                                              std::holds_alternative<int32_t>(p.Values[1])),
           [] { return std::string("a range that is not two whole numbers"); });
}

// A lobby's name and type: what joining one names and what the answer confirms.
template <class Io, class M>
  requires Is<M, JoinLobby> || Is<M, LobbyJoined>
void Fields(Io& io, M& m) {
  io(m.Name);
  io.Enum(m.Type, 0, 1, "lobby type");
}

template <class Io, class M>
  requires Is<M, EnterRoom>
void Fields(Io& io, M& m) {
  io.Enum(m.Mode, 0, 3, "room entry mode");
  io(m.Name);
  Fields(io, m.Options);
}

template <class Io, class M>
  requires Is<M, JoinRandom>
void Fields(Io& io, M& m) {
  io(m.Lobby);
  io.Enum(m.Type, 0, 1, "lobby type");
  // Each predicate goes through Predicate's own Fields, so its shape is checked inside the list
  // too.
  io.List(m.Where, 64, "filter predicates", [&](auto& p) { Fields(io, p); });
  io.Enum(m.Mode, 0, 1, "match mode");
  io(m.CreateIfNone);
  io(m.Name);
  Fields(io, m.Options);
}

template <class Io, class M>
  requires Is<M, SetProperties>
void Fields(Io& io, M& m) {
  io(m.Actor);
  io.Check(m.Actor >= 0, [&] { return Number("actor number ", m.Actor); });
  io(m.Props);
  io(m.Expected);
  io(m.Listed);
  io(m.Open);
  io(m.Visible);
  io(m.ExpectedAbsent);
}

template <class Io, class M>
  requires Is<M, SendInput>
void Fields(Io& io, M& m) {
  io(m.Step);
  io.Check(m.Step >= 0, [&] { return Number("step ", m.Step); });
  io(m.Input);
  io(m.Flags);
  io(m.Payload);
  io.List(m.Checksums, kMaxList, "checksums", [&](auto& c) { io(c); });
  // ChecksumsFrom is on the wire only when there are checksums. Reader and writer both decide this
  // from the list just handled, so the list must come first.
  if (!m.Checksums.empty()) {  // else no first step to name
    io(m.ChecksumsFrom);
    // Keeps ChecksumsFrom plus the count within int32, and subtracts because the sum itself could
    // overflow. With one checksum, 2147483646 is the last start accepted.
    io.Check(m.ChecksumsFrom >= 0 && m.ChecksumsFrom <= INT32_MAX - static_cast<int32_t>(m.Checksums.size()),
             [&] { return Number("checksums from step ", m.ChecksumsFrom); });
  }
  // The entries carry no step number of their own; they are counted on from Step.
  io.List(m.Then, kMaxInputsAhead, "inputs", [&](auto& s) {
    io(s.Input);
    io(s.Flags);
    io(s.Payload);
  });
  // Has to follow the list, since it needs its size. Step 2147483647 passes with no further inputs
  // and is refused with one.
  io.Check(m.Step <= INT32_MAX - static_cast<int32_t>(m.Then.size()), [&] { return Number("inputs from step ", m.Step); });
}

template <class Io, class M>
  requires Is<M, SendChecksum>
void Fields(Io& io, M& m) {
  io(m.Step);
  io.Check(m.Step >= 0, [&] { return Number("step ", m.Step); });
  io(m.Checksum);
}

template <class Io, class M>
  requires Is<M, Refused>
void Fields(Io& io, M& m) {
  io.Enum(m.Cause, 0, 6, "disconnect cause");
  io(m.Code);
  io(m.Message);
}

template <class Io, class M>
  requires Is<M, RoomInfo>
void Fields(Io& io, M& i) {
  io(i.Name);
  io(i.PlayerCount);
  io(i.MaxPlayers);
  // The two counts are not compared with each other: a maximum of 0 can stand for no limit, as in
  // RoomOptions.
  io.Check(i.PlayerCount >= 0 && i.MaxPlayers >= 0, [] { return std::string("a negative room count"); });
  io(i.IsOpen);
  io(i.IsVisible);
  io(i.Removed);
  io(i.Listed);
}

template <class Io, class M>
  requires Is<M, RoomList>
void Fields(Io& io, M& m) {
  io.List(m.Rooms, kMaxList, "rooms", [&](auto& i) { Fields(io, i); });
}

template <class Io, class M>
  requires Is<M, Joined>
void Fields(Io& io, M& m) {
  io(m.Created);
  io(m.Name);
  io(m.LocalActor);
  io(m.Master);
  io(m.MaxPlayers);
  io(m.PlayerTtlMs);
  io(m.IsOpen);
  io(m.IsVisible);
  io(m.Props);
  io(m.Listed);
  io.List(m.Members, kMaxList, "members", [&](auto& x) { Fields(io, x); });
  io(m.NextStep);
  // One check at the end covers two fields: the receiver's own actor, from 1, and the next step,
  // from 0.
  io.Check(m.LocalActor >= 1 && m.NextStep >= 0, [&] { return Number("a room entry with actor ", m.LocalActor); });
}

template <class Io, class M>
  requires Is<M, OpFailed>
void Fields(Io& io, M& m) {
  io.Enum(m.Op, 0, 9, "operation");
  io(m.Code);
  io(m.Message);
}

template <class Io, class M>
  requires Is<M, MemberJoined>
void Fields(Io& io, M& m) {
  // Reuses Member's fields, so the actor number is checked here as well.
  Fields(io, m.Who);
  io(m.Rejoined);
}

template <class Io, class M>
  requires Is<M, FriendList>
void Fields(Io& io, M& m) {
  io.List(m.Friends, kMaxList, "friends", [&](auto& f) {
    io(f.Id);
    io(f.Online);
    io(f.Room);
  });
}

template <class Io, class M>
  requires Is<M, Steps>
void Fields(Io& io, M& m) {
  io(m.First);
  io.Check(m.First >= 0, [&] { return Number("step ", m.First); });
  // The number of steps is written but the number of slots in a step is not, so both ends must
  // agree on it. Changing it changes the format.
  io.List(m.Entries, kMaxList, "steps", [&](auto& step) {
    for (auto& slot : step) {
      io(slot.Input);
      io(slot.Flags);
      io(slot.Payload);
    }
  });
}

template <class Io, class M>
  requires Is<M, Desync>
void Fields(Io& io, M& m) {
  io(m.Step);
  // Also written without a count: the number of checksums is fixed by the type.
  for (auto& c : m.Checksums) io(c);
}

// Wraps the overloads in one object, since a set of function templates cannot itself be passed as
// an argument. The overload is chosen from the type of m.
constexpr auto kFields = [](auto& io, auto& m) { Fields(io, m); };

}  // namespace

std::vector<uint8_t> Encode(const Message& m) { return wire::EncodeMessage(kVersion, m, kFields); }

// The inner braces are limits matched by position: text, payload, list. Value is empty when the
// bytes are refused, and Error then says why.
Decoded Decode(std::span<const uint8_t> bytes) {
  auto d = wire::DecodeMessage<Message>(kVersion, kMaxMessage, {kMaxText, kMaxPayload, kMaxList}, bytes, kFields);
  return {std::move(d.Value), std::move(d.Error)};
}

// Looks at the message's type, not its contents; the tests pin client types to numbers below 64.
bool FromClient(const Message& m) { return wire::FromClientType(m); }

}  // namespace rooms::proto
