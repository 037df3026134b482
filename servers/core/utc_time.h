#pragma once
// UTC date-times and times of day as the server's settings and records write them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace server {

// Seconds since 1970 of a UTC date-time "YYYY-MM-DDTHH:MM" (seconds and a zone letter may
// follow); nothing for any other text.
std::optional<std::int64_t> UtcSeconds(std::string_view text);
// Minutes from midnight of "HH:MM"; nothing for any other text.
std::optional<int> DayMinutes(std::string_view text);

}  // namespace server
