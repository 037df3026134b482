#pragma once
// The voice room of a league or tournament match met outside its realtime room: one
// name per match of the game backend (with the scene's label, for whoever reads it),
// and only that match's two players are let in by the relay.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rtc::proto {

inline constexpr std::string_view kMatchVoicePrefix = "voice/";

// "voice/<match>/<label>", the label's spaces and control bytes written '_'; empty for
// an empty label or a match id that is not the backend's plain positive number.
std::string MatchVoiceRoom(std::string_view matchId, std::string_view label);

// Whether a room is named as a match's voice room (whatever follows the prefix).
bool IsMatchVoiceRoom(std::string_view room);

// The match of a voice room in its one spelling; nothing for any other name.
std::optional<std::int64_t> MatchOfVoiceRoom(std::string_view room);

}  // namespace rtc::proto
