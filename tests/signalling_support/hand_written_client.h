#pragma once
// What the relay's tests share: sessions of made-up players, and a hostile client
// that writes the signalling protocol by hand.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtc_protocol/signal_messages.h"
#include "servers/core/module.h"
#include "tests/server_harness/test_client.h"

namespace signaltest {

// Tokens "t-<name>" belong to <name>, whose player id is its length times 1000
// (names of one length are one account).
class Tokens : public server::IdentityProvider {
 public:
  std::optional<server::Identity> Verify(std::string_view token) override {
    if (token.substr(0, 2) != "t-" || token.size() < 3) return std::nullopt;
    return server::Identity{static_cast<int64_t>(token.size() - 2) * 1000, std::string(token.substr(2))};
  }
};

// A module that makes the Tokens above the server's identities.
class WithTokens : public server::Module {
 public:
  std::string_view Name() const override { return "tokens"; }
  void Register(server::ModuleContext& c) override { c.SetIdentities(std::make_shared<Tokens>()); }
};

inline std::string Bytes(const rtc::proto::Message& m) {
  const std::vector<uint8_t> b = rtc::proto::Encode(m);
  return {b.begin(), b.end()};
}

inline std::optional<rtc::proto::Message> Next(server::testing::WebSocketClient& ws,
                                               std::chrono::milliseconds wait = std::chrono::milliseconds(5000)) {
  const auto m = ws.Receive(wait);
  if (!m) return std::nullopt;
  return rtc::proto::Decode({reinterpret_cast<const uint8_t*>(m->data.data()), m->data.size()}).Value;
}

// The next message of one kind, skipping the others.
template <class T>
std::optional<T> NextOf(server::testing::WebSocketClient& ws) {
  std::optional<rtc::proto::Message> m;
  while ((m = Next(ws)))
    if (const T* x = std::get_if<T>(&*m)) return *x;
  return std::nullopt;
}

}  // namespace signaltest
