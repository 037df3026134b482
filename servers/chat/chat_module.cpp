/*
 * Mounts the chat service at "/chat" and lets other modules ask for a player's block list.
 * Register builds the service through the shared mount helper and then publishes a HostedBlocks,
 * which holds the host weakly and takes its lock for each question.
 */
#include "servers/chat/chat_module.h"

namespace chatsrv {

struct ChatModule::Impl {
  Limits limits;
  std::shared_ptr<server::BinaryServiceHost<ChatService>> host;
};

ChatModule::ChatModule(Limits limits) : impl_(std::make_shared<Impl>()) { impl_->limits = std::move(limits); }

ChatModule::~ChatModule() = default;

namespace {

class HostedBlocks : public server::ChatBlocks {
 public:
  explicit HostedBlocks(std::weak_ptr<server::BinaryServiceHost<ChatService>> host) : host_(std::move(host)) {}
  std::set<std::string> Blocked(int64_t blocker) override {
    const auto host = host_.lock();
    if (!host) return {};
    // The service takes one call at a time. The set is returned by value, so the caller may use it
    // after the lock is gone.
    std::lock_guard lock(host->mutex);
    return host->service.Blocked(blocker);
  }

 private:
  std::weak_ptr<server::BinaryServiceHost<ChatService>> host_;
};

}  // namespace

void ChatModule::Register(server::ModuleContext& context) {
  Limits limits = impl_->limits;
  limits.WallClockOffsetMs = context.Config().clockOffsetSeconds * 1000;
  server::MountBinaryService<ChatService>(
      context, "/chat", "the chat service has stopped",
      [&limits](Outbox& out, Verifier verify) { return ChatService(limits, out, std::move(verify)); }, impl_->host);
  // Must follow the mount call, which is handed impl_->host: the weak pointer is made from its
  // value at this moment.
  context.SetChatBlocks(std::make_shared<HostedBlocks>(impl_->host));
}

}  // namespace chatsrv
