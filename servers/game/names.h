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
// What makes two names one account: the name case-folded in every script and with its
// compatibility forms unfolded (NFKC_Casefold), so "JOSÉ", "José" and "josé" are one
// name, as are a fullwidth "ａｎｎ" and "ann". Throws BadRequest when not valid UTF-8.
std::string NameKey(std::string_view name);

}  // namespace game
