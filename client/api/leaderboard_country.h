#pragma once
// The countries seen in card and leaderboard data, for the leaderboard's
// country filter: one entry per exact (case-sensitive) name, in order seen.

#include <string>
#include <vector>

class LeaderboardCountry {
 public:
  static void AddCountry(const std::string& newCountry);
  static const std::vector<std::string>& GetCountries();
  static void Clear();
};
