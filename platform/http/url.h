#pragma once
// Escaping of values that go into addresses and URL-encoded forms.

#include <optional>
#include <string>
#include <string_view>

#include "platform/http/http_types.h"

namespace http {

// Every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~) becomes %XX, so a
// value can never add a path segment, a query field or a fragment.
std::string PercentEncode(std::string_view value);

// Reverses PercentEncode ("+" stays "+" unless `plusIsSpace`). Nothing on a
// malformed escape.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace = false);

// application/x-www-form-urlencoded, fields in the given order.
std::string EncodeForm(const FormFields& fields);
std::optional<FormFields> DecodeForm(std::string_view text);

inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";
inline constexpr std::string_view kJsonContentType = "application/json";

}  // namespace http
