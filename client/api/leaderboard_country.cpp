/*
 * Keeps one process-wide list of country names in order of first appearance, with a linear search
 * before each insertion to keep duplicates out.
 */
#include "client/api/leaderboard_country.h"

#include <algorithm>

namespace {
std::vector<std::string>& Countries() {
  static std::vector<std::string> countries;
  return countries;
}
}  // namespace

void LeaderboardCountry::AddCountry(const std::string& newCountry) {
  auto& list = Countries();
  if (std::find(list.begin(), list.end(), newCountry) == list.end()) list.push_back(newCountry);
}

const std::vector<std::string>& LeaderboardCountry::GetCountries() { return Countries(); }

void LeaderboardCountry::Clear() { Countries().clear(); }
