/*
 * Tells the shared wire codec which members each signalling message carries, and gives the entry
 * points that encode, decode and sort messages by sender. Most messages only name their members in
 * a FieldsOf list; the two conference payloads have a Fields function, because one of their values
 * must be checked. Encode and Decode pass the same field visitor and version, so both directions
 * follow one description.
 */
#include "platform/rtc_protocol/signal_messages.h"

namespace rtc::proto {

using rooms::wire::FieldList;
using rooms::wire::Is;

// The pointer only picks the overload by message type; its value is not used.
constexpr auto FieldsOf(const Hello*) { return FieldList<&Hello::Token>{}; }
// Messages of the same shape share one template, and the constraint keeps it from matching the
// others.
template <class M>
  requires Is<M, StartServer> || Is<M, ConnectTo> || Is<M, ServerInitialized> || Is<M, ServerClosed> || Is<M, JoinConference>
constexpr auto FieldsOf(const M*) {
  return FieldList<&M::Room>{};
}
template <class M>
  requires Is<M, Send> || Is<M, Received>
constexpr auto FieldsOf(const M*) {
  return FieldList<&M::Connection, &M::Reliable, &M::Bytes>{};
}
template <class M>
  requires Is<M, Disconnect> || Is<M, Disconnected>
constexpr auto FieldsOf(const M*) {
  return FieldList<&M::Connection>{};
}
// These carry nothing beyond their type, yet still have a list, an empty one.
template <class M>
  requires Is<M, StopServer> || Is<M, LeaveConference>
constexpr auto FieldsOf(const M*) {
  return FieldList<>{};
}
constexpr auto FieldsOf(const Welcome*) { return FieldList<&Welcome::Name, &Welcome::PlayerId>{}; }
template <class M>
  requires Is<M, ServerInitFailed> || Is<M, ConnectionFailed> || Is<M, ConferenceFailed>
constexpr auto FieldsOf(const M*) {
  return FieldList<&M::Room, &M::Code, &M::Message>{};
}
constexpr auto FieldsOf(const NewConnection*) {
  return FieldList<&NewConnection::Connection, &NewConnection::Name, &NewConnection::PlayerId>{};
}
// The kind byte is checked here, so no payload of an unknown kind gets past the decoder.
template <class Io, class M>
  requires Is<M, ConferenceSend> || Is<M, ConferenceReceived>
void Fields(Io& io, M& m) {
  // Only the received form names a sender; a sending peer has no field in which to claim one.
  if constexpr (Is<M, ConferenceReceived>) io(m.From);
  io(m.Kind);
  // Kinds 0 to 3 pass and 4 is refused. The check stands before the payload, so the kind is judged
  // before the bytes are handled.
  io.Check(m.Kind < kPayloadKinds, [&] { return "unknown payload kind " + std::to_string(m.Kind); });
  io(m.Reliable);
  io(m.Bytes);
}
constexpr auto FieldsOf(const ConferenceJoined*) {
  return FieldList<&ConferenceJoined::Room, &ConferenceJoined::Member, &ConferenceJoined::Listener>{};
}
constexpr auto FieldsOf(const MemberJoined*) {
  return FieldList<&MemberJoined::Member, &MemberJoined::Name, &MemberJoined::PlayerId, &MemberJoined::Listener>{};
}
constexpr auto FieldsOf(const MemberLeft*) { return FieldList<&MemberLeft::Member>{}; }

namespace {

// An overload set cannot be passed as an argument, so this generic lambda stands for it and leaves
// the choice to each message type.
constexpr auto kFields = [](auto& io, auto& m) { Fields(io, m); };

}  // namespace

std::vector<uint8_t> Encode(const Message& m) { return rooms::wire::EncodeMessage(kVersion, m, kFields); }

Decoded Decode(std::span<const uint8_t> bytes) {
  // kMaxMessage is 80 KiB and a payload may take 64 KiB, which leaves 16 KiB for the other fields;
  // raising kMaxBytes means looking at both.
  return rooms::wire::DecodeMessage<Message>(kVersion, kMaxMessage, {kMaxText, kMaxBytes, 16}, bytes, kFields);
}

bool FromClient(const Message& m) { return rooms::wire::FromClientType(m); }

}  // namespace rtc::proto
