/*
 * Turns room messages into bytes and back. Each message has two Body overloads, one writing its
 * fields and one reading them in the same order, so the two must change together. Encode puts a
 * version byte and a type byte before the body; Decode checks both, finds the body's reader in a
 * table indexed by the type byte and requires it to use up the rest. Readers report bad values
 * through Fail and may carry on, so a half-filled message can exist until Decode sees that the
 * Reader is not Ok and drops it.
 */
#include "platform/rooms/protocol/messages.h"

#include <utility>

namespace rooms::proto {

using wire::Reader;
using wire::Writer;

namespace {

// These numbers travel ahead of a property value, so changing one breaks the exchange with a side
// that still uses the old number.
enum ValueTag : uint8_t { kInt = 1, kDouble = 2, kText = 3, kTexts = 4, kFlag = 5 };

// `last` is the highest value accepted: with 1, the bytes 0 and 1 pass and 2 fails. The enum must
// therefore run from 0 without gaps, and the callers' limit has to be raised when it grows. The
// cast is made even after a failure; the Reader's state is what keeps that value from leaving
// Decode.
template <class E>
E ReadEnum(Reader& r, uint8_t last, const char* what) {
  const uint8_t v = r.U8();
  if (v > last) r.Fail(std::string("unknown ") + what + " " + std::to_string(v));
  return static_cast<E>(v);
}

// One byte holds three states, 0 for unset, 1 for false and 2 for true, so that unset is not
// mistaken for false.
void WriteOptFlag(Writer& w, const std::optional<bool>& v) { w.U8(v ? (*v ? 2 : 1) : 0); }
std::optional<bool> ReadOptFlag(Reader& r) {
  const uint8_t v = r.U8();
  if (v > 2) r.Fail("an optional flag of " + std::to_string(v));
  if (v == 0) return std::nullopt;
  return v == 2;
}
// An absent list is a lone false; an empty one is true followed by a count of 0, so the two stay
// apart.
void WriteOptTexts(Writer& w, const std::optional<std::vector<std::string>>& t) {
  w.Bool(t.has_value());
  if (t) WriteTexts(w, *t);
}
std::optional<std::vector<std::string>> ReadOptTexts(Reader& r) {
  if (!r.Bool()) return std::nullopt;
  return ReadTexts(r);
}

// EnterRoom and JoinRandom both end with this block, so a field added here changes the layout of
// both.
void Body(Writer& w, const RoomOptions& o) {
  w.I32(o.MaxPlayers);
  w.Bool(o.IsOpen);
  w.Bool(o.IsVisible);
  w.I32(o.PlayerTtlMs);
  w.I32(o.EmptyRoomTtlMs);
  WriteProps(w, o.Props);
  WriteTexts(w, o.Listed);
  w.Str(o.Lobby);
  w.U8(static_cast<uint8_t>(o.Type));
  WriteTexts(w, o.Plugins);
}
void Body(Reader& r, RoomOptions& o) {
  o.MaxPlayers = r.I32();
  // Sizes from 0 to 255 are accepted. The field is a signed 32-bit number on the wire, so both
  // ends need the check.
  if (o.MaxPlayers < 0 || o.MaxPlayers > 255) r.Fail("a room size of " + std::to_string(o.MaxPlayers));
  o.IsOpen = r.Bool();
  o.IsVisible = r.Bool();
  o.PlayerTtlMs = r.I32();
  // A player's time-to-live may be as low as -1, while the empty room's below must be at least 0.
  if (o.PlayerTtlMs < -1) r.Fail("a player time-to-live of " + std::to_string(o.PlayerTtlMs));
  o.EmptyRoomTtlMs = r.I32();
  if (o.EmptyRoomTtlMs < 0) r.Fail("an empty-room time-to-live of " + std::to_string(o.EmptyRoomTtlMs));
  o.Props = ReadProps(r);
  o.Listed = ReadTexts(r);
  o.Lobby = r.Str(kMaxText);
  o.Type = ReadEnum<LobbyType>(r, 1, "lobby type");
  o.Plugins = ReadTexts(r);
}

void Body(Writer& w, const Member& m) {
  w.I32(m.Actor);
  w.Str(m.UserId);
  w.Bool(m.Active);
  WriteProps(w, m.Props);
}
void Body(Reader& r, Member& m) {
  m.Actor = r.I32();
  // A member's actor number starts at 1. SetProperties, by contrast, also accepts 0 for its actor.
  if (m.Actor < 1) r.Fail("actor number " + std::to_string(m.Actor));
  m.UserId = r.Str(kMaxText);
  m.Active = r.Bool();
  m.Props = ReadProps(r);
}

void Body(Writer& w, const Hello& m) {
  w.Str(m.UserId);
  w.Str(m.Token);
  w.Str(m.AppVersion);
}
void Body(Reader& r, Hello& m) {
  m.UserId = r.Str(kMaxText);
  m.Token = r.Str(kMaxText);
  m.AppVersion = r.Str(kMaxText);
}
void Body(Writer& w, const JoinLobby& m) {
  w.Str(m.Name);
  w.U8(static_cast<uint8_t>(m.Type));
}
void Body(Reader& r, JoinLobby& m) {
  m.Name = r.Str(kMaxText);
  m.Type = ReadEnum<LobbyType>(r, 1, "lobby type");
}
// The type byte is the whole message here. The empty overloads are still needed, because Encode
// and DecodeAs call Body for whichever alternative they hold.
void Body(Writer&, const LeaveLobby&) {}
void Body(Reader&, LeaveLobby&) {}
void Body(Writer& w, const EnterRoom& m) {
  w.U8(static_cast<uint8_t>(m.Mode));
  w.Str(m.Name);
  Body(w, m.Options);
}
void Body(Reader& r, EnterRoom& m) {
  m.Mode = ReadEnum<EnterMode>(r, 3, "room entry mode");
  m.Name = r.Str(kMaxText);
  // The options are read from the same Reader, so a bad option fails the whole message.
  Body(r, m.Options);
}
void Body(Writer& w, const JoinRandom& m) {
  w.Str(m.Lobby);
  w.U8(static_cast<uint8_t>(m.Type));
  w.U16(static_cast<uint16_t>(m.Where.size()));
  for (const Predicate& p : m.Where) {
    w.Str(p.Key);
    w.U8(static_cast<uint8_t>(p.Kind));
    w.U16(static_cast<uint16_t>(p.Values.size()));
    for (const PropertyValue& v : p.Values) WriteValue(w, v);
  }
  w.U8(static_cast<uint8_t>(m.Mode));
  w.Bool(m.CreateIfNone);
  w.Str(m.Name);
  Body(w, m.Options);
}
void Body(Reader& r, JoinRandom& m) {
  m.Lobby = r.Str(kMaxText);
  m.Type = ReadEnum<LobbyType>(r, 1, "lobby type");
  const size_t n = r.Count(64, "filter predicates");
  // Testing Ok on every round stops the loop at the first bad predicate instead of working through
  // the announced count.
  for (size_t i = 0; i < n && r.Ok(); ++i) {
    Predicate p;
    p.Key = r.Str(kMaxText);
    const uint8_t op = r.U8();
    // Predicate kinds start at 1, so ReadEnum, which would let 0 through, does not fit here.
    if (op < 1 || op > 3) r.Fail("unknown filter predicate " + std::to_string(op));
    p.Kind = static_cast<Predicate::Op>(op);
    const size_t values = r.Count(kMaxList, "filter values");
    for (size_t k = 0; k < values && r.Ok(); ++k) p.Values.push_back(ReadValue(r));
    // The number of values has to suit the kind, so code that uses the filter can rely on an
    // equality having exactly one. The kind that is neither an equality nor a range has no such
    // check and may come with no values.
    if (p.Kind == Predicate::Op::Equals && p.Values.size() != 1) r.Fail("an equality with " + std::to_string(p.Values.size()) + " values");
    // The size is tested first so that Values[0] and Values[1] exist when their types are looked
    // at. A range of 3 and 7 passes; a lone 3, or 3 with the double 7.5, fails.
    if (p.Kind == Predicate::Op::Range &&
        (p.Values.size() != 2 || !std::holds_alternative<int32_t>(p.Values[0]) || !std::holds_alternative<int32_t>(p.Values[1])))
      r.Fail("a range that is not two whole numbers");
    m.Where.push_back(std::move(p));
  }
  m.Mode = ReadEnum<MatchMode>(r, 1, "match mode");
  m.CreateIfNone = r.Bool();
  m.Name = r.Str(kMaxText);
  Body(r, m.Options);
}
void Body(Writer& w, const LeaveRoom& m) { w.Bool(m.BecomeInactive); }
void Body(Reader& r, LeaveRoom& m) { m.BecomeInactive = r.Bool(); }
void Body(Writer& w, const SetProperties& m) {
  w.I32(m.Actor);
  WriteProps(w, m.Props);
  WriteProps(w, m.Expected);
  // The list and the two flags after it are optional, so a sender can leave any of them unset and
  // still send the rest.
  WriteOptTexts(w, m.Listed);
  WriteOptFlag(w, m.Open);
  WriteOptFlag(w, m.Visible);
  WriteTexts(w, m.ExpectedAbsent);
}
void Body(Reader& r, SetProperties& m) {
  m.Actor = r.I32();
  if (m.Actor < 0) r.Fail("actor number " + std::to_string(m.Actor));
  m.Props = ReadProps(r);
  m.Expected = ReadProps(r);
  m.Listed = ReadOptTexts(r);
  m.Open = ReadOptFlag(r);
  m.Visible = ReadOptFlag(r);
  m.ExpectedAbsent = ReadTexts(r);
}
void Body(Writer& w, const FindFriends& m) { WriteTexts(w, m.Ids); }
void Body(Reader& r, FindFriends& m) { m.Ids = ReadTexts(r); }
void Body(Writer& w, const SendInput& m) {
  w.I32(m.Step);
  w.U32(m.Input);
  w.U8(m.Flags);
  w.Bytes(m.Payload);
}
void Body(Reader& r, SendInput& m) {
  m.Step = r.I32();
  // Steps are signed on the wire but count from 0, so a negative one is refused before it can be
  // used.
  if (m.Step < 0) r.Fail("step " + std::to_string(m.Step));
  m.Input = r.U32();
  m.Flags = r.U8();
  m.Payload = r.Bytes(kMaxPayload);
}
void Body(Writer& w, const SendChecksum& m) {
  w.I32(m.Step);
  w.U64(m.Checksum);
}
void Body(Reader& r, SendChecksum& m) {
  m.Step = r.I32();
  if (m.Step < 0) r.Fail("step " + std::to_string(m.Step));
  m.Checksum = r.U64();
}
void Body(Writer& w, const Ping& m) { w.I32(m.ClientTime); }
void Body(Reader& r, Ping& m) { m.ClientTime = r.I32(); }

void Body(Writer& w, const Welcome& m) {
  w.Str(m.Region);
  w.I32(m.ServerTime);
}
void Body(Reader& r, Welcome& m) {
  m.Region = r.Str(kMaxText);
  m.ServerTime = r.I32();
}
void Body(Writer& w, const Refused& m) {
  w.U8(static_cast<uint8_t>(m.Cause));
  w.U16(static_cast<uint16_t>(m.Code));
  w.Str(m.Message);
}
void Body(Reader& r, Refused& m) {
  m.Cause = ReadEnum<DisconnectCause>(r, 6, "disconnect cause");
  // The code travels as 16 unsigned bits and is turned back to signed here: -1 is sent as 65535
  // and read as -1 again. OpFailed does the same.
  m.Code = static_cast<int16_t>(r.U16());
  m.Message = r.Str(kMaxText);
}
void Body(Writer& w, const LobbyJoined& m) {
  w.Str(m.Name);
  w.U8(static_cast<uint8_t>(m.Type));
}
void Body(Reader& r, LobbyJoined& m) {
  m.Name = r.Str(kMaxText);
  m.Type = ReadEnum<LobbyType>(r, 1, "lobby type");
}
void Body(Writer&, const LobbyLeft&) {}
void Body(Reader&, LobbyLeft&) {}
void Body(Writer& w, const RoomList& m) {
  w.U16(static_cast<uint16_t>(m.Rooms.size()));
  for (const RoomInfo& i : m.Rooms) {
    w.Str(i.Name);
    w.I32(i.PlayerCount);
    w.I32(i.MaxPlayers);
    w.Bool(i.IsOpen);
    w.Bool(i.IsVisible);
    w.Bool(i.Removed);
    WriteProps(w, i.Listed);
  }
}
void Body(Reader& r, RoomList& m) {
  const size_t n = r.Count(kMaxList, "rooms");
  for (size_t k = 0; k < n && r.Ok(); ++k) {
    RoomInfo i;
    i.Name = r.Str(kMaxText);
    i.PlayerCount = r.I32();
    i.MaxPlayers = r.I32();
    // Both counts are signed on the wire, so one check after reading the pair refuses a negative
    // in either.
    if (i.PlayerCount < 0 || i.MaxPlayers < 0) r.Fail("a negative room count");
    i.IsOpen = r.Bool();
    i.IsVisible = r.Bool();
    i.Removed = r.Bool();
    i.Listed = ReadProps(r);
    m.Rooms.push_back(std::move(i));
  }
}
void Body(Writer& w, const Joined& m) {
  w.Bool(m.Created);
  w.Str(m.Name);
  w.I32(m.LocalActor);
  w.I32(m.Master);
  w.I32(m.MaxPlayers);
  w.I32(m.PlayerTtlMs);
  w.Bool(m.IsOpen);
  w.Bool(m.IsVisible);
  WriteProps(w, m.Props);
  WriteTexts(w, m.Listed);
  w.U16(static_cast<uint16_t>(m.Members.size()));
  for (const Member& x : m.Members) Body(w, x);
  w.I32(m.NextStep);
}
void Body(Reader& r, Joined& m) {
  m.Created = r.Bool();
  m.Name = r.Str(kMaxText);
  m.LocalActor = r.I32();
  m.Master = r.I32();
  m.MaxPlayers = r.I32();
  m.PlayerTtlMs = r.I32();
  m.IsOpen = r.Bool();
  m.IsVisible = r.Bool();
  m.Props = ReadProps(r);
  m.Listed = ReadTexts(r);
  const size_t n = r.Count(kMaxList, "members");
  // Each member is added empty and filled in place by the Member reader, which makes its own check
  // of the actor number.
  for (size_t k = 0; k < n && r.Ok(); ++k) Body(r, m.Members.emplace_back());
  m.NextStep = r.I32();
  // The local actor follows the members' rule of starting at 1, and the next step may be 0.
  if (m.LocalActor < 1 || m.NextStep < 0) r.Fail("a room entry with actor " + std::to_string(m.LocalActor));
}
void Body(Writer& w, const OpFailed& m) {
  w.U8(static_cast<uint8_t>(m.Op));
  w.U16(static_cast<uint16_t>(m.Code));
  w.Str(m.Message);
}
void Body(Reader& r, OpFailed& m) {
  m.Op = ReadEnum<Operation>(r, 9, "operation");
  m.Code = static_cast<int16_t>(r.U16());
  m.Message = r.Str(kMaxText);
}
void Body(Writer& w, const MemberJoined& m) {
  Body(w, m.Who);
  w.Bool(m.Rejoined);
}
void Body(Reader& r, MemberJoined& m) {
  Body(r, m.Who);
  m.Rejoined = r.Bool();
}
void Body(Writer& w, const MemberLeft& m) {
  w.I32(m.Actor);
  w.Bool(m.Inactive);
}
void Body(Reader& r, MemberLeft& m) {
  m.Actor = r.I32();
  m.Inactive = r.Bool();
}
void Body(Writer& w, const MasterChanged& m) { w.I32(m.Actor); }
void Body(Reader& r, MasterChanged& m) { m.Actor = r.I32(); }
void Body(Writer& w, const PropertiesChanged& m) {
  w.I32(m.Actor);
  w.I32(m.Sender);
  WriteProps(w, m.Props);
  WriteOptTexts(w, m.Listed);
  WriteOptFlag(w, m.Open);
  WriteOptFlag(w, m.Visible);
}
void Body(Reader& r, PropertiesChanged& m) {
  m.Actor = r.I32();
  m.Sender = r.I32();
  m.Props = ReadProps(r);
  m.Listed = ReadOptTexts(r);
  m.Open = ReadOptFlag(r);
  m.Visible = ReadOptFlag(r);
}
void Body(Writer&, const Left&) {}
void Body(Reader&, Left&) {}
void Body(Writer& w, const FriendList& m) {
  w.U16(static_cast<uint16_t>(m.Friends.size()));
  for (const FriendInfo& f : m.Friends) {
    w.Str(f.Id);
    w.Bool(f.Online);
    w.Str(f.Room);
  }
}
void Body(Reader& r, FriendList& m) {
  const size_t n = r.Count(kMaxList, "friends");
  for (size_t k = 0; k < n && r.Ok(); ++k) {
    FriendInfo f;
    f.Id = r.Str(kMaxText);
    f.Online = r.Bool();
    f.Room = r.Str(kMaxText);
    m.Friends.push_back(std::move(f));
  }
}
void Body(Writer& w, const Steps& m) {
  w.I32(m.First);
  w.U16(static_cast<uint16_t>(m.Entries.size()));
  // The number of slots in a step is not written. The reader fills as many as a new ConfirmedStep
  // holds, so both sides must be built with the same number.
  for (const ConfirmedStep& s : m.Entries)
    for (const SlotStep& slot : s) {
      w.U32(slot.Input);
      w.U8(slot.Flags);
      w.Bytes(slot.Payload);
    }
}
void Body(Reader& r, Steps& m) {
  m.First = r.I32();
  if (m.First < 0) r.Fail("step " + std::to_string(m.First));
  const size_t n = r.Count(kMaxList, "steps");
  m.Entries.reserve(n);
  for (size_t k = 0; k < n && r.Ok(); ++k) {
    ConfirmedStep& s = m.Entries.emplace_back();
    for (SlotStep& slot : s) {
      slot.Input = r.U32();
      slot.Flags = r.U8();
      slot.Payload = r.Bytes(kMaxPayload);
    }
  }
}
void Body(Writer& w, const Desync& m) {
  w.I32(m.Step);
  // As with the slots of a step, the checksums go out without a count, and the reader expects as
  // many as its own Desync holds.
  for (uint64_t c : m.Checksums) w.U64(c);
}
void Body(Reader& r, Desync& m) {
  m.Step = r.I32();
  for (uint64_t& c : m.Checksums) c = r.U64();
}
void Body(Writer& w, const Pong& m) {
  w.I32(m.ClientTime);
  w.I32(m.ServerTime);
}
void Body(Reader& r, Pong& m) {
  m.ClientTime = r.I32();
  m.ServerTime = r.I32();
}

// The decoder of each alternative, found by its type byte.
using DecodeFn = Message (*)(Reader&);
// Gives every message type a reader of the same signature, so that all fit one table; T picks the
// Body overload. It returns the message even when reading failed, and Decode then asks the Reader.
template <class T>
Message DecodeAs(Reader& r) {
  T m;
  Body(r, m);
  return m;
}
// Puts each alternative's reader at the index of its type byte. Entries no message claims stay
// null, which is how Decode knows an unknown type. Two messages sharing a kType would land on one
// entry and the later would replace the earlier, so the numbers must differ.
template <size_t... I>
constexpr std::array<DecodeFn, 256> MakeTable(std::index_sequence<I...>) {
  std::array<DecodeFn, 256> t{};
  ((t[std::variant_alternative_t<I, Message>::kType] = &DecodeAs<std::variant_alternative_t<I, Message>>), ...);
  return t;
}
// Built at compile time from the Message variant, so a new alternative is found here once it has a
// kType and its Body pair. With 256 entries, no type byte can index past the end.
constexpr std::array<DecodeFn, 256> kDecoders = MakeTable(std::make_index_sequence<std::variant_size_v<Message>>{});

}  // namespace

void WriteValue(Writer& w, const PropertyValue& v) {
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, int32_t>) w.U8(kInt), w.I32(x);
        else if constexpr (std::is_same_v<T, double>) w.U8(kDouble), w.F64(x);
        else if constexpr (std::is_same_v<T, std::string>) w.U8(kText), w.Str(x);
        else if constexpr (std::is_same_v<T, std::vector<std::string>>) w.U8(kTexts), WriteTexts(w, x);
        else w.U8(kFlag), w.Bool(x);
      },
      v);
}

PropertyValue ReadValue(Reader& r) {
  switch (r.U8()) {
    case kInt: return r.I32();
    case kDouble: return r.F64();
    case kText: return r.Str(kMaxText);
    case kTexts: return ReadTexts(r);
    case kFlag: return r.Bool();
    // The zero is returned only because the function must return something; the failure set just
    // before it marks the message as bad.
    default: r.Fail("an unknown property type"); return int32_t{0};
  }
}

void WriteProps(Writer& w, const Properties& p) {
  w.U16(static_cast<uint16_t>(p.size()));
  for (const auto& [k, v] : p) {
    w.Str(k);
    WriteValue(w, v);
  }
}

Properties ReadProps(Reader& r) {
  Properties p;
  const size_t n = r.Count(kMaxList, "properties");
  for (size_t i = 0; i < n && r.Ok(); ++i) {
    // Key and value are read in two statements because C++ does not fix the order in which a
    // call's arguments are evaluated; read inside emplace, the value could be taken from the key's
    // bytes.
    std::string key = r.Str(kMaxText);
    PropertyValue v = ReadValue(r);
    // For a key already present emplace changes nothing and reports false, so a repeated key fails
    // the message instead of silently losing one of the values.
    if (!p.emplace(std::move(key), std::move(v)).second) r.Fail("a property given twice");
  }
  return p;
}

void WriteTexts(Writer& w, const std::vector<std::string>& t) {
  w.U16(static_cast<uint16_t>(t.size()));
  for (const std::string& s : t) w.Str(s);
}

std::vector<std::string> ReadTexts(Reader& r) {
  std::vector<std::string> t;
  const size_t n = r.Count(kMaxList, "texts");
  for (size_t i = 0; i < n && r.Ok(); ++i) t.push_back(r.Str(kMaxText));
  return t;
}

std::vector<uint8_t> Encode(const Message& m) {
  Writer w;
  w.U8(kVersion);
  std::visit(
      [&](const auto& x) {
        // The type byte comes from the alternative being visited, so it cannot disagree with the
        // body written after it.
        w.U8(std::decay_t<decltype(x)>::kType);
        Body(w, x);
      },
      m);
  return w.Take();
}

Decoded Decode(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxMessage) return {std::nullopt, "a message of " + std::to_string(bytes.size()) + " bytes"};
  // Two bytes are the header, which must be there before bytes[0] and bytes[1] are read. They can
  // also be a whole message, as for LeaveLobby with its empty body.
  if (bytes.size() < 2) return {std::nullopt, "a message of " + std::to_string(bytes.size()) + " bytes has no header"};
  if (bytes[0] != kVersion) return {std::nullopt, "protocol version " + std::to_string(bytes[0]) + " (this side speaks " + std::to_string(kVersion) + ")"};
  const DecodeFn fn = kDecoders[bytes[1]];
  if (!fn) return {std::nullopt, "unknown message type " + std::to_string(bytes[1])};
  Reader r(bytes.subspan(2));
  Message m = fn(r);
  // Leftover bytes mean that the two sides disagree about the layout. This is checked only while
  // the Reader is Ok, because after a failure the position says nothing and the earlier error is
  // the useful one.
  if (r.Ok() && !r.AtEnd()) r.Fail(std::to_string(r.Remaining()) + " bytes after the message");
  if (!r.Ok()) return {std::nullopt, "message type " + std::to_string(bytes[1]) + ": " + r.Error()};
  return {std::move(m), {}};
}

// The direction lies in the type number itself: a new message counts as a client's when its kType
// is below 64 and not otherwise, so the number must be chosen to match.
bool FromClient(const Message& m) { return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kType < 64; }, m); }

}  // namespace rooms::proto
