#include "servers/chat/chat_module.h"

namespace chatsrv {

struct ChatModule::Impl {
  Limits limits;
  std::shared_ptr<server::BinaryServiceHost<ChatService>> host;
};

ChatModule::ChatModule(Limits limits) : impl_(std::make_shared<Impl>()) { impl_->limits = std::move(limits); }

ChatModule::~ChatModule() = default;

void ChatModule::Register(server::ModuleContext& context) {
  const Limits limits = impl_->limits;
  server::MountBinaryService<ChatService>(
      context, "/chat", "the chat service has stopped",
      [&limits](Outbox& out, Verifier verify) { return ChatService(limits, out, std::move(verify)); }, impl_->host);
}

}  // namespace chatsrv
