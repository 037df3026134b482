#pragma once
// The numbered steps of the game backend's schema. A step, once released, is
// never edited: a change is a new step at the end.

#include <string_view>
#include <vector>

namespace game {

const std::vector<std::string_view>& Migrations();

}  // namespace game
