#pragma once
// What every hello-first service protocol shares on the wire: a client's first
// message is a hello with its session token; the service answers a request it
// refuses with Failed (the connection stays) and a connection it closes with
// Refused. Their fields and the first codes are the same in every such protocol,
// so a protocol uses these types as its own.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/rooms_protocol/field_io.h"

namespace rooms::wire {

namespace codes {
inline constexpr int16_t kBadToken = 1;    // no hello, or a token the game backend does not know
inline constexpr int16_t kBadMessage = 2;  // malformed, or not the client's to send
inline constexpr int16_t kRateLimited = 3;
}  // namespace codes

struct Refused {  // sent before the service closes the connection
  static constexpr uint8_t kType = 65;
  int16_t Code = 0;
  std::string Message;
};

struct Failed {  // a request refused; the connection stays
  static constexpr uint8_t kType = 73;
  uint8_t Request = 0;  // the type of the refused request
  int16_t Code = 0;
  std::string Message;
};

constexpr auto FieldsOf(const Refused*) { return FieldList<&Refused::Code, &Refused::Message>{}; }
constexpr auto FieldsOf(const Failed*) { return FieldList<&Failed::Request, &Failed::Code, &Failed::Message>{}; }

// A hello-first protocol as the services' shared session code takes it: its
// message variant and hello, its codec, and its code for a connection past a limit.
template <class MessageT, class HelloT, auto EncodeFn, auto DecodeFn, int16_t TooManyConnectionsCode>
struct ServiceProtocol {
  using Message = MessageT;
  using Hello = HelloT;
  static constexpr int16_t kTooManyConnections = TooManyConnectionsCode;
  static std::vector<uint8_t> Encode(const Message& m) { return EncodeFn(m); }
  static DecodedMessage<Message> Decode(std::span<const uint8_t> bytes) { return DecodeFn(bytes); }
  static bool FromClient(const Message& m) { return FromClientType(m); }
};

}  // namespace rooms::wire
