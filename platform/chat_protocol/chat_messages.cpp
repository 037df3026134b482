/*
 * Gives the chat messages their wire layout and passes it to the shared room codec for encoding
 * and decoding. Flat messages name their members in a FieldsOf list, while Subscribe and Messages
 * have a Fields function because one needs a range check and the other a list of structs. Encode
 * and Decode use the same kFields, so both directions follow one field order.
 */
#include "platform/chat_protocol/chat_messages.h"

namespace chat::proto {

using rooms::wire::FieldList;
using rooms::wire::Is;

// The pointer parameter only selects the overload; no object is read through it. The members'
// order here is their order in the bytes, so moving one changes the format for peers that speak
// the same kVersion.
constexpr auto FieldsOf(const Hello*) { return FieldList<&Hello::Token, &Hello::AppId, &Hello::AppVersion, &Hello::Status>{}; }
constexpr auto FieldsOf(const Unsubscribe*) { return FieldList<&Unsubscribe::Channels>{}; }
constexpr auto FieldsOf(const WatchUsers*) { return FieldList<&WatchUsers::Names>{}; }
constexpr auto FieldsOf(const BlockUsers*) { return FieldList<&BlockUsers::Names, &BlockUsers::Blocked>{}; }
constexpr auto FieldsOf(const Publish*) { return FieldList<&Publish::Channel, &Publish::Text>{}; }
constexpr auto FieldsOf(const SendPrivate*) { return FieldList<&SendPrivate::Target, &SendPrivate::Text>{}; }
constexpr auto FieldsOf(const SetStatus*) { return FieldList<&SetStatus::Status, &SetStatus::Message>{}; }
constexpr auto FieldsOf(const Welcome*) { return FieldList<&Welcome::Name, &Welcome::PlayerId, &Welcome::ServerTimeMs>{}; }
constexpr auto FieldsOf(const Subscribed*) { return FieldList<&Subscribed::Channel, &Subscribed::Ok, &Subscribed::Subscribers>{}; }
constexpr auto FieldsOf(const Unsubscribed*) { return FieldList<&Unsubscribed::Channel>{}; }
constexpr auto FieldsOf(const PrivateMessage*) {
  return FieldList<&PrivateMessage::Sender, &PrivateMessage::SenderId, &PrivateMessage::Target, &PrivateMessage::Text>{};
}
constexpr auto FieldsOf(const StatusUpdate*) { return FieldList<&StatusUpdate::User, &StatusUpdate::Status, &StatusUpdate::Message>{}; }
template <class M>
  requires Is<M, UserSubscribed> || Is<M, UserUnsubscribed>
constexpr auto FieldsOf(const M*) {
  return FieldList<&M::Channel, &M::User>{};
}

namespace {

template <class Io, class M>
  requires Is<M, Subscribe>
void Fields(Io& io, M& m) {
  io(m.Channels);
  io(m.LastId);
  io(m.History);
  // -1 (all) is the lowest history accepted, so -2 is refused although it fits the field.
  io.Check(m.LastId >= 0 && m.History >= -1, [&] { return "a subscription after " + std::to_string(m.LastId) + " with a history of " + std::to_string(m.History); });
  io(m.PublishSubscribers);
}

template <class Io, class M>
  requires Is<M, Messages>
void Fields(Io& io, M& m) {
  io(m.Channel);
  // Entry has no kType and never travels alone, so its field list is applied to each element in
  // place.
  io.List(m.Entries, kMaxList, "messages", [&](auto& e) { FieldList<&Entry::Id, &Entry::Sender, &Entry::SenderId, &Entry::Text>{}(io, e); });
}

// An overloaded template cannot be passed as an argument by name; this lambda defers the choice of
// Fields to the call.
constexpr auto kFields = [](auto& io, auto& m) { Fields(io, m); };

}  // namespace

std::vector<uint8_t> Encode(const Message& m) { return rooms::wire::EncodeMessage(kVersion, m, kFields); }

Decoded Decode(std::span<const uint8_t> bytes) {
  return rooms::wire::DecodeMessage<Message>(kVersion, kMaxMessage, {kMaxText, 0, kMaxList}, bytes, kFields);
}

bool FromClient(const Message& m) { return rooms::wire::FromClientType(m); }

}  // namespace chat::proto
