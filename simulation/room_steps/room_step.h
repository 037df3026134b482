#pragma once
// A step the room service confirmed, in the form the replay logs and applies.

#include <optional>
#include <string>
#include <string_view>

#include "platform/rooms_protocol/messages.h"
#include "platform/sim/input.h"
#include "simulation/replay/input_log.h"

namespace replay {

static_assert(rooms::proto::kSlots == kSlotCount, "the room's lockstep slots are the match's slots");
static_assert(rooms::proto::kFlagSlotAbsent == sim::kInputPlayerNotPresent,
              "the relay's absent slot is the match's player not present");
static_assert(rooms::proto::kFlagCommand == sim::kInputCommand, "the relay's command flag is the match's");

LoggedStep FromConfirmedStep(const rooms::proto::ConfirmedStep& confirmed);

}  // namespace replay

namespace replay {

// The match a player declares it plays, as a room property's text (the member's
// kMatchHeaderKey): the header's byte form - configuration and players, no steps - in
// hex. The server settles a match only when both players declared the same one.
std::string DeclaredHeader(const InputLog& header);
// Null when the text is not a header's.
std::optional<InputLog> ReadDeclaredHeader(std::string_view text);

}  // namespace replay
