/*
 * Runs one frame forward step by step, fed by inputs gathered between steps. SetInput,
 * SetPlayerData and SendCommand fill pending_; Step() takes it, fills the gaps from lastInput_ and
 * passes it to the other Step, which advances the frame and then delivers its events. Start builds
 * the frame; Step and Restore call it when there is none, while Snapshot needs a frame to exist
 * already.
 */
#include "platform/sim/session.h"

#include "platform/log/log.h"
#include "platform/sim/snapshot.h"

namespace sim {

std::vector<uint8_t> EncodePlayerDataPayload(RuntimePlayerBase& player, int32_t actorId) {
  BitStream stream;
  player.Serialize(stream);
  if (!stream.Ok()) {
    dflog::Error("Player data could not be written: " + stream.Error());
    return {};
  }
  std::vector<uint8_t> bytes = stream.ToBytes();
  const uint32_t a = static_cast<uint32_t>(actorId);
  // Low byte first: actor 258 adds 2, 1, 0, 0. These four bytes keep a written payload from being
  // empty, so an empty result can stand for failure.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(a >> (8 * i)));
  return bytes;
}

Session::Session(SimulationSetup setup, int32_t eventKindCount, EventParentFn parentOf, uint32_t localPlayers)
    : context_(std::make_shared<SimulationContext>(std::move(setup))),
      dispatcher_(eventKindCount, parentOf),
      localPlayers_(localPlayers) {}

void Session::Start() {
  frame_ = std::make_unique<Frame>(context_);
  frame_->SetLocalPlayers(localPlayers_);
  frame_->SetVerified(true);
  frame_->RunStart();
  Deliver(*frame_, true);
}

void Session::SetInput(int32_t slot, Input input, uint8_t flags) {
  // The cast makes a negative slot a huge number, so one comparison covers both ends.
  if (static_cast<uint32_t>(slot) >= kMaxPlayers) throw ArgumentOutOfRange("slot");
  pending_.Slots[static_cast<size_t>(slot)].Value = input;
  pending_.Slots[static_cast<size_t>(slot)].Flags = flags;
}

bool Session::SetPlayerData(int32_t slot, RuntimePlayerBase& player, int32_t actorId) {
  if (static_cast<uint32_t>(slot) >= kMaxPlayers) throw ArgumentOutOfRange("slot");
  auto bytes = EncodePlayerDataPayload(player, actorId);
  if (bytes.empty()) return false;
  pending_.Slots[static_cast<size_t>(slot)].Payload = {PayloadKind::PlayerData, std::move(bytes)};
  return true;
}

bool Session::SendCommand(int32_t slot, DeterministicCommand& command) {
  if (static_cast<uint32_t>(slot) >= kMaxPlayers) throw ArgumentOutOfRange("slot");
  auto bytes = context_->Commands().Encode(command);
  if (bytes.empty()) return false;
  auto& in = pending_.Slots[static_cast<size_t>(slot)];
  // A slot has one payload, so a command replaces player data queued for the same step, and the
  // reverse.
  in.Payload = {PayloadKind::Command, std::move(bytes)};
  in.Flags |= kInputCommand;
  return true;
}

void Session::Step() {
  StepInput input = std::move(pending_);
  // A move may leave old values behind; the reset keeps queued input from being played twice.
  pending_ = {};
  for (size_t slot = 0; slot < input.Slots.size(); ++slot) {
    auto& in = input.Slots[slot];
    if (!in.Value) in.Value = lastInput_[slot];
  }
  Step(input);
}

void Session::Step(const StepInput& input) {
  if (!frame_) Start();
  for (size_t slot = 0; slot < input.Slots.size(); ++slot) {
    // Stored in this overload, so input given to either Step is what a silent slot repeats later.
    if (input.Slots[slot].Value) lastInput_[slot] = *input.Slots[slot].Value;
  }
  frame_->SetVerified(true);
  frame_->Step(input);
  Deliver(*frame_, true);
}

void Session::Deliver(Frame& f, bool verified) {
  dispatcher_.Deliver(f.Number(), verified, f.RaisedEvents(), this, context_->Events());
}

std::vector<uint8_t> Session::Snapshot() const { return SnapshotCodec::Save(*frame_); }

bool Session::Restore(std::span<const uint8_t> snapshot) {
  if (!frame_) Start();
  return SnapshotCodec::Restore(*frame_, snapshot);
}

}  // namespace sim
