#pragma once
// The member property naming a member's role in a room (text), and the role of one who
// comments a watched match: an account takes that role only with the server's grant.

#include <string_view>

namespace rooms {

inline constexpr std::string_view kRoleKey = "TG";
inline constexpr std::string_view kCommentatorRole = "spectator";

}  // namespace rooms
