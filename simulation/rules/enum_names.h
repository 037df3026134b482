#pragma once
// The names of the match's enumeration values, as the log lines show them.

#include <string_view>

#include "simulation/state/enums.h"

namespace rules {

std::string_view NameOf(MatchPhase phase);
std::string_view NameOf(MatchEndReason reason);
std::string_view NameOf(TurnEndReason reason);
std::string_view NameOf(Gameplay gameplay);

}  // namespace rules
