#include "platform/chat_protocol/chat_messages.h"

namespace chat::proto {

namespace {

using rooms::wire::Is;

template <class Io, class M>
  requires Is<M, Hello>
void Fields(Io& io, M& m) {
  io(m.Token);
  io(m.AppId);
  io(m.AppVersion);
  io(m.Status);
}

template <class Io, class M>
  requires Is<M, Subscribe>
void Fields(Io& io, M& m) {
  io(m.Channels);
  io(m.LastId);
  io(m.History);
  io.Check(m.LastId >= 0 && m.History >= -1, [&] { return "a subscription after " + std::to_string(m.LastId) + " with a history of " + std::to_string(m.History); });
  io(m.PublishSubscribers);
}

template <class Io, class M>
  requires Is<M, Unsubscribe> || Is<M, WatchUsers>
void Fields(Io& io, M& m) {
  if constexpr (Is<M, Unsubscribe>) io(m.Channels);
  else io(m.Names);
}

template <class Io, class M>
  requires Is<M, BlockUsers>
void Fields(Io& io, M& m) {
  io(m.Names);
  io(m.Blocked);
}

template <class Io, class M>
  requires Is<M, Publish>
void Fields(Io& io, M& m) {
  io(m.Channel);
  io(m.Text);
}

template <class Io, class M>
  requires Is<M, SendPrivate>
void Fields(Io& io, M& m) {
  io(m.Target);
  io(m.Text);
}

template <class Io, class M>
  requires Is<M, SetStatus>
void Fields(Io& io, M& m) {
  io(m.Status);
  io(m.Message);
}

template <class Io, class M>
  requires Is<M, Welcome>
void Fields(Io& io, M& m) {
  io(m.Name);
  io(m.PlayerId);
  io(m.ServerTimeMs);
}

template <class Io, class M>
  requires Is<M, Subscribed>
void Fields(Io& io, M& m) {
  io(m.Channel);
  io(m.Ok);
  io(m.Subscribers);
}

template <class Io, class M>
  requires Is<M, Unsubscribed>
void Fields(Io& io, M& m) {
  io(m.Channel);
}

template <class Io, class M>
  requires Is<M, Messages>
void Fields(Io& io, M& m) {
  io(m.Channel);
  io.List(m.Entries, kMaxList, "messages", [&](auto& e) {
    io(e.Id);
    io(e.Sender);
    io(e.SenderId);
    io(e.Text);
  });
}

template <class Io, class M>
  requires Is<M, PrivateMessage>
void Fields(Io& io, M& m) {
  io(m.Sender);
  io(m.SenderId);
  io(m.Target);
  io(m.Text);
}

template <class Io, class M>
  requires Is<M, StatusUpdate>
void Fields(Io& io, M& m) {
  io(m.User);
  io(m.Status);
  io(m.Message);
}

template <class Io, class M>
  requires Is<M, UserSubscribed> || Is<M, UserUnsubscribed>
void Fields(Io& io, M& m) {
  io(m.Channel);
  io(m.User);
}

constexpr auto kFields = [](auto& io, auto& m) { Fields(io, m); };

}  // namespace

std::vector<uint8_t> Encode(const Message& m) { return rooms::wire::EncodeMessage(kVersion, m, kFields); }

Decoded Decode(std::span<const uint8_t> bytes) {
  return rooms::wire::DecodeMessage<Message>(kVersion, kMaxMessage, {kMaxText, 0, kMaxList}, bytes, kFields);
}

bool FromClient(const Message& m) { return rooms::wire::FromClientType(m); }

}  // namespace chat::proto
