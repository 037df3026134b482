#include "servers/signalling/signalling_module.h"

namespace signalsrv {

struct SignallingModule::Impl {
  Limits limits;
  std::shared_ptr<server::BinaryServiceHost<SignallingService>> host;
};

SignallingModule::SignallingModule(Limits limits) : impl_(std::make_shared<Impl>()) { impl_->limits = std::move(limits); }

SignallingModule::~SignallingModule() = default;

void SignallingModule::Register(server::ModuleContext& context) {
  const Limits limits = impl_->limits;
  // A match room's conference hears its spectators (anyone but the two players) as listeners.
  server::ModuleContext* ctx = &context;
  ListenerRule listener = [ctx](int64_t playerId, std::string_view room) {
    const auto matchRooms = ctx->GetMatchRooms();
    if (!matchRooms) return false;
    const auto players = matchRooms->Players(room);
    return players && (*players)[0] != playerId && (*players)[1] != playerId;
  };
  server::MountBinaryService<SignallingService>(
      context, "/chatapp", "the signalling relay has stopped",
      [&limits, &listener](Outbox& out, Verifier verify) { return SignallingService(limits, out, std::move(verify), std::move(listener)); },
      impl_->host);
}

}  // namespace signalsrv
