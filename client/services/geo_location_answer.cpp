/*
 * Extracts the country text from an IP-geolocation body, keeping "no country given" (empty text)
 * apart from "unusable answer" (no value).
 */
#include "client/services/geo_location_answer.h"

#include <nlohmann/json.hpp>

std::optional<std::string> CountryOfGeoLocationAnswer(std::string_view body) {
  // With exceptions switched off, malformed JSON yields a discarded value, which the object check
  // below turns into nullopt.
  const auto json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto country = json.find("country");
  if (country == json.end()) return std::string();
  if (!country->is_string()) return std::nullopt;
  return country->get<std::string>();
}
