#include "platform/rtc_protocol/signal_messages.h"

namespace rtc::proto {

namespace {

using rooms::wire::Is;

template <class Io, class M>
  requires Is<M, Hello>
void Fields(Io& io, M& m) {
  io(m.Token);
}

template <class Io, class M>
  requires Is<M, StartServer> || Is<M, ConnectTo> || Is<M, ServerInitialized> || Is<M, ServerClosed> || Is<M, JoinConference>
void Fields(Io& io, M& m) {
  io(m.Room);
}

template <class Io, class M>
  requires Is<M, Send> || Is<M, Received>
void Fields(Io& io, M& m) {
  io(m.Connection);
  io(m.Reliable);
  io(m.Bytes);
}

template <class Io, class M>
  requires Is<M, Disconnect> || Is<M, Disconnected>
void Fields(Io& io, M& m) {
  io(m.Connection);
}

template <class Io, class M>
  requires Is<M, StopServer> || Is<M, LeaveConference>
void Fields(Io&, M&) {}

template <class Io, class M>
  requires Is<M, Welcome>
void Fields(Io& io, M& m) {
  io(m.Name);
  io(m.PlayerId);
}

template <class Io, class M>
  requires Is<M, ServerInitFailed> || Is<M, ConnectionFailed> || Is<M, ConferenceFailed>
void Fields(Io& io, M& m) {
  io(m.Room);
  io(m.Code);
  io(m.Message);
}

template <class Io, class M>
  requires Is<M, NewConnection>
void Fields(Io& io, M& m) {
  io(m.Connection);
  io(m.Name);
  io(m.PlayerId);
}

template <class Io, class M>
  requires Is<M, ConferenceSend>
void Fields(Io& io, M& m) {
  io(m.Kind);
  io(m.Reliable);
  io(m.Bytes);
}

template <class Io, class M>
  requires Is<M, ConferenceJoined>
void Fields(Io& io, M& m) {
  io(m.Room);
  io(m.Member);
  io(m.Listener);
}

template <class Io, class M>
  requires Is<M, MemberJoined>
void Fields(Io& io, M& m) {
  io(m.Member);
  io(m.Name);
  io(m.PlayerId);
  io(m.Listener);
}

template <class Io, class M>
  requires Is<M, MemberLeft>
void Fields(Io& io, M& m) {
  io(m.Member);
}

template <class Io, class M>
  requires Is<M, ConferenceReceived>
void Fields(Io& io, M& m) {
  io(m.From);
  io(m.Kind);
  io(m.Reliable);
  io(m.Bytes);
}

constexpr auto kFields = [](auto& io, auto& m) { Fields(io, m); };

}  // namespace

std::vector<uint8_t> Encode(const Message& m) { return rooms::wire::EncodeMessage(kVersion, m, kFields); }

Decoded Decode(std::span<const uint8_t> bytes) {
  return rooms::wire::DecodeMessage<Message>(kVersion, kMaxMessage, {kMaxText, kMaxBytes, 16}, bytes, kFields);
}

bool FromClient(const Message& m) { return rooms::wire::FromClientType(m); }

}  // namespace rtc::proto
