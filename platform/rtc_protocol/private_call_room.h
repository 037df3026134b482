#pragma once
// The conference of a one-to-one call between two players: one name for the pair,
// whoever calls, and only those two are let in by the relay.

#include <optional>
#include <string>
#include <string_view>

namespace rtc::proto {

inline constexpr std::string_view kPrivateCallPrefix = "call/";

// The pair's room, the two names in order; empty when a name is empty or holds the separator.
std::string PrivateCallRoom(std::string_view a, std::string_view b);

// Whether `player` may join the conference `room`: any room outside the private
// calls, and a private call only for one of its two players when its name is the
// pair's own.
bool PrivateCallAdmits(std::string_view room, std::string_view player);

}  // namespace rtc::proto
