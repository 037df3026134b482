/*
 * Runs an online match in step with the room: the confirmed steps that NetworkSession collects are
 * applied in order to the QuantumSimulation, and this side's own inputs go back through the room
 * client. Start builds the match header, attaches a link to the game's object and starts the
 * runner; from then on Update does the work. Update resyncs first, then applies steps, then sends
 * inputs, and each stage relies on the one before it. The slot is 0 or 1 for a player and -1 for a
 * watcher, which applies the same steps but sends nothing.
 */
#include "client/lobby/online_match_link.h"

#include <algorithm>

#include "client/lobby/network_session.h"
#include "client/lobby/photon_interface.h"
#include "client/lobby/photon_networking.h"
#include "client/lobby/room_keys.h"
#include "client/match/game_manager.h"
#include "client/match_play/quantum_simulation.h"
#include "client/services/game_state.h"
#include "platform/engine/runtime.h"
#include "platform/log/log.h"
#include "platform/sim/input.h"
#include "simulation/replay/match_runner.h"
#include "simulation/room_steps/room_step.h"
#include "simulation/rules/match_model.h"

namespace {

// FNV-1a over the text: the same seed on every phone of the match.
int32_t SeedOf(const std::string& text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  // The mask clears the top bit, so the seed is never negative: empty text leaves h at 2166136261,
  // which becomes 18652613.
  return static_cast<int32_t>(h & 0x7fffffff);
}

// A watcher is told of no match request: the room's two first places are the two sides,
// named as the room lists them.
MatchRequest SidesOfTheRoom(const rooms::Room& room) {
  MatchRequest sides;
  for (const auto& [actor, p] : room.Players) {
    if (actor < 1 || actor > 2 || p.NickName == roomkeys::kObserverId) continue;
    PlayerMatchData d;
    d.userName = p.NickName;
    d.actorID = actor;
    sides.players.push_back(d);
  }
  return sides;
}

}  // namespace

RuntimeConfig OnlineMatchLink::MatchConfig(const RecetMatch& match) {
  RuntimeConfig config = replay::StadiumRuntimeConfig();
  config.GameplayConfig = match.gameData.gameConfig;
  // The room name stands in while the match has no id. Both phones must take the same branch here,
  // or their seeds and so their simulations differ.
  config.Seed = SeedOf(match.matchId.empty() ? match.roomName : match.matchId);
  return config;
}

replay::InputLog OnlineMatchLink::Header(const RecetMatch& match) {
  const RuntimeConfig config = MatchConfig(match);
  std::vector<RuntimePlayer> players(2);
  // Both places get a default name first, so the header has two players even when the request
  // names one or none.
  for (int slot = 0; slot < 2; ++slot) {
    RuntimePlayer& p = players[static_cast<size_t>(slot)];
    p.Player = slot + 1;
    p.Nickname = "Player " + std::to_string(slot + 1);
  }
  if (match.matchRequest)
    for (const PlayerMatchData& d : match.matchRequest->players) {
      if (d.actorID < 1 || d.actorID > 2) continue;
      // The place comes from the actor number, not from the order of the list: actor 2 fills index
      // 1 wherever it is listed.
      RuntimePlayer& p = players[static_cast<size_t>(d.actorID - 1)];
      p.ID = d.userName;
      p.Nickname = d.userName;
      p.Prize = d.prize;
    }
  return replay::NewInputLog(config, players);
}

bool OnlineMatchLink::Start(QuantumSimulation& game) {
  rooms::RoomClient* client = PhotonInterface::Client();
  const rooms::Player* me = client ? client->LocalPlayer() : nullptr;
  PhotonNetworking* networking = PhotonNetworking::Existing();
  NetworkSession* session = networking ? networking->Session() : nullptr;
  if (!client || !client->InRoom() || !me || !session) {
    dflog::Error("an online match without a room");
    return false;
  }
  GameManager* gm = GameManager::Instance();
  // Playing takes all three: multiplayer mode, one of the first two actor numbers and no
  // spectating flag. Actor 2 then gets slot 1, while actor 3 gets slot -1 and is marked as
  // spectating below.
  const bool plays = game.Mode == TestMode::Multiplayer && me->ActorNumber >= 1 && me->ActorNumber <= 2 &&
                     !gm->recentMatch.isSpectating;
  const int32_t slot = plays ? me->ActorNumber - 1 : -1;
  if (slot < 0) gm->recentMatch.isSpectating = true;
  // A copy, so the sides read from the room's player list serve the header only and are not stored
  // in recentMatch.
  RecetMatch described = gm->recentMatch;
  if (slot < 0 && !described.matchRequest && client->CurrentRoom()) described.SetMatchRequest(SidesOfTheRoom(*client->CurrentRoom()));
  const replay::InputLog header = Header(described);
  OnlineMatchLink* link = game.Owner().AddComponent<OnlineMatchLink>();
  link->Attach(game, *client, *session, slot);
  game.Config = MatchConfig(gm->recentMatch);
  if (!game.StartOnlineRunner(header, slot)) return false;
  // The server settles the match from the room's inputs and the match its players declare.
  if (slot >= 0) client->SetLocalPlayerProperties({{std::string(rooms::kMatchHeaderKey), replay::DeclaredHeader(header)}});
  return true;
}

void OnlineMatchLink::Attach(QuantumSimulation& game, rooms::RoomClient& client, NetworkSession& session,
                             int32_t slot) {
  game_ = &game;
  client_ = &client;
  session_ = &session;
  slot_ = slot;
  client_->AddCallbackTarget(this);
}

void OnlineMatchLink::OnDesync(int32_t step, uint64_t slot0, uint64_t slot1) {
  // Keeps the first mismatching step, while told_ below is overwritten by the newest one.
  if (desyncStep_ < 0) desyncStep_ = step;
  dflog::Error("the two sides differ at step " + std::to_string(step) + ": " + std::to_string(slot0) + " / " +
               std::to_string(slot1));
  // The server tells only the side its own replay disagrees with.
  if (slot_ >= 0) told_ = Told{step, slot_ == 0 ? slot0 : slot1, slot_ == 0 ? slot1 : slot0};
}

void OnlineMatchLink::Update() {
  // Once error_ is set, no later update applies steps or sends inputs.
  if (!game_ || !client_ || !session_ || !error_.empty()) return;
  if (told_) {
    const Told t = *told_;
    // Cleared before the replay, so one report leads to one resync.
    told_.reset();
    if (!game_->ResyncFromLog(t.Step, t.Mine, t.Theirs)) {
      error_ = "the match cannot be followed";
      return;
    }
    ++resyncs_;
  }
  const std::vector<rooms::proto::ConfirmedStep>& confirmed = session_->ConfirmedSteps();
  // Catching up (after a rejoin) reports only the batch's last checksum.
  const bool catchingUp = confirmed.size() - static_cast<size_t>(game_->StepsDone()) > 16;
  while (static_cast<size_t>(game_->StepsDone()) < confirmed.size() && game_->IsRunning()) {
    const rooms::proto::ConfirmedStep& c = confirmed[static_cast<size_t>(game_->StepsDone())];
    const replay::LoggedStep step = replay::FromConfirmedStep(c);
    // Read before ApplyStep moves the count on, so the checksum is sent under the number of the
    // step just applied.
    const int32_t n = game_->StepsDone();
    if (!game_->ApplyStep(step)) return;
    if (slot_ >= 0 && (!catchingUp || static_cast<size_t>(game_->StepsDone()) == confirmed.size()))
      client_->SendChecksum(n, game_->Checksum());
  }
  const Match* m = game_->CurrentMatch();
  if (m && !announcedStart_ && m->Phase >= MatchPhase::MatchStart && m->Phase != MatchPhase::MatchEnd) {
    announcedStart_ = true;
    // The room hears the match is under way: it can no longer be cancelled.
    if (slot_ >= 0)
      client_->SetRoomProperties({{std::string(roomkeys::kState), static_cast<int32_t>(GAME_STATE::STARTMATCH)},
                                  {std::string(roomkeys::kMatchStatus), roomkeys::kMatchStatusGameplay}});
  }
  // Inputs wait until every confirmed step is applied, because the send window below is counted
  // from StepsDone.
  if (slot_ < 0 || !game_->IsRunning() || static_cast<size_t>(game_->StepsDone()) < confirmed.size() || !client_->InRoom()) return;
  // This side's inputs go out at the simulation's rate, never more than a few steps ahead.
  credit_ = std::min(credit_ + engine::Time::DeltaTime() * game_->UpdateRate(), static_cast<double>(kInputDelay + 1));
  // Steps already done need no input any more, so after a catch-up the sending position jumps
  // forward to the present.
  nextSend_ = std::max(nextSend_, game_->StepsDone());
  // This frame's inputs go in one message.
  std::vector<rooms::proto::SlotStep> inputs;
  // With 10 steps done the window ends at step 16. If nextSend_ is 12 and credit_ is 3.4, steps
  // 12, 13 and 14 go out and 0.4 credit is kept for the next frame.
  for (int32_t step = nextSend_; step <= game_->StepsDone() + kInputDelay && credit_ >= 1; ++step, credit_ -= 1) {
    const replay::SlotStep mine = game_->TakeLocalInput(slot_);
    const sim::Input in{{mine.Angle, mine.Power}};
    const bool command = !mine.Command.empty();
    inputs.push_back({in.Packed(), command ? sim::kInputCommand : sim::kInputNone, command ? mine.Command : std::vector<uint8_t>{}});
  }
  // Counted before the move below, after which the vector's size can't be relied on.
  const int32_t count = static_cast<int32_t>(inputs.size());
  if (count > 0 && client_->SendInputs(nextSend_, std::move(inputs))) nextSend_ += count;
}

void OnlineMatchLink::OnDestroy() {
  // The room client may have gone first (the application closing).
  PhotonInterface* rooms = PhotonInterface::Existing();
  // Existing() makes no new instance, unlike Client(), and the pointers are only compared, so
  // client_ is not used unless the interface still holds it.
  if (client_ && rooms && rooms->Get() == client_) client_->RemoveCallbackTarget(this);
  client_ = nullptr;
  game_ = nullptr;
}
