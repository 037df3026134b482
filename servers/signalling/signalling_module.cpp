#include "servers/signalling/signalling_module.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace signalsrv {

struct SignallingModule::Impl {
  Limits limits;
  std::shared_ptr<server::BinaryServiceHost<SignallingService>> host;
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread ticker;
};

SignallingModule::SignallingModule(Limits limits) : impl_(std::make_shared<Impl>()) { impl_->limits = std::move(limits); }

SignallingModule::~SignallingModule() { Stop(); }

void SignallingModule::Stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  if (impl_->ticker.joinable()) impl_->ticker.join();
}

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
  // The chat rooms keep the chat service's blocks: what a blocked player writes privately never
  // reaches the blocker, and the blocked player does not see the blocker in the room.
  ChatRoomHost::BlockRule blocks = [ctx](int64_t blocker) {
    const auto lists = ctx->GetChatBlocks();
    return lists ? lists->Blocked(blocker) : std::set<std::string>();
  };
  // A league's room is its members', a tournament's its registered players', as their services say.
  MemberRule members = [ctx](int64_t playerId, std::string_view room) {
    const auto ask = [&](const std::shared_ptr<server::RoomMembers>& who, std::string_view prefix) {
      return who && room.starts_with(prefix) && who->Member(playerId, room.substr(prefix.size()));
    };
    return ask(ctx->GetLeagueMembers(), ChatRoomHost::kLeaguePrefix) || ask(ctx->GetTournamentEntrants(), ChatRoomHost::kTournamentPrefix);
  };
  // A league or tournament match's voice room: its players as the game backend made the match.
  MatchPlayersRule matchPlayers = [ctx](int64_t matchId) -> std::optional<std::array<int64_t, 2>> {
    const auto matches = ctx->GetBackendMatches();
    return matches ? matches->Players(matchId) : std::nullopt;
  };
  server::MountBinaryService<SignallingService>(
      context, "/chatapp", "the signalling relay has stopped",
      [&limits, &listener, &blocks, &members, &matchPlayers](Outbox& out, Verifier verify) {
        return SignallingService(limits, out, std::move(verify), std::move(listener), std::move(blocks), std::move(members),
                                 std::move(matchPlayers));
      },
      impl_->host);
  impl_->ticker = std::thread([impl = impl_.get()] {
    std::unique_lock lock(impl->mutex);
    while (!impl->wake.wait_for(lock, std::chrono::seconds(1), [impl] { return impl->stopping; })) {
      lock.unlock();
      if (const auto host = impl->host) {
        std::lock_guard serviceLock(host->mutex);
        host->service.RefreshChatRooms();
      }
      lock.lock();
    }
  });
}

}  // namespace signalsrv
