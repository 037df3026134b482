/*
 * Writes a frame to bytes and reads it back. The layout is magic, version, state with its
 * checksum, player records by slot, and last a hash over everything before it. Save and Restore
 * must go through the fields in the same order, as nothing in the stream names them. Restore works
 * on a scratch copy and replaces the caller's frame only after its tests have passed, so a
 * rejected snapshot leaves that frame unchanged.
 */
#include "platform/sim/snapshot.h"

#include <cstring>

#include "platform/log/log.h"
#include "platform/sim/frame.h"

namespace sim {
namespace {

constexpr uint32_t kMaxPlayerBytes = BitStream::kDefaultCapacity + 4;

bool Reject(const std::string& why) {
  dflog::Error("Snapshot rejected: " + why);
  return false;
}

}  // namespace

std::vector<uint8_t> SnapshotCodec::Save(const Frame& frame) {
  Frame& f = const_cast<Frame&>(frame);  // writing leaves the frame untouched
  std::vector<uint8_t> state;
  {
    StateStream stateStream(&state, &f.Heap());
    f.SerializeState(stateStream);
  }
  uint64_t checksum = frame.CalculateChecksum();

  std::vector<uint8_t> out;
  {
    StateStream s(&out);
    uint32_t magic = kMagic;
    uint32_t version = kVersion;
    s.Serialize(magic);
    s.Serialize(version);
    s.Bytes(state, 0);
    s.Serialize(checksum);
    int32_t records = 0;
    // The count goes ahead of the records, so empty slots can be skipped and Restore knows how
    // many to read.
    for (const auto& r : *f.playerData_) records += r ? 1 : 0;
    s.Serialize(records);
    for (int32_t slot = 0; slot < kMaxPlayers; ++slot) {
      const auto& r = (*f.playerData_)[static_cast<size_t>(slot)];
      if (!r) continue;
      s.Serialize(slot);
      int32_t actor = r->ActorId;
      s.Serialize(actor);
      std::vector<uint8_t> data = r->Data;
      s.Bytes(data, 0);
      BitStream form;
      const_cast<RuntimePlayerBase&>(*r->Player).Serialize(form);
      std::vector<uint8_t> player = form.ToBytes();
      s.Bytes(player, 0);
    }
    // Hashes what has been written so far, so the seal must stay the last field.
    uint64_t seal = HashBytes(s.Written());
    s.Serialize(seal);
  }
  return out;
}

bool SnapshotCodec::Restore(Frame& frame, std::span<const uint8_t> bytes) {
  // The magic, the version and the 8-byte seal alone take 16 bytes; the test also keeps the
  // subtractions of 8 below from wrapping.
  if (bytes.size() < 16) return Reject("only " + std::to_string(bytes.size()) + " bytes");
  if (bytes.size() > kMaxBytes) return Reject(std::to_string(bytes.size()) + " bytes is more than the limit");
  uint64_t seal;
  std::memcpy(&seal, bytes.data() + bytes.size() - 8, 8);
  if (HashBytes(bytes.first(bytes.size() - 8)) != seal) return Reject("the seal does not match its content");

  StateStream s(bytes.first(bytes.size() - 8), nullptr);
  uint32_t magic = 0;
  uint32_t version = 0;
  s.Serialize(magic);
  s.Serialize(version);
  if (magic != kMagic) return Reject("not a snapshot");
  if (version != kVersion) {
    return Reject("a snapshot of version " + std::to_string(version) + "; this build reads version " +
                  std::to_string(kVersion) + " only (its state and checksum are of another form)");
  }
  std::vector<uint8_t> state;
  s.Bytes(state, static_cast<uint32_t>(kMaxBytes));
  uint64_t checksum = 0;
  s.Serialize(checksum);
  if (!s.Ok()) return Reject(s.Error());

  Frame scratch(frame);
  StateStream reader(state, &scratch.Heap());
  scratch.SerializeState(reader);
  if (!reader.Ok()) return Reject(reader.Error());
  // Leftover bytes mean the state has another shape than this frame expects, even though each read
  // succeeded.
  if (reader.Remaining() != 0) return Reject(std::to_string(reader.Remaining()) + " state bytes left over");
  // The seal covers the raw bytes; this compares the decoded frame's own checksum, so a state that
  // reads back differently is caught.
  if (scratch.CalculateChecksum() != checksum) return Reject("checksum mismatch");

  auto map = std::make_shared<PlayerDataMap>();
  int32_t records = 0;
  s.Serialize(records);
  if (records < 0 || records > kMaxPlayers) return Reject("player data count " + std::to_string(records));
  for (int32_t k = 0; k < records && s.Ok(); ++k) {
    int32_t slot = -1;
    int32_t actor = 0;
    s.Serialize(slot);
    s.Serialize(actor);
    auto record = std::make_shared<PlayerData>();
    record->ActorId = actor;
    s.Bytes(record->Data, kMaxPlayerBytes);
    std::vector<uint8_t> form;
    s.Bytes(form, kMaxPlayerBytes);
    // Tested before slot and form are used, since a failed read may leave them at their defaults;
    // the reason is reported after the loop.
    if (!s.Ok()) break;
    // An entry already filled means that two records name the same slot, such as slot 1 twice.
    if (slot < 0 || slot >= kMaxPlayers || (*map)[static_cast<size_t>(slot)]) {
      return Reject("player data for slot " + std::to_string(slot));
    }
    const auto& make = frame.Context().Setup().NewRuntimePlayer;
    if (!make) return Reject("no runtime player type is set up");
    auto player = make();
    BitStream stream(form);
    player->Serialize(stream);
    if (!stream.Ok()) return Reject("player data of slot " + std::to_string(slot) + ": " + stream.Error());
    record->Player = std::move(player);
    (*map)[static_cast<size_t>(slot)] = std::move(record);
  }
  if (!s.Ok()) return Reject(s.Error());
  if (s.Remaining() != 0) return Reject(std::to_string(s.Remaining()) + " bytes left over");

  // The player data goes into scratch first, so that CopyFrom hands over state and records
  // together.
  scratch.playerData_ = std::move(map);
  frame.CopyFrom(scratch);
  return true;
}

}  // namespace sim
