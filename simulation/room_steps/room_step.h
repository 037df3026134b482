#pragma once
// A step the room service confirmed, in the form the replay logs and applies.

#include "platform/rooms/protocol/messages.h"
#include "platform/sim/input.h"
#include "simulation/replay/input_log.h"

namespace replay {

static_assert(rooms::proto::kSlots == kSlotCount, "the room's lockstep slots are the match's slots");
static_assert(rooms::proto::kFlagSlotAbsent == sim::kInputPlayerNotPresent,
              "the relay's absent slot is the match's player not present");

LoggedStep FromConfirmedStep(const rooms::proto::ConfirmedStep& confirmed);

}  // namespace replay
