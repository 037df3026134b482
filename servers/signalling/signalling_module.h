#pragma once
// The signalling relay as a module of the server: one WebSocket endpoint,
// "/chatapp", speaking the signalling protocol in binary messages. Identities are
// the game backend's session tokens, checked in the hello. Data rooms go through
// it (a relay, as a TURN server would be): peers never connect directly. A
// thread of its own sends the chat rooms' changed player lists once a second.

#include <memory>
#include <string_view>

#include "servers/core/module.h"
#include "servers/signalling/signalling_service.h"

namespace signalsrv {

class SignallingModule : public server::Module {
 public:
  explicit SignallingModule(Limits limits = {});
  ~SignallingModule() override;

  std::string_view Name() const override { return "signalling"; }
  void Register(server::ModuleContext& context) override;
  void Stop() override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace signalsrv
