#pragma once
// What an input field of each kind accepts as typed, and what it shows.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui {

enum class ContentType { Standard, Password, EmailAddress, PhoneNumber, IntegerNumber, Pin };

// The character `c` typed at byte position `pos` of `text`, or '\0' when refused.
char ValidateTyped(ContentType type, std::string_view text, size_t pos, char c);

// What the field shows for `text`: one mask character per code point when secret.
std::string MaskedText(ContentType type, std::string_view text, char mask = '*');

bool IsSecret(ContentType type);

// Byte index of the start of the code point before `pos` (UTF-8), for backspace.
size_t PreviousCodePoint(std::string_view text, size_t pos);
size_t NextCodePoint(std::string_view text, size_t pos);
size_t CodePointCount(std::string_view text);

}  // namespace engine::ui
