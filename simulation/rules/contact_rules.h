#pragma once
// How a contact between two parties is classified for the client's effects.

#include <cstdint>
#include <string_view>

namespace rules {

enum class ContactEvent { None, DiscOnDisc, DiscOnBall, DiscOnWall, BallOnWall, BallOnPost };

// The flag of a static collider's tag; 0 for a tag that names no kind.
int32_t StaticCollisionFlag(std::string_view tag);
// The event raised for the union of the two parties' flags.
ContactEvent ContactEventFor(int32_t flags);

}  // namespace rules
