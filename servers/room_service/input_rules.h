#pragma once
// What the relay takes from a player for a step. An input's payload is a command and
// nothing else: a payload without the command flag, or longer than a command can be,
// is junk and its sender is closed. Of the commands, the server judges: the ones it
// refuses online (debug commands) are taken off the input, a command at step 0 (where
// the players' data arrive) too, and a player's own end-match is that player leaving
// the match (its forfeit), never an ending at the moment the sender chose.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rooms_protocol/messages.h"

namespace roomsrv {

struct CommandRules {
  size_t MaxBytes = 256;               // the longest command's wire form
  std::vector<uint16_t> Refused;       // command numbers taken off every input
  uint16_t EndMatch = 0, Forfeit = 0;  // 0: no such rule
  uint16_t TimeOut = 0;                // the server's own end at a deadline outside the match (0: none)
};

enum class InputVerdict { Taken, CommandRemoved, Junk };

// Judges one slot's input for `step`, changing it as the rules say; `why` tells what was wrong.
InputVerdict JudgeInput(const CommandRules& rules, int32_t step, rooms::proto::SlotStep& input, std::string& why);

}  // namespace roomsrv
