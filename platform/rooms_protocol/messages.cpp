#include "platform/rooms_protocol/messages.h"

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace rooms::proto {

namespace {

enum ValueTag : uint8_t { kInt = 1, kDouble = 2, kText = 3, kTexts = 4, kFlag = 5 };

// Each message's fields are listed once, in Fields(io, message): with Out they are
// written, with In read back in the same order and checked, so the two directions
// cannot drift apart. `M` is the message, const when it is written.
template <class M, class T>
concept Is = std::same_as<std::remove_const_t<M>, T>;

class Out {
 public:
  explicit Out(wire::Writer& w) : w_(w) {}

  void operator()(const uint8_t& v) { w_.U8(v); }
  void operator()(const int16_t& v) { w_.U16(static_cast<uint16_t>(v)); }
  void operator()(const int32_t& v) { w_.I32(v); }
  void operator()(const uint32_t& v) { w_.U32(v); }
  void operator()(const uint64_t& v) { w_.U64(v); }
  void operator()(const bool& v) { w_.Bool(v); }
  void operator()(const std::string& v) { w_.Str(v); }
  void operator()(const std::vector<uint8_t>& v) { w_.Bytes(v); }
  void operator()(const std::vector<std::string>& v) {
    List(v, kMaxList, "texts", [&](const std::string& s) { (*this)(s); });
  }
  // Absent, false or true as one byte.
  void operator()(const std::optional<bool>& v) { w_.U8(v ? (*v ? 2 : 1) : 0); }
  void operator()(const std::optional<std::vector<std::string>>& v) {
    w_.Bool(v.has_value());
    if (v) (*this)(*v);
  }
  void operator()(const PropertyValue& v) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, int32_t>) w_.U8(kInt), w_.I32(x);
          else if constexpr (std::is_same_v<T, double>) w_.U8(kDouble), w_.F64(x);
          else if constexpr (std::is_same_v<T, std::string>) w_.U8(kText), w_.Str(x);
          else if constexpr (std::is_same_v<T, std::vector<std::string>>) w_.U8(kTexts), (*this)(x);
          else w_.U8(kFlag), w_.Bool(x);
        },
        v);
  }
  void operator()(const Properties& p) {
    w_.U16(static_cast<uint16_t>(p.size()));
    for (const auto& [k, v] : p) {
      w_.Str(k);
      (*this)(v);
    }
  }
  template <class E>
    requires std::is_enum_v<E>
  void Enum(const E& e, uint8_t, uint8_t, const char*) {
    w_.U8(static_cast<uint8_t>(e));
  }
  template <class T, class F>
  void List(const std::vector<T>& v, size_t, const char*, F&& each) {
    w_.U16(static_cast<uint16_t>(v.size()));
    for (const T& x : v) each(x);
  }
  template <class F>
  void Check(bool, F&&) {}

 private:
  wire::Writer& w_;
};

class In {
 public:
  explicit In(wire::Reader& r) : r_(r) {}

  void operator()(uint8_t& v) { v = r_.U8(); }
  void operator()(int16_t& v) { v = static_cast<int16_t>(r_.U16()); }
  void operator()(int32_t& v) { v = r_.I32(); }
  void operator()(uint32_t& v) { v = r_.U32(); }
  void operator()(uint64_t& v) { v = r_.U64(); }
  void operator()(bool& v) { v = r_.Bool(); }
  void operator()(std::string& v) { v = r_.Str(kMaxText); }
  void operator()(std::vector<uint8_t>& v) { v = r_.Bytes(kMaxPayload); }
  void operator()(std::vector<std::string>& v) {
    List(v, kMaxList, "texts", [&](std::string& s) { (*this)(s); });
  }
  void operator()(std::optional<bool>& v) {
    const uint8_t b = r_.U8();
    if (b > 2) r_.Fail("an optional flag of " + std::to_string(b));
    v = b == 0 ? std::nullopt : std::optional<bool>(b == 2);
  }
  void operator()(std::optional<std::vector<std::string>>& v) {
    v.reset();
    if (r_.Bool()) (*this)(v.emplace());
  }
  void operator()(PropertyValue& v) {
    switch (r_.U8()) {
      case kInt: v = r_.I32(); break;
      case kDouble: v = r_.F64(); break;
      case kText: v = r_.Str(kMaxText); break;
      case kTexts: (*this)(v.emplace<std::vector<std::string>>()); break;
      case kFlag: v = r_.Bool(); break;
      default: r_.Fail("an unknown property type"); v = int32_t{0};
    }
  }
  void operator()(Properties& p) {
    p.clear();
    const size_t n = r_.Count(kMaxList, "properties");
    for (size_t i = 0; i < n && r_.Ok(); ++i) {
      std::string key = r_.Str(kMaxText);
      PropertyValue v;
      (*this)(v);
      if (!p.emplace(std::move(key), std::move(v)).second) r_.Fail("a property given twice");
    }
  }
  // A byte from `first` to `last`, as the enum.
  template <class E>
    requires std::is_enum_v<E>
  void Enum(E& e, uint8_t first, uint8_t last, const char* what) {
    const uint8_t v = r_.U8();
    if (v < first || v > last) r_.Fail(std::string("unknown ") + what + " " + std::to_string(v));
    e = static_cast<E>(v);
  }
  template <class T, class F>
  void List(std::vector<T>& v, size_t max, const char* what, F&& each) {
    v.clear();
    const size_t n = r_.Count(max, what);
    v.reserve(n);
    for (size_t k = 0; k < n && r_.Ok(); ++k) each(v.emplace_back());
  }
  // Refuses the message with the reason `why()` unless `ok`.
  template <class F>
  void Check(bool ok, F&& why) {
    if (!ok) r_.Fail(why());
  }

 private:
  wire::Reader& r_;
};

std::string Number(const char* what, int64_t n) { return what + std::to_string(n); }

template <class Io, class M>
  requires Is<M, RoomOptions>
void Fields(Io& io, M& o) {
  io(o.MaxPlayers);
  io.Check(o.MaxPlayers >= 0 && o.MaxPlayers <= 255, [&] { return Number("a room size of ", o.MaxPlayers); });
  io(o.IsOpen);
  io(o.IsVisible);
  io(o.PlayerTtlMs);
  io.Check(o.PlayerTtlMs >= -1, [&] { return Number("a player time-to-live of ", o.PlayerTtlMs); });
  io(o.EmptyRoomTtlMs);
  io.Check(o.EmptyRoomTtlMs >= 0, [&] { return Number("an empty-room time-to-live of ", o.EmptyRoomTtlMs); });
  io(o.Props);
  io(o.Listed);
  io(o.Lobby);
  io.Enum(o.Type, 0, 1, "lobby type");
  io(o.Plugins);
}

template <class Io, class M>
  requires Is<M, Member>
void Fields(Io& io, M& m) {
  io(m.Actor);
  io.Check(m.Actor >= 1, [&] { return Number("actor number ", m.Actor); });
  io(m.UserId);
  io(m.Active);
  io(m.Props);
}

template <class Io, class M>
  requires Is<M, Predicate>
void Fields(Io& io, M& p) {
  io(p.Key);
  io.Enum(p.Kind, 1, 3, "filter predicate");
  io.List(p.Values, kMaxList, "filter values", [&](auto& v) { io(v); });
  io.Check(p.Kind != Predicate::Op::Equals || p.Values.size() == 1,
           [&] { return Number("an equality with ", static_cast<int64_t>(p.Values.size())) + " values"; });
  io.Check(p.Kind != Predicate::Op::Range || (p.Values.size() == 2 && std::holds_alternative<int32_t>(p.Values[0]) &&
                                              std::holds_alternative<int32_t>(p.Values[1])),
           [] { return std::string("a range that is not two whole numbers"); });
}

template <class Io, class M>
  requires Is<M, Hello>
void Fields(Io& io, M& m) {
  io(m.UserId);
  io(m.Token);
  io(m.AppVersion);
}

// A lobby's name and type: what joining one names and what the answer confirms.
template <class Io, class M>
  requires Is<M, JoinLobby> || Is<M, LobbyJoined>
void Fields(Io& io, M& m) {
  io(m.Name);
  io.Enum(m.Type, 0, 1, "lobby type");
}

// Messages with no body.
template <class Io, class M>
  requires Is<M, LeaveLobby> || Is<M, LobbyLeft> || Is<M, Left>
void Fields(Io&, M&) {}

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
  io.List(m.Where, 64, "filter predicates", [&](auto& p) { Fields(io, p); });
  io.Enum(m.Mode, 0, 1, "match mode");
  io(m.CreateIfNone);
  io(m.Name);
  Fields(io, m.Options);
}

template <class Io, class M>
  requires Is<M, LeaveRoom>
void Fields(Io& io, M& m) {
  io(m.BecomeInactive);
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
  requires Is<M, FindFriends>
void Fields(Io& io, M& m) {
  io(m.Ids);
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
  if (!m.Checksums.empty()) {  // else no first step to name
    io(m.ChecksumsFrom);
    io.Check(m.ChecksumsFrom >= 0 && m.ChecksumsFrom <= INT32_MAX - static_cast<int32_t>(m.Checksums.size()),
             [&] { return Number("checksums from step ", m.ChecksumsFrom); });
  }
  io.List(m.Then, kMaxInputsAhead, "inputs", [&](auto& s) {
    io(s.Input);
    io(s.Flags);
    io(s.Payload);
  });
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
  requires Is<M, Ping>
void Fields(Io& io, M& m) {
  io(m.ClientTime);
}

template <class Io, class M>
  requires Is<M, Welcome>
void Fields(Io& io, M& m) {
  io(m.Region);
  io(m.ServerTime);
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
  Fields(io, m.Who);
  io(m.Rejoined);
}

template <class Io, class M>
  requires Is<M, MemberLeft>
void Fields(Io& io, M& m) {
  io(m.Actor);
  io(m.Inactive);
}

template <class Io, class M>
  requires Is<M, MasterChanged>
void Fields(Io& io, M& m) {
  io(m.Actor);
}

template <class Io, class M>
  requires Is<M, PropertiesChanged>
void Fields(Io& io, M& m) {
  io(m.Actor);
  io(m.Sender);
  io(m.Props);
  io(m.Listed);
  io(m.Open);
  io(m.Visible);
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
  for (auto& c : m.Checksums) io(c);
}

template <class Io, class M>
  requires Is<M, Pong>
void Fields(Io& io, M& m) {
  io(m.ClientTime);
  io(m.ServerTime);
}

// The decoder of each alternative, found by its type byte.
using DecodeFn = Message (*)(wire::Reader&);
template <class T>
Message DecodeAs(wire::Reader& r) {
  T m;
  In in(r);
  Fields(in, m);
  return m;
}
template <size_t... I>
constexpr std::array<DecodeFn, 256> MakeTable(std::index_sequence<I...>) {
  std::array<DecodeFn, 256> t{};
  ((t[std::variant_alternative_t<I, Message>::kType] = &DecodeAs<std::variant_alternative_t<I, Message>>), ...);
  return t;
}
constexpr std::array<DecodeFn, 256> kDecoders = MakeTable(std::make_index_sequence<std::variant_size_v<Message>>{});

}  // namespace

std::vector<uint8_t> Encode(const Message& m) {
  wire::Writer w;
  w.U8(kVersion);
  std::visit(
      [&](const auto& x) {
        w.U8(std::decay_t<decltype(x)>::kType);
        Out out(w);
        Fields(out, x);
      },
      m);
  return w.Take();
}

Decoded Decode(std::span<const uint8_t> bytes) {
  if (bytes.size() > kMaxMessage) return {std::nullopt, "a message of " + std::to_string(bytes.size()) + " bytes"};
  if (bytes.size() < 2) return {std::nullopt, "a message of " + std::to_string(bytes.size()) + " bytes has no header"};
  if (bytes[0] != kVersion) return {std::nullopt, "protocol version " + std::to_string(bytes[0]) + " (this side speaks " + std::to_string(kVersion) + ")"};
  const DecodeFn fn = kDecoders[bytes[1]];
  if (!fn) return {std::nullopt, "unknown message type " + std::to_string(bytes[1])};
  wire::Reader r(bytes.subspan(2));
  Message m = fn(r);
  if (r.Ok() && !r.AtEnd()) r.Fail(std::to_string(r.Remaining()) + " bytes after the message");
  if (!r.Ok()) return {std::nullopt, "message type " + std::to_string(bytes[1]) + ": " + r.Error()};
  return {std::move(m), {}};
}

bool FromClient(const Message& m) { return std::visit([](const auto& x) { return std::decay_t<decltype(x)>::kType < 64; }, m); }

}  // namespace rooms::proto
