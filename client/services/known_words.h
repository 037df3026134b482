#pragma once
// Words that travel or are reported in fixed English (a refusal sent to the other phone,
// a cancelled match's reason sent to the server) read in the player's language.

#include <string>
#include <string_view>
#include <utility>

#include "client/services/localized_text.h"

using KnownWords = std::pair<std::string_view, std::string_view>;  // the words, their key

// The known words' text in the current language; any other words as they came.
template <size_t N>
std::string LocalizeKnown(const std::string& words, const KnownWords (&keys)[N]) {
  for (const auto& [known, key] : keys)
    if (words == known) return Localize(key);
  return words;
}
