#pragma once
// The chat service as a module of the server: one WebSocket endpoint, "/chat",
// speaking the chat protocol in binary messages. Identities are the game
// backend's session tokens, checked in the hello.

#include <memory>
#include <string_view>

#include "servers/chat/chat_service.h"
#include "servers/core/module.h"

namespace chatsrv {

class ChatModule : public server::Module {
 public:
  explicit ChatModule(Limits limits = {});
  ~ChatModule() override;

  std::string_view Name() const override { return "chat"; }
  void Register(server::ModuleContext& context) override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace chatsrv
