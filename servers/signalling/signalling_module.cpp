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
  // The chat rooms keep the chat service's blocks: what a blocked player writes privately never reaches the blocker.
  ChatRoomHost::BlockRule blocks = [ctx](int64_t blocker, const std::string& sender) {
    const auto lists = ctx->GetChatBlocks();
    return lists && lists->Blocks(blocker, sender);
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
}

}  // namespace signalsrv
