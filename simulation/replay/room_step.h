#pragma once
// A step the room service confirmed, in the form the replay logs and applies.

#include "platform/rooms/protocol/messages.h"
#include "simulation/replay/input_log.h"

namespace replay {

static_assert(rooms::proto::kSlots == kSlotCount, "the room's lockstep slots are the match's slots");

LoggedStep FromConfirmedStep(const rooms::proto::ConfirmedStep& confirmed);

}  // namespace replay
