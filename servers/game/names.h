#pragma once
// Player names as people read them: one written form for each (Unicode NFC, so that
// "José" typed either way is one name), and none that only looks like another's
// (letters of two scripts mixed, as a Cyrillic "а" in a Latin name, or characters
// that show nothing, as a zero-width space).

#include <string>
#include <string_view>

namespace game {

// The name in NFC; throws BadRequest (naming `field`) when it is not valid UTF-8.
std::string NormalizedName(std::string_view field, std::string_view name);
// Throws BadRequest when `name` (already normalised) could pass for another's.
void CheckLookAlike(std::string_view field, const std::string& name);

}  // namespace game
