#pragma once
// Reading of an IP-geolocation answer (outside data).

#include <optional>
#include <string>
#include <string_view>

// The "country" text of the answer ("" when it has none), or nothing for a body
// that is not a JSON object or whose country is not text.
std::optional<std::string> CountryOfGeoLocationAnswer(std::string_view body);
