/*
 * Checks one slot's input, shape before command number, and edits it in place, so the caller
 * relays what is left unless the verdict is Junk.
 */
#include "servers/room_service/input_rules.h"

#include <algorithm>

namespace roomsrv {

namespace {

// A command's wire form starts with its number, 16 bits, lowest first.
uint16_t CommandNumber(const std::vector<uint8_t>& payload) {
  // Bytes 0x34, 0x12 give 0x1234; JudgeInput has already turned away payloads under two bytes.
  return payload.size() < 2 ? 0 : static_cast<uint16_t>(payload[0] | payload[1] << 8);
}

}  // namespace

InputVerdict JudgeInput(const CommandRules& rules, int32_t step, rooms::proto::SlotStep& input, std::string& why) {
  const bool command = (input.Flags & rooms::proto::kFlagCommand) != 0;
  if (!command) {
    if (input.Payload.empty()) return InputVerdict::Taken;
    why = "a payload of " + std::to_string(input.Payload.size()) + " bytes without a command";
    return InputVerdict::Junk;
  }
  if (input.Payload.size() < 2 || input.Payload.size() > rules.MaxBytes) {
    why = "a command of " + std::to_string(input.Payload.size()) + " bytes";
    return InputVerdict::Junk;
  }
  const uint16_t number = CommandNumber(input.Payload);
  // Takes off only the command: Input and the other flags stay, so the slot still has an input for
  // the step.
  const auto remove = [&](std::string reason) {
    input.Flags &= static_cast<uint8_t>(~rooms::proto::kFlagCommand);
    input.Payload.clear();
    why = std::move(reason);
    return InputVerdict::CommandRemoved;
  };
  if (step == 0) return remove("no command goes with the first step");
  if (std::find(rules.Refused.begin(), rules.Refused.end(), number) != rules.Refused.end())
    return remove("command " + std::to_string(number) + " is refused online");
  // Both numbers must be set for the swap. It replaces the whole payload, so bytes after the
  // number go too, and the verdict stays Taken with why untouched.
  if (rules.EndMatch != 0 && number == rules.EndMatch && rules.Forfeit != 0) {
    // A player ends only its own part: as leaving, by the forfeit rule.
    input.Payload = {static_cast<uint8_t>(rules.Forfeit & 0xff), static_cast<uint8_t>(rules.Forfeit >> 8)};
  }
  return InputVerdict::Taken;
}

}  // namespace roomsrv
