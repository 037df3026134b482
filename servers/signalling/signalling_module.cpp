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
  server::MountBinaryService<SignallingService>(
      context, "/chatapp", "the signalling relay has stopped",
      [&limits](Outbox& out, Verifier verify) { return SignallingService(limits, out, std::move(verify)); }, impl_->host);
}

}  // namespace signalsrv
