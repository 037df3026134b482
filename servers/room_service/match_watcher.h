#pragma once
// What the room service tells whoever settles its matches, and nothing more: a
// room's match from the moment both players declared the one they play, its
// confirmed steps as they are confirmed, the checksums the players disagree on,
// and the room's end. The settler could live in another process and read the
// same from the room's log; nothing here reaches into the service.
//
// Called with the room's or the service's lock held, for different rooms from
// different threads at once: take a copy and return, never call the service back.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/rooms_protocol/messages.h"
#include "servers/room_service/lockstep_relay.h"

namespace roomsrv {

struct MatchStart {
  std::string Room;
  std::array<int64_t, rooms::proto::kSlots> Players{};  // the account of each slot, from its token
  std::array<std::string, rooms::proto::kSlots> Headers;  // what each declared (kMatchHeaderKey)
};

class MatchWatcher {
 public:
  virtual ~MatchWatcher() = default;
  // Both players have declared their match; `log` holds the steps confirmed so far
  // (steps after them come through Confirmed).
  virtual void Started(const MatchStart& match, const StepLog& log) = 0;
  virtual void Confirmed(const std::string& room, int32_t first, std::span<const rooms::proto::ConfirmedStep> steps) = 0;
  // The two slots reported different checksums for a confirmed step.
  virtual void Mismatch(const std::string& room, int32_t step, const std::array<uint64_t, rooms::proto::kSlots>& checksums) = 0;
  // The room is gone (emptied, or the service stops): its match goes no further. Told of
  // every room, whether its match was declared (started) or not.
  virtual void Ended(const std::string& room) = 0;
};

}  // namespace roomsrv
